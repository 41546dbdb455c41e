/*
 * Builds the rows and bars of the hotel order form: stay summary, name-and-value setting, guest
 * names, contact with an optional email row, a wrapped note, and the bar with the total and the
 * order button. Values are pushed in through setters or straight into the labels and fields, and
 * taps and edits in the guest and contact cells go back through a delegate that is locked for each
 * event. Those two cells find their text fields by walking the content view's subviews, so the
 * order in which fields are added decides which guest a field shows and where the Next key leads.
 * Row heights and frames are worked out from shared formulas, which have to stay in step with the
 * fonts set in the constructors.
 */
#include "hotel/order/KXHotelOrderFormCells.h"

#include <algorithm>

#include "HttpKit/Hotel/KXHotelInvoiceModel.h"
#include "core/Money.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// Shared by the captions and secondary text of these cells, so a change here recolours the whole
// form.
const gfx::Color kFormGrey = gfx::Color::whiteLevel(0.4);

std::shared_ptr<ui::Label> formLabel(const gfx::Rect& frame, double size, const gfx::Color& color) {
    auto l = ui::Label::create(frame);
    l->setFont(gfx::Font::system(size));
    l->setTextColor(color);
    l->setBackgroundColor(gfx::Color::clear());
    return l;
}

// The caller still has to set the delegate, return key and test id, since those differ from row to
// row.
std::shared_ptr<ui::TextField> formField(const gfx::Rect& frame, double size) {
    auto f = ui::TextField::create(frame);
    f->font = gfx::Font::system(size);
    f->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    return f;
}

}  // namespace

// ---- Summary

KXHotelFillOrderSummaryCell::KXHotelFillOrderSummaryCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    hotelNameLabel = formLabel({}, 16, gfx::Color::whiteLevel(0.2));
    hotelNameLabel->testId = "hotel.fill.name";
    checkInLabel = formLabel({}, 13, kFormGrey);
    checkInLabel->setText(localizedString("hotelCheckIn"));
    checkInLabel->testId = "hotel.fill.checkIn";
    checkOutLabel = formLabel({}, 13, kFormGrey);
    checkOutLabel->setText(localizedString("hotelChechOut"));
    checkOutLabel->testId = "hotel.fill.checkOut";
    daysLabel = formLabel({}, 11, kFormGrey);
    daysLabel->setTextAlignment(gfx::TextAlignment::Center);
    daysLabel->testId = "hotel.fill.nights";
    for (const auto& l : {hotelNameLabel, checkInLabel, checkOutLabel, daysLabel}) contentView()->addSubview(l);
}

void KXHotelFillOrderSummaryCell::setHotelName(const std::string& name) {
    hotelName = name;
    hotelNameLabel->setText(name);
}

// Text of five characters or fewer is not taken as a date: the previous date and label stay as
// they were.
void KXHotelFillOrderSummaryCell::setCheckInDate(const std::string& date) {
    if (date.size() <= 5) return;
    checkInDate = date;
    checkInLabel->setText("入住时间:" + date);
}

// Call this after setCheckInDate, because the night count is worked out only here, from the
// check-in date already stored. A check-in changed later shows its new date but leaves the count
// alone until this runs again.
void KXHotelFillOrderSummaryCell::setCheckOutDate(const std::string& date) {
    if (date.size() <= 5) return;
    checkOutDate = date;
    checkOutLabel->setText("离店时间:" + date);
    auto in = fnd::DateFormatter::parse(checkInDate, "yyyy-MM-dd");
    auto out = fnd::DateFormatter::parse(checkOutDate, "yyyy-MM-dd");
    // If either date does not parse, the check-out label is already updated but the night count
    // keeps its last text.
    if (!in || !out) return;
    // Counted in calendar days, so 2024-02-28 to 2024-03-01 gives 2晚, the leap day included.
    daysLabel->setText(std::to_string(fnd::Calendar::current().calendarDaysFromTo(*in, *out)) + "晚");
}

void KXHotelFillOrderSummaryCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = contentView()->bounds().width(), h = contentView()->bounds().height();
    hotelNameLabel->setFrame({10, 10, w - 40, 20});
    // The two dates share what is left beside the night count. At a width of 320 each gets 140, so
    // check-out runs from 150 to 290, exactly where the 30-wide count begins.
    double half = (w - 40) / 2;
    checkInLabel->setFrame({10, 35, half, 16});
    checkOutLabel->setFrame({10 + half, 35, half, 16});
    daysLabel->setFrame({w - 30, (h - 16) / 2, 30, 16});
}

