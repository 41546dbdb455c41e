/*
 * Edits a business card in a table form and shows the saved card as a QR code with a caption.
 * loadContentView builds one of the two screens from eidt and the card's hasCache; creatQRView and
 * editMineInfo set eidt, take the old views down and call it again. The form's rows are the name,
 * the phones, an optional add row and four fixed fields, and a row's number doubles as its field's
 * tag. Text goes back into cardsInfo when a field ends editing, so editing has to end before rows
 * move or the card is saved.
 */
#include "member/KXMineCardViewController.h"

#include <algorithm>
#include <cmath>

#include "kit/MainScreen.h"
#include "kit/widgets/KXInputCell.h"
#include "kit/widgets/KXTextField.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/QRCode.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kCardPage = "PageKXMineCardViewController";
constexpr gfx::Color kCardBlue = gfx::Color::rgb255(0, 92, 255);

// The order of the rows below is shared with the fields array in cellForRowAtIndexPath and the
// switch in textFieldDidEndEditing; a change to one has to be made in the others.
struct InputRow {
    const char* name;
    const char* placeholder;
};
// The rows after the phones: company, position, e-mail, address.
constexpr InputRow kTailRows[] = {
    {"公司", "填写公司名称"}, {"职位", "填写职位名称"}, {"邮箱", "填写电子邮箱"}, {"地址", "填写详细地址"}};
}  // namespace

void KXMineCardViewController::loadView() {
    auto screen = MainScreen::bounds();
    // loadContentView and makeBar work out their positions from this same height, the screen's
    // less 64.
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXMineCardViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kCardPage;
    setTitle("我的名片");
    // The card is loaded before the content is built, since loadContentView reads hasCache from
    // it. Without a cached card the form opens even though eidt is still false.
    cardsInfo = KXBusinessCardInfo::initWithDiskCache();
    loadContentView();
}

// Builds the bottom bar, with places scaled from a 320-point width: there the buttons span 5 to
// 157 and 163 to 315. editMode is fixed in the left button's action when the bar is made, so a
// change of mode needs a new bar and not just a new title.
std::shared_ptr<ui::View> KXMineCardViewController::makeBar(const std::string& leftTitle, bool editMode) {
    auto screen = MainScreen::bounds();
    double s = screen.width() / 320, c = screen.height() - 64;
    auto bar = ui::View::create(gfx::Rect{0, c - 44, screen.width(), 44});
    bar->setBackgroundColor(gfx::Color::white());
    auto left = ui::Button::createWithType(ui::ButtonType::Custom);
    left->setFrame({5 * s, 3, 152 * s, 38});
    left->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange2_normal").stretchable(5, 10),
                                     ui::ControlStateBit::Normal);
    left->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange2_press").stretchable(5, 10),
                                     ui::ControlStateBit::Highlighted);
    left->setTitleForState(leftTitle, ui::ControlStateBit::Normal);
    left->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    left->setFont(gfx::Font::boldSystem(17));
    left->testId = "card-bar-left";
    // The controller's view holds the button, so the action holds the controller weakly to avoid a
    // cycle.
    auto weak = weakSelf<KXMineCardViewController>();
    left->addAction(ui::ControlEvent::TouchUpInside, [weak, editMode](ui::Control&) {
        auto self = weak.lock();
        if (!self) return;
        if (editMode)
            self->creatQRView();
        else
            self->editMineInfo();
    });
    bar->addSubview(left);
    auto right = ui::Button::createWithType(ui::ButtonType::Custom);
    right->setFrame({163 * s, 3, 152 * s, 38});
    right->setBackgroundColor(gfx::Color::whiteLevel(0.7));
    right->setTitleForState(std::string("存入NFC名片"), ui::ControlStateBit::Normal);
    right->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    right->setFont(gfx::Font::boldSystem(17));
    right->setEnabled(false);
    right->testId = "card-bar-nfc";
    bar->addSubview(right);
    return bar;
}

