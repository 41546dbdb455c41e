/*
 * Builds and runs the contact block of the form: three fields for typing and a region field that
 * opens a picker. awake creates the rows, then setAddressInfo or setSaleInfo fills them, and edits
 * go to the delegate with the field's tag. The region is kept in addressInfo, which the picker
 * result overwrites. After a fill or an edit, showStreet chooses between the street field and a
 * wrapping label, then moves the line below it and resizes the footer, handing it to the table
 * again when the height changed.
 */
#include "mall/aftersale/KXMallApplyAfterSaleFooterView.h"

#include <algorithm>
#include <cmath>

#include "kit/MainScreen.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr double kStreetFontSize = 14, kStreetSmallestFontSize = 10;

// A name or street longer than its field is drawn smaller until it fits (down to 10 pt); while it is
// being edited it keeps its size and scrolls.
void fitField(ui::TextField& field) {
    // Starts from 14 points at each call, so a text that was shortened grows back. The loop takes
    // at most eight half-point steps, and at 10 points the text may still be too wide; showStreet
    // handles that case for the street.
    gfx::Font font = gfx::Font::system(kStreetFontSize);
    if (!field.isEditing()) {
        const double width = field.textRect().width();
        while (font.size > kStreetSmallestFontSize && gfx::measureText(field.text(), font).width > width)
            font = font.withSize(font.size - 0.5);
    }
    field.font = font;
    field.setNeedsDisplay();
}

}  // namespace

KXMallApplyAfterSaleFooterView::KXMallApplyAfterSaleFooterView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
    // An empty record from the start, since setSaleInfo and selectComplete write through
    // addressInfo without a null test.
    addressInfo = KXAddressInfo::create();
}

KXMallApplyAfterSaleFooterView::~KXMallApplyAfterSaleFooterView() {
    // Closes the picker at once, without animation, so it is not left open after the footer has
    // gone.
    if (pickerView) pickerView->dismissWithAnimation(false);
}

// Has to run before setAddressInfo, or setSaleInfo with a record, because they write to the fields
// created here.
void KXMallApplyAfterSaleFooterView::awake() {
    const double w = MainScreen::bounds().width();
    auto weak = weakSelf<KXMallApplyAfterSaleFooterView>();
    addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->endEditing(true);
    }));
    auto title = ui::Label::create(gfx::Rect{10, 10, w - 20, 20});
    title->setFont(gfx::Font::system(14));
    title->setTextColor(gfx::Color::fromHex("494949"));
    title->setText("联系信息");
    addSubview(title);
    struct Row {
        const char* caption;
        const char* placeholder;
        int tag;
        std::shared_ptr<ui::TextField>* field;
    };
    // The last column points at the member that receives the field, so the loop below both builds
    // a row and stores its field.
    Row rows[] = {{"联系人:", "请输入联系人姓名", kNameTag, &addressPeppleField},
                  {"手机号码:", "请输入手机号", kMobileTag, &addressMobilePhoneField},
                  {"所在地区:", "请选择所在地区", kRegionTag, &addressDetailField},
                  {"详细地址:", "请输入详细地址", kStreetTag, &addressDetailSecondField}};
    double y = 36;
    for (auto& r : rows) {
        auto caption = ui::Label::create(gfx::Rect{10, y, 72, 36});
        caption->setFont(gfx::Font::system(14));
        caption->setTextColor(gfx::Color::fromHex("888888"));
        caption->setText(r.caption);
        addSubview(caption);
        // The street, often long, takes the whole width under its caption.
        const bool street = r.tag == kStreetTag;
        // The rows start at 36, 82 and 128; the street caption sits at 174 and its field at 206,
        // which leaves y at 252 after the loop.
        if (street) y += 32;
        auto field = ui::TextField::create(street ? gfx::Rect{10, y, w - 20, 36} : gfx::Rect{84, y, w - 94, 36});
        field->placeholder = r.placeholder;
        field->font = gfx::Font::system(14);
        field->tag = r.tag;
        field->returnKeyType = ui::ReturnKeyType::Done;
        field->delegate = weak;
        if (r.tag == kMobileTag) field->keyboardType = ui::KeyboardType::PhonePad;
        addSubview(field);
        *r.field = field;
        auto line = ui::View::create(gfx::Rect{10, y + 36 + 5, w, 1});
        line->setBackgroundColor(gfx::Color::whiteLevel(0.91));
        addSubview(line);
        if (street) streetLine_ = line;
        y += 46;
    }
    // As high as its rows.
    rowsHeight_ = std::max(frame().height(), y);
    setFrame({frame().x(), frame().y(), frame().width(), rowsHeight_});
    streetLab = ui::Label::create(addressDetailSecondField->frame());
    streetLab->setFont(gfx::Font::system(kStreetFontSize));
    streetLab->setTextColor(addressDetailSecondField->textColor);
    streetLab->setNumberOfLines(0);
    streetLab->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    streetLab->setHidden(true);
    streetLab->userInteractionEnabled = true;
    streetLab->testId = "aftersale-street";
    streetLab->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->editStreet();
    }));
    addSubview(streetLab);
    pickerView = KXAdressPick::create();
    pickerView->setFrame({0, 0, w, 260});
    pickerView->setTitle("选择配送区域");
    pickerView->delegate = weakSelf<KXMallApplyAfterSaleFooterView>();
}

