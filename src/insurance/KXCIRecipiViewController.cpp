/*
 * Collects the delivery details for a policy in a table with one row per section and carries a
 * received quotation along to the confirmation screen. takeQuotation fills the quotation members,
 * which nextAction later copies to the confirmation. Typed text travels from a field through
 * textFieldDidEndEditing into deliverInfo, and cellForRowAtIndexPath writes it back from there, so
 * the record and not the cell is what nextAction checks. The picker and the check box change the
 * controller's state and then reload the table. viewDidLoad has to run before the editing and
 * selection callbacks, because they use the table, keyboard handler and picker it creates.
 */
#include "insurance/KXCIRecipiViewController.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/DVDateFormatrer.h"
#include "insurance/KXCIConfirmViewController.h"
#include "insurance/KXCITableViewInputCell.h"
#include "insurance/KXCITableViewSelectCell.h"
#include "kit/MainScreen.h"
#include "platform/foundation/Date.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr double kDeliveryDelaySeconds = 259200;  // three days

// Ties a table section to one text member of KXCIDeliverInfo. The pointer to member lets the same
// lookup serve both directions: cellForRowAtIndexPath reads through it and textFieldDidEndEditing
// writes through it.
struct RecipientRow {
    int section;
    const char* caption;
    const char* placeholder;
    std::optional<std::string> KXCIDeliverInfo::*field;
};
// Sections 2 and 4 are absent because they hold the city row and the check box, which have cells
// of their own. A number here must agree with the branches in cellForRowAtIndexPath and with
// numberOfSectionsInTableView.
const RecipientRow kRecipientRows[] = {
    {0, "收件人姓名:", "请输入收件人姓名", &KXCIDeliverInfo::addressseeName},
    {1, "收件人电话:", "请输入收件人电话", &KXCIDeliverInfo::addressseeMobilephone},
    {3, "详细地址:", "请输入详细地址", &KXCIDeliverInfo::addresseeDetails},
    {5, "详细地址:", "请输入详细地址", &KXCIDeliverInfo::insuredAddresseeDetails},
};
// The result points into the static table, so it stays valid and must not be freed. It is null for
// a section without a text field, such as 2 or 4, and callers test for that.
const RecipientRow* recipientRow(int section) {
    for (const auto& row : kRecipientRows)
        if (row.section == section) return &row;
    return nullptr;
}
}  // namespace

KXCIRecipiViewController::KXCIRecipiViewController() {
    pageName = "PageKXCIRecipiViewController";
    setTitle("收件人信息");
}

// Both members stay null until viewDidLoad has run, so a controller destroyed before its view was
// loaded skips these calls.
KXCIRecipiViewController::~KXCIRecipiViewController() {
    if (keyboardHandler) keyboardHandler->stopListen();
    if (cityPicker) cityPicker->dismissWithAnimation(true);
}

// Reads the quotation out of a JSON object. The lists, amounts and session id are replaced on each
// call, with a missing sessionid becoming an empty string, while ownerInfo and carInfo keep their
// earlier value when their key is absent.
void KXCIRecipiViewController::takeQuotation(const fnd::Value& params) {
    auto list = [&](const char* key) { return KXCICarInfoFillType::listFromArray(fnd::child(params, key)); };
    commercialInsureInfos = list("commercialInsureInfos");
    forceInsureInfos = list("forceInsureInfos");
    insureDates = list("insureDates");
    totalAmount = Money::leading(httpkit::textAt(params, "totalAmount"));
    points = Money::leading(httpkit::textAt(params, "points"));
    sessionid = httpkit::textAt(params, "sessionid").value_or("");
    // The owner record is built afresh, so no field of a previous owner survives. Anything but a
    // JSON object is ignored.
    if (const fnd::Value* owner = fnd::child(params, "ownerInfo"); owner && owner->is_object()) {
        ownerInfo = KXCIOwnerInfo::create();
        ownerInfo->cityId = httpkit::textAt(*owner, "cityId");
        ownerInfo->ownerName = httpkit::textAt(*owner, "ownerName");
        ownerInfo->plateNumber = httpkit::textAt(*owner, "plateNumber");
        ownerInfo->ownerIdNo = httpkit::textAt(*owner, "ownerIdNo");
        ownerInfo->email = httpkit::textAt(*owner, "email");
        ownerInfo->ownerMobilephone = httpkit::textAt(*owner, "ownerMobilephone");
        // Only a JSON integer is taken; text such as "1" leaves isNewCar at its default.
        if (const fnd::Value* n = fnd::child(*owner, "isNewCar"); n && n->is_number_integer())
            ownerInfo->isNewCar = n->get<int64_t>();
    }
    if (const fnd::Value* car = fnd::child(params, "carInfo")) carInfo = KXCICarInfo::fromDictionary(*car);
}