void KXMineCardViewController::loadContentView() {
    auto screen = MainScreen::bounds();
    double w = screen.width(), h = screen.height(), c = h - 64, s = w / 320;
    auto root = view();
    if (!eidt && cardsInfo->hasCache) {
        QRImageView = ui::ImageView::create(gfx::Rect{10 * s, ((c - 300) / 2 - 64) * s, 300 * s, 300 * s});
        QRImageView->setBackgroundColor(gfx::Color::black());
        QRImageView->testId = "card-qr";
        std::string text = cardsInfo->QRDesctription();
        int side = static_cast<int>(QRImageView->frame().width());
        // Level H, the strongest QR error correction, lets the code still be read with the icon
        // over its middle. If no image comes back, the black square stays with the icon on it.
        if (auto code = gfx::qrCodeImage(text, side, gfx::QRLevel::H)) QRImageView->setImage(*code);
        auto icon = ui::ImageView::create(gfx::imageNamed("QR_icon"));
        double qw = QRImageView->frame().width(), qh = QRImageView->frame().height();
        icon->setFrame({qw / 2 - 27, qh / 2 - 27, 56, 56});
        QRImageView->addSubview(icon);
        root->addSubview(QRImageView);
        // The caption is the whole name: as wide as the code and over more lines when the name
        // needs them, down to the bar at the most.
        const double top = ((c - 210) / 2 + 240 - 54) * s;
        desLabel = ui::Label::create(gfx::Rect{10 * s, top, 300 * s, 18 * s});
        desLabel->setTextColor(gfx::Color::rgb255(101, 101, 99));
        desLabel->setFont(gfx::Font::system(16));
        desLabel->setTextAlignment(gfx::TextAlignment::Center);
        desLabel->setNumberOfLines(0);
        desLabel->setLineBreakMode(gfx::LineBreakMode::CharWrap);
        desLabel->setText(cardsInfo->name.value_or("") + "的名片");
        const double fit = std::ceil(desLabel->sizeThatFits({300 * s, 0}).height);
        // The caption is at least one line high and at most reaches the bar. On a 320 by 568
        // screen, c is 504 and top is 333, so the height lies between 18 and 127. The inner max
        // keeps the upper limit from falling below the lower one, which std::clamp requires.
        desLabel->setFrame({10 * s, top, 300 * s, std::clamp(fit, 18 * s, std::max(18 * s, c - 44 - top))});
        desLabel->testId = "card-caption";
        root->addSubview(desLabel);
        toolView = makeBar("修改名片", false);
        root->addSubview(toolView);
        return;
    }
    tableView = ui::TableView::create(gfx::Rect{0, 0, root->bounds().width(), c - 44}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::white());
    tableView->setDataSource(weakSelf<KXMineCardViewController>());
    tableView->setDelegate(weakSelf<KXMineCardViewController>());
    // The form stays in editing mode to show its insert and delete controls; without this flag a
    // tap on the add row would not reach didSelectRowAtIndexPath.
    tableView->allowsSelectionDuringEditing = true;
    tableView->setEditing(true, false);
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    line->setFrame({0, 0, w, 1});
    tableView->setTableHeaderView(line);
    // The empty footer gives the table room to scroll, so that the last fields can be moved up
    // while they are typed in.
    tableView->setTableFooterView(ui::View::create(gfx::Rect{0, 0, w, 260}));
    tableView->testId = "card-form";
    root->addSubview(tableView);
    toolView = makeBar("生成二维码名片", true);
    root->addSubview(toolView);
}

int KXMineCardViewController::phoneCount() const { return static_cast<int>(cardsInfo->numberList.size()); }
// Zero or one, so it can be added straight into row numbers.
int KXMineCardViewController::addRows() const { return cardsInfo->canAddNumber() ? 1 : 0; }

// The 5 are the name and the four rows after the phones. Two phones with the add row make 8 rows:
// name 0, phones 1 and 2, add 3, the rest 4 to 7.
int KXMineCardViewController::numberOfRowsInSection(ui::TableView&, int) { return phoneCount() + addRows() + 5; }