// ---- Setting

KXHotelOrderSettingCell::KXHotelOrderSettingCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    textLabel()->setFont(gfx::Font::system(14));
    textLabel()->setTextColor(kFormGrey);
    detailTextLabel()->setFont(gfx::Font::system(13));
    detailTextLabel()->setTextColor(gfx::Color::rgb255(77, 208, 246));
    detailTextLabel()->setTextAlignment(gfx::TextAlignment::Right);
    // A special request is the member's own text: it runs over as many lines as it takes.
    detailTextLabel()->setNumberOfLines(0);
    detailTextLabel()->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    arrowView = ui::ImageView::create(gfx::Rect{0, 0, 8, 12});
    arrowView->setImage(kitImage("ico_arrow_list"));
    contentView()->addSubview(arrowView);
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
}

namespace {

// A long value (a special request) takes the room the name leaves.
double settingDetailWidth(double rowWidth, double nameWidth) {
    return std::max(100.0, rowWidth - 27 - 10 - std::min(nameWidth, 100.0) - 10);
}

}  // namespace

// Gives the row height before a cell exists. The fonts, 14 for the name and 13 for the value,
// repeat those set in the constructor and must change together with them, or long values would be
// cut off or leave a gap. A value 16 high comes to 40 and is raised to 44; one 48 high gives 72.
double KXHotelOrderSettingCell::heightFor(const std::string& name, const std::string& detail, double rowWidth) {
    if (detail.empty()) return 44;
    const double detailWidth = settingDetailWidth(rowWidth, gfx::measureText(name, gfx::Font::system(14)).width);
    gfx::TextLayout layout(detail, gfx::Font::system(13));
    layout.setLineBreakMode(gfx::LineBreakMode::WordWrap);
    layout.setMaxWidth(detailWidth);
    return std::max(44.0, layout.size().height + 24);
}

void KXHotelOrderSettingCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = contentView()->bounds().width(), h = contentView()->bounds().height();
    double detailWidth = settingDetailWidth(w, textLabel()->sizeThatFits({w, h}).width);
    detailTextLabel()->setFrame({w - 27 - detailWidth, 0, detailWidth, h});
    // The name takes the rest: with a 217-wide value in a 320 row it gets 66, its own 56 plus the
    // 10 gap. The floor of zero keeps a narrow row from producing a negative width.
    textLabel()->setFrame({10, 0, std::max(0.0, w - 27 - detailWidth - 10), h});
    arrowView->setFrame({w - 10 - 8, (h - 12) / 2, 8, 12});
}

// ---- Guests

KXHotelFillOrderCell::KXHotelFillOrderCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    textLabel()->setFont(gfx::Font::system(14));
    textLabel()->setTextColor(kFormGrey);
}

// Returns the guest fields in the order they were added, which is room order, since addField
// appends and setRoomCount removes from the end. The result is a separate list, so callers may
// remove fields from the view while looping over it.
std::vector<std::shared_ptr<ui::TextField>> KXHotelFillOrderCell::fields() const {
    std::vector<std::shared_ptr<ui::TextField>> out;
    for (const auto& v : const_cast<KXHotelFillOrderCell*>(this)->contentView()->subviews())
        if (auto f = std::dynamic_pointer_cast<ui::TextField>(v)) out.push_back(f);
    return out;
}

// A missing guest, a null entry or a guest without a name all leave the field empty, so the
// placeholder shows.
void KXHotelFillOrderCell::fillField(ui::TextField& field, size_t index) {
    if (index < guests.size() && guests[index]) {
        field.setText(guests[index]->name.value_or(""));
    } else {
        field.setText("");
    }
    field.setPlaceholder(localizedString("hotel_placeholder1"));
}

// The index counts from zero but the tag from one, which setRoomCount relies on when it compares
// tags with the count. Rows are 32 apart: index 0 sits at 10 and index 2 at 74.
void KXHotelFillOrderCell::addField(int64_t index) {
    double w = MainScreen::bounds().width();
    // 24 high rather than 20: the font's line box is taller than 20.
    auto f = formField({100, 32.0 * static_cast<double>(index) + 10, w - 120, 24}, 15);
    f->returnKeyType = ui::ReturnKeyType::Done;
    f->tag = static_cast<int>(index + 1);
    // Making the cell the delegate is what routes a tap on the field to
    // textFieldShouldBeginEditing below.
    f->delegate = std::dynamic_pointer_cast<ui::TextFieldDelegate>(self<ui::View>());
    f->testId = "hotel.fill.guest" + std::to_string(index + 1);
    fillField(*f, static_cast<size_t>(index));
    contentView()->addSubview(f);
}