void KXCIRecipiViewController::loadView() {
    auto screen = MainScreen::bounds();
    // The view is 64 shorter than the screen, for example 603 on a screen 667 high. viewDidLoad
    // takes the table's size from these bounds.
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.97));
    setView(v);
}

void KXCIRecipiViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    auto v = view();
    double W = v->bounds().width();
    auto weak = weakSelf<KXCIRecipiViewController>();
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->testId = "ci.recipientTable";

    auto footer = ui::View::create(gfx::Rect{0, 0, W, 100});
    footer->setBackgroundColor(gfx::Color::whiteLevel(0.97));
    auto next = ui::Button::createWithType(ui::ButtonType::Custom);
    // Half the button's width of 170 is 85, which centres it: with W = 320 it runs from 75 to 245.
    next->setFrame({W / 2 - 85, 50, 170, 35});
    next->setBackgroundImageForState(gfx::imageNamed("ci_btn_on").stretchable(2, 2), ui::ControlStateBit::Normal);
    next->setTitleForState(std::string("下一步"), ui::ControlStateBit::Normal);
    next->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    next->testId = "ci.recipientNext";
    // The controller owns the table and through it this button, so the handler holds only a weak
    // pointer. A strong one would form a cycle and the controller would never be destroyed.
    next->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->nextAction();
        },
        ui::ControlEvent::TouchUpInside);
    footer->addSubview(next);
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    v->addSubview(tableView);

    keyboardHandler = KXKeyboardHandler::createWithDelegateView(weak, v);
    keyboardHandler->startListen();
    cityPicker = KXCICityPickerView::createWithFrame(gfx::Rect{0, 0, W, 260});
    cityPicker->setDelegate(weak);
    city = "选择城市";
}

// The 5 of height matches heightForHeaderInSection: 4 of empty space, then the 1 high line at y =
// 4 against the top of the row.
std::shared_ptr<ui::View> KXCIRecipiViewController::viewForHeaderInSection(ui::TableView&, int) {
    double W = view()->bounds().width();
    auto header = ui::View::create(gfx::Rect{0, 0, W, 5});
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_top").stretchable(2, 0));
    line->setFrame({0, 4, W, 1});
    header->addSubview(line);
    return header;
}

std::shared_ptr<ui::TableViewCell> KXCIRecipiViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                   const ui::IndexPath& ip) {
    // A reference into the map, so assigning to kept below stores the new cell. The first request
    // for a section inserts a null entry, the cast then gives null, and the cell is built once.
    auto& kept = cells_[ip.section];
    if (ip.section == 2) {
        auto cell = std::dynamic_pointer_cast<KXCITableViewSelectCell>(kept);
        if (!cell) {
            cell = KXCITableViewSelectCell::create();
            cell->nameLab->setText("收件人地址:");
            cell->testId = "ci.recipientCity";
            kept = cell;
        }
        // Set on each request, outside the creation branch, so that the reload in selectComplete
        // shows the newly picked region in the kept cell.
        cell->contentLab->setText(city);
        return cell;
    }
    if (ip.section == 4) {
        auto cell = std::dynamic_pointer_cast<KXCICheckBoxCell>(kept);
        if (!cell) {
            cell = KXCICheckBoxCell::create();
            cell->textLabel()->setText("被保人身份证地址：");
            cell->detailTextLabel()->setText("同收件人");
            cell->delegate = weakSelf<KXCIRecipiViewController>();
            cell->checkBtn->testId = "ci.sameAddress";
            kept = cell;
        }
        cell->setIsChecked(insuredAddressIsSame);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXCITableViewInputCell>(kept);
    const RecipientRow* row = recipientRow(ip.section);
    if (!cell) {
        cell = KXCITableViewInputCell::create();
        if (row) {
            cell->nameLab->setText(row->caption);
            cell->inputField->setPlaceholder(row->placeholder);
        }
        cell->inputField->keyboardType = ip.section == 1 ? ui::KeyboardType::PhonePad : ui::KeyboardType::Default;
        // The tag carries the section number to textFieldDidEndEditing, which has only the field
        // to tell which member to write.
        cell->inputField->tag = ip.section;
        cell->inputField->delegate = weakSelf<KXCIRecipiViewController>();
        kept = cell;
    }
    // Unset members show as empty text, which lets the placeholder appear.
    if (row) cell->inputField->setText(((*deliverInfo).*(row->field)).value_or(""));
    return cell;
}

// Only the city row reacts to a tap. Editing ends first, so the keyboard gives way before the
// picker comes up.
void KXCIRecipiViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.section != 2) return;
    view()->endEditing(true);
    cityPicker->showWithAnimation(true);
}

void KXCIRecipiViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

// The handler has to know the field being edited to report, through
// inputViewWillCoveredWithOffset, that it would be covered.
void KXCIRecipiViewController::textFieldDidBeginEditing(ui::TextField& field) {
    keyboardHandler->inputView = field.weakSelf<ui::View>();
}

void KXCIRecipiViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (const RecipientRow* row = recipientRow(field.tag)) (*deliverInfo).*(row->field) = field.text();
}

// The offset is added to the present scroll position: at y = 100 an offset of 60 scrolls to 160.
void KXCIRecipiViewController::inputViewWillCoveredWithOffset(ui::View&, double offset) {
    auto o = tableView->contentOffset();
    tableView->setContentOffsetAnimated({o.x, o.y + offset}, true);
}

// The flag decides whether section 5 exists, so the number of sections changes between 5 and 6 and
// the whole table is reloaded instead of one row.
void KXCIRecipiViewController::checkBoxCellIsChecked(KXCICheckBoxCell& cell) {
    insuredAddressIsSame = cell.isChecked;
    tableView->reloadData();
}

// Takes over the picker's choice. Without both a province and a city nothing changes, so an
// earlier choice stays; the area is optional. With province "A", city "B" and no area, the row
// shows "AB" and cityInfo is the city's record.
void KXCIRecipiViewController::selectComplete(KXCICityPickerView& picker) {
    if (!picker.provinceInfo || !picker.cityInfo) return;
    city = picker.provinceInfo->regionName.value_or("") + picker.cityInfo->regionName.value_or("");
    if (picker.areaInfo) city += picker.areaInfo->regionName.value_or("");
    cityInfo = picker.areaInfo ? picker.areaInfo : picker.cityInfo;
    deliverInfo->addresseeProvince = picker.provinceInfo->cId;
    deliverInfo->addresseeCity = picker.cityInfo->cId;
    // Written even without an area, so that the town of an earlier choice does not stay beside a
    // new city.
    deliverInfo->addresseeTown = picker.areaInfo ? picker.areaInfo->cId.value_or("") : std::string();
    tableView->reloadData();
}

void KXCIRecipiViewController::alert(const std::string& message) {
    ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show();
}

void KXCIRecipiViewController::nextAction() {
    // Ends editing before the checks, so that the text of a field still in use is stored in
    // deliverInfo first.
    view()->endEditing(true);
    // Each failed check leaves the method with its message, so the member sees one message at a
    // time, in this order, and nothing below runs.
    if (!fnd::hasLength(deliverInfo->addressseeName)) return alert("请输入收件人姓名");
    if (!fnd::hasLength(deliverInfo->addressseeMobilephone)) return alert("请输入收件人电话");
    if (!fnd::hasLength(deliverInfo->addresseeDetails)) return alert("请输入收件人详情地址");
    if (!insuredAddressIsSame && !fnd::hasLength(deliverInfo->insuredAddresseeDetails))
        return alert("请输入被保人身份证地址详情");
    // cityInfo is null until selectComplete has accepted a choice, so it serves as the sign that a
    // region was picked.
    if (!cityInfo) return alert("请选择收件人地址");
    // Replaces any insured address typed earlier. If the member comes back and clears the check
    // box, section 5 therefore starts with the recipient's address.
    if (insuredAddressIsSame) deliverInfo->insuredAddresseeDetails = deliverInfo->addresseeDetails;
    // Worked out anew on each press, so the date counts from the latest press and not from when
    // the form was opened.
    deliverInfo->deliveryDate = timeDescription(fnd::Date::now().addingTimeInterval(kDeliveryDelaySeconds));

    auto confirm = KXCIConfirmViewController::create();
    confirm->deliverInfo = deliverInfo;
    confirm->totalAmount = totalAmount;
    confirm->points = points;
    confirm->insureDates = insureDates;
    confirm->commercialInsureInfos = commercialInsureInfos;
    confirm->forceInsureInfos = forceInsureInfos;
    confirm->ownerInfo = ownerInfo;
    confirm->carInfo = carInfo;
    confirm->sessionid = sessionid;
    if (auto nav = navigationController()) nav->pushViewController(confirm, true);
}