std::shared_ptr<ui::TableViewCell> KXMineCardViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& ip) {
    int n = phoneCount(), a = addRows(), row = ip.row;
    auto fieldDelegate = std::weak_ptr<ui::TextFieldDelegate>(self<KXMineCardViewController>());
    std::shared_ptr<KXBaseLineCell> result;
    if (row >= 1 && row <= n) {
        auto cell = std::dynamic_pointer_cast<KXMineCardMobileCell>(table.dequeueReusableCell("moblieInputCellId"));
        if (!cell) cell = KXMineCardMobileCell::create("moblieInputCellId");
        cell->delegate = weakSelf<KXMineCardViewController>();
        cell->setFieldDelegate(fieldDelegate);
        // Row 0 is the name, so the phone in row 1 is entry 0. The cell shares the entry with the
        // list and does not copy it.
        cell->setTelNumber(cardsInfo->numberList[static_cast<size_t>(row - 1)]);
        cell->textField->tag = row;
        result = cell;
    } else if (a == 1 && row == n + 1) {
        auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("addTelNumberCellId"));
        if (!cell) cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "addTelNumberCellId");
        cell->textLabel()->setText("添加电话");
        cell->textLabel()->setTextColor(kCardBlue);
        cell->textLabel()->setFont(gfx::Font::system(14));
        cell->testId = "card-add-phone";
        result = cell;
    } else {
        auto cell = std::dynamic_pointer_cast<KXInputCell>(table.dequeueReusableCell("textFeildCellId"));
        // The look and the subviews are set just once, on a new cell; what depends on the row is
        // set below for reused cells as well.
        if (!cell) {
            cell = KXInputCell::createWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "textFeildCellId");
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
            cell->nameLab->setTextColor(kCardBlue);
            cell->nameLab->setFont(gfx::Font::system(14));
            cell->nameLab->setTextAlignment(gfx::TextAlignment::Left);
            cell->nameLab->setFrame({54, 15, 56, 20});
            // Two lines of the row's height: a long name or address is read whole once typed.
            cell->textField->setFrame({120, 4.5, 200, 41});
            cell->textField->numberOfLines = 2;
            cell->textField->font = gfx::Font::system(14);
            cell->textField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
            cell->textField->returnKeyType = ui::ReturnKeyType::Done;
            cell->contentView()->addSubview(cell->nameLab);
            cell->contentView()->addSubview(cell->textField);
        }
        cell->textField->delegate = fieldDelegate;
        const char* name = "姓名";
        const char* placeholder = "填写姓名";
        std::optional<std::string> value = cardsInfo->name;
        if (row > 0) {
            // Counts from the first row after the phones and the add row. With two phones and the
            // add row, row 4 gives 0, the company, and row 7 gives 3, the address.
            int k = row - n - a - 1;
            name = kTailRows[k].name;
            placeholder = kTailRows[k].placeholder;
            const std::optional<std::string>* fields[] = {&cardsInfo->org, &cardsInfo->title, &cardsInfo->email,
                                                          &cardsInfo->address};
            value = *fields[k];
        }
        cell->nameLab->setText(name);
        cell->textField->setPlaceholder(placeholder);
        cell->textField->setText(value.value_or(""));
        cell->textField->tag = row;
        cell->textField->testId = std::string("card-field-") + name;
        result = cell;
    }
    // The last row's separator runs from the left edge, the others start 16 points in.
    result->setSeparatorLeftInset(row + 1 == n + a + 5 ? 0 : 16);
    return result;
}

bool KXMineCardViewController::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // Covers the phones and, when there is one, the add row; the name and the four last rows get
    // no editing control.
    return ip.row >= 1 && ip.row <= phoneCount() + addRows();
}

ui::TableViewCellEditingStyle KXMineCardViewController::editingStyleForRowAtIndexPath(ui::TableView&,
                                                                                      const ui::IndexPath& ip) {
    int n = phoneCount();
    if (ip.row >= 1 && ip.row <= n) return ui::TableViewCellEditingStyle::Delete;
    if (addRows() == 1 && ip.row == n + 1) return ui::TableViewCellEditingStyle::Insert;
    return ui::TableViewCellEditingStyle::None;
}

void KXMineCardViewController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                  const ui::IndexPath& ip) {
    // The rows move under the field being typed in: file its text first, by its old place.
    view()->endEditing(true);
    if (style == ui::TableViewCellEditingStyle::Insert)
        addPhone(ip);
    else if (style == ui::TableViewCellEditingStyle::Delete)
        removePhone(ip);
}

void KXMineCardViewController::addPhone(const ui::IndexPath& ip) {
    auto tel = std::make_shared<KXTelNumberInfo>();
    // The k-th phone starts as the k-th kind.
    tel->setType(ip.row);
    cardsInfo->numberList.push_back(tel);
    // The new phone takes the add row's place and pushes that row down, one row more in total.
    // When the list has just become full the add row goes as the phone comes, so the count stays
    // the same and an insertion would not match it; the table is reloaded instead.
    if (cardsInfo->canAddNumber())
        tableView->insertRowsAtIndexPaths({ip}, ui::TableViewRowAnimation::Automatic);
    else
        tableView->reloadData();
}