void KXMallApplyAfterSaleFooterView::setAddressInfo(const std::shared_ptr<KXAddressInfo>& info) {
    // The caller's record is shared, not copied: a later region pick or setSaleInfo changes that
    // same object. A null gives an empty record, which clears the fields.
    addressInfo = info ? info : KXAddressInfo::create();
    addressPeppleField->setText(addressInfo->realName.value_or(""));
    addressMobilePhoneField->setText(addressInfo->mobile.value_or(""));
    addressDetailField->setText(addressInfo->fullRegion());
    addressDetailSecondField->setText(addressInfo->address.value_or(""));
    fitField(*addressPeppleField);
    // Fits the street as well, so only the name needs its own fitField call above.
    showStreet();
}

void KXMallApplyAfterSaleFooterView::setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record) {
    saleInfo = record;
    // A null record clears saleInfo but leaves the contact fields as they are.
    if (!record) return;
    // Only the region parts go into addressInfo; street, name and mobile are put straight into
    // their fields.
    addressInfo->provinceName = record->contactProvinceName;
    addressInfo->provinceId = record->contactProvinceCode;
    addressInfo->cityName = record->contactCityName;
    addressInfo->cityId = record->contactCityCode;
    addressInfo->areaName = record->contactRegionName;
    addressInfo->areaId = record->contactRegionCode;
    addressDetailField->setText(addressInfo->fullRegion());
    addressDetailSecondField->setText(record->contactAddress.value_or(""));
    showStreet();
    addressPeppleField->setText(record->contactName.value_or(""));
    fitField(*addressPeppleField);
    addressMobilePhoneField->setText(record->contactMobile.value_or(""));
}

void KXMallApplyAfterSaleFooterView::markError(bool on) {
    marked_ = on;
    if (on)
        setBorder(2, gfx::Color::rgb255(230, 0, 18));
    else
        setBorder(0, gfx::Color::clear());
}

bool KXMallApplyAfterSaleFooterView::textFieldShouldBeginEditing(ui::TextField& field) {
    if (auto d = delegate.lock()) d->beginContentOffSet();
    // Back to full size before typing begins, as these two fields may have been shrunk to fit.
    if (field.tag == kStreetTag || field.tag == kNameTag) field.font = gfx::Font::system(kStreetFontSize);
    if (field.tag != kRegionTag) return true;
    // The region is never typed: editing elsewhere in the footer is ended, the picker opens, and
    // false keeps the keyboard away.
    endEditing(true);
    pickerView->showWithAnimation(true);
    return false;
}