// Adds or removes only the difference, so the remaining fields keep their text. Going from 3 to 1
// removes tags 2 and 3; going from 1 to 3 adds indexes 1 and 2; an unchanged count does nothing.
void KXHotelFillOrderCell::setRoomCount(int64_t count) {
    if (count < roomCount) {
        for (const auto& f : fields())
            if (f->tag > count) f->removeFromSuperview();
    } else {
        for (int64_t i = roomCount; i < count; ++i) addField(i);
    }
    roomCount = count;
}

// Guests beyond the current number of fields are kept and appear when setRoomCount adds rooms,
// because addField fills from the same list. The two setters can therefore be called in either
// order. Fields beyond the list are cleared.
void KXHotelFillOrderCell::setGuests(const std::vector<std::shared_ptr<KXPassengers>>& list) {
    guests = list;
    size_t i = 0;
    for (const auto& f : fields()) fillField(*f, i++);
}

// Joins the names with "|" in room order, such as "A|B" for two rooms. A single empty field makes
// the whole result nullopt, so a partly filled form never yields a partial list. With no fields at
// all the result is an empty string, not nullopt.
std::optional<std::string> KXHotelFillOrderCell::fillInfo() const {
    std::string out;
    for (const auto& f : fields()) {
        if (f->text().empty()) return std::nullopt;
        if (!out.empty()) out += "|";
        out += f->text();
    }
    return out;
}

// Guests are chosen, not typed: the tap is handed to the delegate, and returning false keeps the
// field from entering editing. The tapped field is remembered for fieldResignFirstResponder.
bool KXHotelFillOrderCell::textFieldShouldBeginEditing(ui::TextField& field) {
    tempFeild = std::dynamic_pointer_cast<ui::TextField>(field.self<ui::View>());
    if (auto d = delegate.lock()) d->didSelectHotelPassenger();
    return false;
}

bool KXHotelFillOrderCell::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void KXHotelFillOrderCell::fieldResignFirstResponder() {
    if (tempFeild) tempFeild->resignFirstResponder();
}

// ---- Contact

KXHotelFillUserInfoCell::KXHotelFillUserInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    textLabel()->setFont(gfx::Font::system(15));
    textLabel()->setTextColor(kFormGrey);
    textLabel()->setText(localizedString("contacts"));
    detailTextLabel()->setFont(gfx::Font::system(15));
    detailTextLabel()->setTextColor(kFormGrey);
    detailTextLabel()->setTextAlignment(gfx::TextAlignment::Left);
    detailTextLabel()->setText(localizedString("phone"));
    // The name field must be added before the phone field, because configFields numbers them in
    // subview order and the Next key follows those numbers.
    nameField = formField({100, 9, 200, 26}, 16);
    nameField->setPlaceholder(localizedString("name"));
    nameField->returnKeyType = ui::ReturnKeyType::Next;
    nameField->testId = "hotel.fill.contact";
    phoneField = formField({100, 53, 200, 26}, 16);
    phoneField->setPlaceholder(localizedString("use_recv_sms"));
    phoneField->keyboardType = ui::KeyboardType::NumbersAndPunctuation;
    phoneField->returnKeyType = ui::ReturnKeyType::Done;
    phoneField->testId = "hotel.fill.phone";
    contentView()->addSubview(nameField);
    contentView()->addSubview(phoneField);
    addressBookButton = ui::Button::createWithType(ui::ButtonType::Custom);
    addressBookButton->setImageForState(kitImage("btn_addbook"), ui::ControlStateBit::Normal);
    addressBookButton->setImageForState(kitImage("btn_addbook_pressed"), ui::ControlStateBit::Highlighted);
    addressBookButton->testId = "hotel.fill.addressBook";
    addressBookButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (auto d = delegate.lock()) d->displayAllContacts();
    });
    contentView()->addSubview(addressBookButton);
    separatorLine = ui::ImageView::create(gfx::Rect{14, 44, 100, 1});
    separatorLine->setImage(kitImage("line_cell_bottom").stretchable(2, 0));
    contentView()->addSubview(separatorLine);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
}