void KXMineCardViewController::removePhone(const ui::IndexPath& ip) {
    int index = ip.row - 1;
    if (index < 0 || index >= phoneCount()) return;
    // Asked before the erase, because it tells whether the add row was already showing. If it was,
    // the table loses one row. If not, the add row can come back as the phone goes, leaving the
    // count unchanged, so a row deletion would not match.
    bool couldAdd = cardsInfo->canAddNumber();
    cardsInfo->numberList.erase(cardsInfo->numberList.begin() + index);
    if (couldAdd)
        tableView->deleteRowsAtIndexPaths({ip}, ui::TableViewRowAnimation::Automatic);
    else
        tableView->reloadData();
}

void KXMineCardViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    view()->endEditing(true);
    // A tap anywhere on the add row works like its insert control.
    if (editingStyleForRowAtIndexPath(table, ip) == ui::TableViewCellEditingStyle::Insert) addPhone(ip);
}

bool KXMineCardViewController::textFieldShouldBeginEditing(ui::TextField& field) {
    // Scrolls until the row's bottom lies at most this far down the table. A row ending at 265
    // scrolls to 51 with a reach of 214, and to 101 with the 164 of a short screen; rows that end
    // higher leave the offset at 0.
    double reach = MainScreen::bounds().height() <= 480 ? 164 : 214;
    double bottom = tableView->rectForRowAtIndexPath({0, field.tag}).maxY();
    tableView->setContentOffsetAnimated({0, std::max(0.0, bottom - reach)}, true);
    return true;
}

bool KXMineCardViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    // Moves the form back down by 254 but not past its top: an offset of 300 becomes 46, one of 51
    // becomes 0.
    tableView->setContentOffsetAnimated({0, std::max(0.0, tableView->contentOffset().y - 254)}, true);
    return true;
}

void KXMineCardViewController::textFieldDidEndEditing(ui::TextField& field) {
    // The tag is the field's row and is read against the present counts, in the order
    // cellForRowAtIndexPath lays the rows out.
    int t = field.tag, n = phoneCount(), a = addRows();
    const std::string& text = field.text();
    if (t >= 1 && t <= n) {
        cardsInfo->numberList[static_cast<size_t>(t - 1)]->number = text;
        return;
    }
    // With two phones and the add row, tag 4 gives 4 - 2 - 1 = 1, the company, and tag 7 gives 4,
    // the address.
    switch (t - n - a) {
        case 1:
            cardsInfo->org = text;
            break;
        case 2:
            cardsInfo->title = text;
            break;
        case 3:
            cardsInfo->email = text;
            break;
        case 4:
            cardsInfo->address = text;
            break;
        default:
            // The name has tag 0, so its difference is zero or negative, as -3 in that example. A
            // difference above 4 matches no field and is dropped.
            if (t - n - a <= 0) cardsInfo->name = text;
            break;
    }
}

void KXMineCardViewController::creatQRView() {
    // The field still being edited hands over its text first, so nothing typed is lost.
    view()->endEditing(true);
    // On failure the form stays up with what was typed still in cardsInfo, so the member can try
    // again.
    if (auto error = cardsInfo->saveToDisk()) {
        ui::AlertView::createWith("提示", error->domain, {}, std::string("确定"))->show();
        return;
    }
    // eidt is cleared before loadContentView, which chooses the screen by it.
    eidt = false;
    setTitle("我的名片");
    if (tableView) tableView->removeFromSuperview();
    tableView.reset();
    if (toolView) toolView->removeFromSuperview();
    toolView.reset();
    loadContentView();
}

void KXMineCardViewController::editMineInfo() {
    eidt = true;
    setTitle("填写我的名片");
    // The code and the caption only leave the screen here; their pointers are replaced when the
    // display screen is next built.
    if (QRImageView) QRImageView->removeFromSuperview();
    if (desLabel) desLabel->removeFromSuperview();
    if (toolView) toolView->removeFromSuperview();
    toolView.reset();
    loadContentView();
}

void KXMineCardViewController::didSelectSetTelNumberType(const std::shared_ptr<KXTelNumberInfo>& telNumber) {
    auto picker = KXMobileTypeSelectViewController::create();
    // The picker works on the same entry the list holds, so a change it makes there needs no
    // copying back.
    picker->telNumber = telNumber;
    picker->delegate = weakSelf<KXMineCardViewController>();
    if (auto nav = navigationController()) nav->pushViewController(picker, true);
}

void KXMineCardViewController::didSelectMobileType() {
    // Reads the kind titles again from the entries. There is no table while the code is showing.
    if (tableView) tableView->reloadData();
}