void KXMallApplyAfterSaleFooterView::textFieldDidEndEditing(ui::TextField& field) {
    // Once editing is over the street may need its label again, or a smaller font.
    if (field.tag == kStreetTag) showStreet();
    if (field.tag == kNameTag) fitField(field);
    if (auto d = delegate.lock())
        d->informationOfReceiver(field.text(), field.tag, field.tag == kRegionTag ? addressInfo : nullptr);
}

bool KXMallApplyAfterSaleFooterView::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void KXMallApplyAfterSaleFooterView::selectComplete(KXAdressPick& sheet) {
    proInfo = sheet.proInfo;
    cityInfo = sheet.cityInfo;
    regionInfo = sheet.regionInfo;
    // A level that was not picked empties its name and id, so no old city or area stays under a
    // new province.
    addressInfo->provinceName = proInfo ? proInfo->region_name : std::nullopt;
    addressInfo->provinceId = proInfo ? proInfo->region_id : std::nullopt;
    addressInfo->cityName = cityInfo ? cityInfo->region_name : std::nullopt;
    addressInfo->cityId = cityInfo ? cityInfo->region_id : std::nullopt;
    addressInfo->areaName = regionInfo ? regionInfo->region_name : std::nullopt;
    addressInfo->areaId = regionInfo ? regionInfo->region_id : std::nullopt;
    // Drops what the earlier address held here, so that it does not stay beside the new pick.
    addressInfo->province.reset();
    addressInfo->city.reset();
    addressInfo->region.reset();
    addressDetailField->setText(addressInfo->fullRegion());
    // The region field never enters editing, so its end is reported by hand; this is how the
    // delegate gets the picked address.
    textFieldDidEndEditing(*addressDetailField);
}

void KXMallApplyAfterSaleFooterView::showStreet() {
    auto& field = *addressDetailSecondField;
    fitField(field);
    const gfx::Rect f = field.frame();
    // Wrapping is the last resort, used when even 10 points is too wide. In a field 300 wide, a
    // street 420 wide at 14 points is about 300 at 10 and stays in the field; one of 490 is about
    // 350 and goes to the label.
    const bool wraps =
        !field.isEditing() && !field.text().empty() &&
        gfx::measureText(field.text(), gfx::Font::system(kStreetSmallestFontSize)).width > field.textRect().width();
    double height = f.height();
    if (wraps) {
        streetLab->setText(field.text());
        gfx::TextLayout layout(field.text(), streetLab->font());
        layout.setLineBreakMode(gfx::LineBreakMode::CharWrap);
        layout.setMaxWidth(f.width());
        // A text 33.4 high gives 34 + 12 = 46, ten more than the field's 36, so the line below
        // moves down by 10.
        height = std::max(f.height(), std::ceil(layout.size().height) + 12);
        streetLab->setFrame({f.x(), f.y(), f.width(), height});
    }
    streetLab->setHidden(!wraps);
    field.setHidden(wraps);
    if (streetLine_) streetLine_->setFrame({10, f.y() + height + 5, streetLine_->frame().width(), 1});
    // Counted from rowsHeight_ and not from the current height, so repeated calls do not add up
    // and a shorter street shrinks the footer again: 252 + 46 - 36 = 262, then back to 252.
    const double total = rowsHeight_ + height - f.height();
    // An unchanged height ends here, which spares the table a new layout.
    if (frame().height() == total) return;
    setFrame({frame().x(), frame().y(), frame().width(), total});
    // The table lays its rows out again under a footer of the new height.
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(superview()))
        table->setTableFooterView(self<KXMallApplyAfterSaleFooterView>());
}

// Swaps the label for the field and gives it the focus. The footer keeps its taller height while
// the street is edited; showStreet measures again when editing ends.
void KXMallApplyAfterSaleFooterView::editStreet() {
    streetLab->setHidden(true);
    addressDetailSecondField->setHidden(false);
    addressDetailSecondField->becomeFirstResponder();
}