// Includes fields added by a subclass, so the email field comes third in the email variant.
std::vector<std::shared_ptr<ui::TextField>> KXHotelFillUserInfoCell::orderedFields() const {
    std::vector<std::shared_ptr<ui::TextField>> out;
    for (const auto& v : const_cast<KXHotelFillUserInfoCell*>(this)->contentView()->subviews())
        if (auto f = std::dynamic_pointer_cast<ui::TextField>(v)) out.push_back(f);
    return out;
}

// Run this once the cell is fully constructed: the email variant adds its field in its own
// constructor, after the base one has finished. Tags become 10 for the name, 11 for the phone and
// 12 for the email. Until it runs, the fields have neither these tags nor this cell as delegate,
// and the Return handling below does not work.
void KXHotelFillUserInfoCell::configFields() {
    int tag = 10;
    for (const auto& f : orderedFields()) {
        f->tag = tag++;
        f->delegate = std::dynamic_pointer_cast<ui::TextFieldDelegate>(self<ui::View>());
    }
}

bool KXHotelFillUserInfoCell::textFieldShouldBeginEditing(ui::TextField&) {
    if (auto d = delegate.lock()) d->cellBecomeFirstResponder(*this);
    return true;
}

void KXHotelFillUserInfoCell::textFieldDidEndEditing(ui::TextField&) {
    if (auto d = delegate.lock()) d->didNameInputComplete(*this);
}

// Next moves to the field whose tag is one higher, so Return in the name field (10) focuses the
// phone (11). Done, or a Next with no such field, reports the input as complete and gives up
// focus. Since textFieldDidEndEditing reports too, the delegate can hear of the same input more
// than once.
bool KXHotelFillUserInfoCell::textFieldShouldReturn(ui::TextField& field) {
    if (field.returnKeyType == ui::ReturnKeyType::Next) {
        if (auto next = std::dynamic_pointer_cast<ui::TextField>(contentView()->viewWithTag(field.tag + 1))) {
            next->becomeFirstResponder();
            return true;
        }
    }
    if (auto d = delegate.lock()) d->didNameInputComplete(*this);
    field.resignFirstResponder();
    return true;
}

// Reports first, then releases the phone field alone; fieldResignFirstResponder is the one that
// covers every field.
void KXHotelFillUserInfoCell::done() {
    if (auto d = delegate.lock()) d->didNameInputComplete(*this);
    phoneField->resignFirstResponder();
}

void KXHotelFillUserInfoCell::fieldResignFirstResponder() {
    for (const auto& f : orderedFields()) f->resignFirstResponder();
}

void KXHotelFillUserInfoCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = contentView()->bounds().width();
    textLabel()->setFrame({10, 12, 150, 20});
    detailTextLabel()->setFrame({10, 56, 150, 20});
    // The 52 on the right is the 44-wide address book button, its 4 margin and a gap of 4. At a
    // width of 320 the fields get 168 and end at 268, with the button starting at 272; from 352
    // upwards they stay at 200.
    nameField->setFrame({100, 9, std::min(200.0, w - 100 - 52), 26});
    phoneField->setFrame({100, 53, std::min(200.0, w - 100 - 52), 26});
    addressBookButton->setFrame({w - 44 - 4, 22, 44, 44});
    separatorLine->setFrame({14, 44, std::max(0.0, w - 44 - 4 - 5 - 14), 1});
}

KXHotelFillUserEmailInfoCell::KXHotelFillUserEmailInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXHotelFillUserInfoCell(style, std::move(reuseIdentifier)) {
    // The phone is no longer the last field, so its Return must lead on to the email field, which
    // closes the input instead.
    phoneField->returnKeyType = ui::ReturnKeyType::Next;
    // The base layoutSubviews does not place the email row, so these frames have to clear the
    // phone field by themselves: it ends at 79 and the line is at 88.
    secondLine = ui::ImageView::create(gfx::Rect{14, 88, 306, 1});
    secondLine->setImage(kitImage("line_cell_bottom").stretchable(2, 0));
    contentView()->addSubview(secondLine);
    emailLabel = formLabel({14, 100, 150, 20}, 15, kFormGrey);
    emailLabel->setText("邮件");
    contentView()->addSubview(emailLabel);
    emailField = formField({64, 97, 200, 26}, 16);
    emailField->keyboardType = ui::KeyboardType::NumbersAndPunctuation;
    emailField->setPlaceholder("预付酒店需要填写邮件");
    emailField->returnKeyType = ui::ReturnKeyType::Done;
    contentView()->addSubview(emailField);
}

// ---- Guarantee note

KXHotelFillOrderFooterView::KXHotelFillOrderFooterView(const gfx::Rect& frame) : ui::View(frame) {
    panel = ui::View::create(gfx::Rect{10, 10, frame.width() - 20, 20});
    panel->setBackgroundColor(gfx::Color::white());
    panel->setCornerRadius(4);
    addSubview(panel);
    descLab = formLabel({5, 5, 10, 10}, 12, gfx::Color::whiteLevel(0.2));
    descLab->setNumberOfLines(10);
    // Broken between words as Chinese text breaks: no line starts with "。" or "，".
    descLab->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    descLab->testId = "hotel.fill.note";
    panel->addSubview(descLab);
}

// The text is 30 narrower than the screen: 10 outside the panel and 5 inside it on each side.
// Height stops at 120, so a longer note is cut rather than pushing the form down.
double KXHotelFillOrderFooterView::textHeight() const {
    double w = MainScreen::bounds().width() - 30;
    return std::min(120.0, descLab->sizeThatFits({w, 120}).height);
}

void KXHotelFillOrderFooterView::layoutSubviews() {
    ui::View::layoutSubviews();
    double w = MainScreen::bounds().width() - 30;
    double h = textHeight();
    descLab->setFrame({5, 5, w, h});
    // The width comes from the screen, not from this view's bounds, so the view is expected to
    // span the screen. A note 50 high gives a panel of 60 that ends at 70, which the view's own
    // height has to allow for.
    panel->setFrame({10, 10, MainScreen::bounds().width() - 20, h + 10});
}

// ---- Bottom bar

KXHotelPaymentFootView::KXHotelPaymentFootView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
    totalLab = formLabel({10, 0, 36, frame.height()}, 14, kFormGrey);
    totalLab->setText("总额:");
    addSubview(totalLab);
    priceLab = formLabel({56, 5, 100, 20}, 16, gfx::Color::rgb255(224, 2, 43));
    priceLab->testId = "hotel.fill.total";
    addSubview(priceLab);
    pointsLab = formLabel({56, 28, 100, 14}, 12, gfx::Color::rgb255(255, 126, 50));
    pointsLab->testId = "hotel.fill.points";
    addSubview(pointsLab);
    // Neither title nor action is set here; whoever holds the bar supplies both.
    orderBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    orderBtn->setBackgroundColor(gfx::Color::rgb255(255, 153, 19));
    orderBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    orderBtn->setFont(gfx::Font::system(15));
    orderBtn->testId = "hotel.fill.order";
    addSubview(orderBtn);
    // Places the children at once, so the button has a frame before the first layout pass.
    layoutBar();
}

void KXHotelPaymentFootView::setPrice(const std::string& text) {
    // Comparing the text alone would skip a first call whose text equals the initial price and
    // leave the label blank, so the shortcut also requires that something has been drawn.
    if (text == price && priceLab->attributedText()) return;
    price = text;
    // Text that does not parse as an amount shows as "￥--" rather than as zero.
    auto amount = Money::parse(text);
    // Cents stay when there are any: the bar shows what the cashier will take.
    std::string shown = "￥" + (amount ? hotelYuan(*amount) : std::string("--"));
    gfx::AttributedString a(shown, gfx::Font::system(16), gfx::Color::rgb255(224, 2, 43));
    a.addAttributes(0, 1, {.font = gfx::Font::system(11)});
    priceLab->setAttributedText(a);
}

void KXHotelPaymentFootView::setPoints(const std::string& text) {
    // As with the price, an unchanged value is skipped only once the label has text.
    if (text == points && !pointsLab->text().empty()) return;
    points = text;
    pointsLab->setText("赠送现金券:" + text);
}

void KXHotelPaymentFootView::layoutSubviews() {
    ui::View::layoutSubviews();
    layoutBar();
}

// The button holds the right 80 and the price and points share what is left after the caption. At
// a width of 320 the button starts at 240 and both lines run from 56 to 240, 184 wide.
void KXHotelPaymentFootView::layoutBar() {
    double w = bounds().width(), h = bounds().height();
    totalLab->setFrame({10, 0, 36, h});
    orderBtn->setFrame({w - 80, 0, 80, h});
    priceLab->setFrame({56, 5, w - 80 - 56, 20});
    pointsLab->setFrame({56, 28, w - 80 - 56, 14});
}
