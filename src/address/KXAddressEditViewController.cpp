/*
 * Shows the form for a delivery address and sends it as a new record when type is 0, as a changed
 * one otherwise. addressInfo holds the data: the region sheet writes it in selectComplete, the
 * text fields when their editing ends, and commit ends editing first so that the last typed value
 * is included. editingRow names the row being typed in, -1 once typing is over, and decides
 * together with the text's width whether a row shows its field or a wrapped label. type and
 * addressInfo have to be set before the view loads.
 */
#include "address/KXAddressEditViewController.h"

#include <algorithm>
#include <cmath>

#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/widgets/KXInputCell.h"
#include "kit/widgets/KXTextField.h"
#include "platform/foundation/Queue.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
constexpr const char* kAddressEditPage = "PageKXAddressEditViewController";

struct AddressFormRow {
    const char* label;
    const char* placeholder;
};
// The index is the row number used by the cell, height and selection code, and the labels are also
// searched for in refusals, so a new order or wording affects both.
constexpr AddressFormRow kAddressFormRows[] = {{"配送区域", "请选择配送区域"},
                                               {"收货人", "请输入收货人"},
                                               {"详细地址", "请输入详细地址"},
                                               {"联系电话", "请输入电话号码"}};
// The receiver's and the street's values: the field's width, in its font.
double valueWidth() { return 210 * MainScreen::bounds().width() / 320; }
gfx::Font valueFont() { return gfx::Font::system(16); }
// Measured as one unbroken line against the field's width: at screen width 320 the limit is 210,
// at 640 it is 420. An exact fit counts as fitting.
bool fitsOneLine(const std::string& text) {
    gfx::TextLayout layout(text, valueFont());
    layout.setSingleLine(true);
    return layout.size().width <= valueWidth();
}
// Rounded up so that a fraction of a point does not cut the last line: 38.2 becomes 39.
double wrappedHeight(const std::string& text) {
    gfx::TextLayout layout(text, valueFont());
    layout.setLineBreakMode(gfx::LineBreakMode::CharWrap);
    layout.setMaxWidth(valueWidth());
    return std::ceil(layout.size().height);
}
}  // namespace

KXAddressEditViewController::KXAddressEditViewController() = default;

// The sheet is tested because the screen can go before viewDidLoad has made it. Cancelling matters
// since the save callbacks capture this.
KXAddressEditViewController::~KXAddressEditViewController() {
    if (pickerView) pickerView->dismissWithAnimation(true);
    if (addRequest) addRequest->cancel();
    if (updateRequest) updateRequest->cancel();
}

void KXAddressEditViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    tableview = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableview->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    // The table is given weak pointers: the screen owns the table, so strong ones would form a
    // cycle.
    tableview->setDataSource(weakSelf<KXAddressEditViewController>());
    tableview->setDelegate(weakSelf<KXAddressEditViewController>());
    double s = screen.width() / 320;
    auto footer = ui::View::create(gfx::Rect{0, 0, screen.width(), 54});
    commitBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    commitBtn->setFrame({80 * s, 10, 160 * s, 40});
    commitBtn->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange2_normal"), ui::ControlStateBit::Normal);
    commitBtn->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange2_press"),
                                          ui::ControlStateBit::Highlighted);
    commitBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    commitBtn->titleLabel()->setFont(gfx::Font::boldSystem(19));
    commitBtn->testId = "address-commit";
    commitBtn->addAction(ui::ControlEvent::TouchUpInside,
                         [weak = weakSelf<KXAddressEditViewController>()](ui::Control&) {
                             if (auto self = weak.lock()) self->commit();
                         });
    footer->addSubview(commitBtn);
    tableview->setTableFooterView(footer);
    v->addSubview(tableview);
    // A tap anywhere ends editing; the control under the finger still gets it.
    auto tap =
        ui::TapGestureRecognizer::create([weak = weakSelf<KXAddressEditViewController>()](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->view()->endEditing(true);
        });
    tap->cancelsTouchesInView = false;
    v->addGestureRecognizer(tap);
}

void KXAddressEditViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kAddressEditPage;
    // The title and the button text take type as it is now; changing it later would alter what
    // commit sends but neither of these.
    setTitle(type == 0 ? "添加收货地址" : "编辑收货地址");
    commitBtn->setTitleForState(type == 0 ? "添加" : "保存", ui::ControlStateBit::Normal);
    pickerView = KXAdressPick::create();
    pickerView->setTitle("选择配送区域");
    pickerView->delegate = weakSelf<KXAddressEditViewController>();
}

std::shared_ptr<ui::TableViewCell> KXAddressEditViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                      const ui::IndexPath& ip) {
    double s = MainScreen::bounds().width() / 320;
    // A new cell is made on each call instead of a recycled one, so hidden flags and frames start
    // from the defaults and the cases below set only what differs.
    auto cell = KXInputCell::createWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "KXInputCell");
    const auto& row = kAddressFormRows[ip.row];
    cell->nameLab->setFrame({14, 0, 80, 50});
    cell->nameLab->setFont(gfx::Font::system(16));
    cell->nameLab->setTextColor(gfx::Color::whiteLevel(0.25));
    cell->nameLab->setText(row.label);
    auto& field = cell->textField;
    field->setFrame({100, 0, 210 * s, 50});
    field->font = gfx::Font::system(16);
    field->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    // The editing callbacks tell consignee, address and phone apart by tags 2, 3 and 4, and get
    // the row back as tag - 1.
    field->tag = ip.row + 1;
    field->delegate = weakSelf<KXAddressEditViewController>();
    field->placeholder = row.placeholder;
    field->testId = std::string("address-field-") + std::to_string(ip.row);
    cell->textLab->setFrame({100, 0, 210, 50});
    cell->textLab->setFont(gfx::Font::system(16));
    cell->setSeparatorLeftInset(ip.row == 3 ? 0 : 16);
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    switch (ip.row) {
        case 0: {
            field->setFrame({100, 0, 180, 50});
            // Disabled so that a tap goes to the row, where didSelectRowAtIndexPath opens the
            // sheet. The field only shows its placeholder while no region is chosen; after that
            // textLab takes its place.
            field->setEnabled(false);
            cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
            std::string region = addressInfo->fullRegion();
            field->setHidden(!region.empty());
            cell->textLab->setHidden(region.empty());
            cell->textLab->setText(region);
            cell->testId = "address-region";
            break;
        }
        case 1:
        case 2:
            field->returnKeyType = ui::ReturnKeyType::Next;
            field->setText(rowText(ip.row));
            // Longer than the field's line and not being typed in: the whole value, wrapped; a touch
            // on the row brings the field back.
            if (rowWraps(ip.row)) {
                field->setHidden(true);
                cell->textLab->setHidden(false);
                cell->textLab->setNumberOfLines(0);
                cell->textLab->setLineBreakMode(gfx::LineBreakMode::CharWrap);
                // The width is the one wrappedHeight measured with, so the text breaks where the
                // height expects it to.
                cell->textLab->setFrame({100, 0, valueWidth(), heightForRow(ip.row)});
                cell->textLab->setText(rowText(ip.row));
                cell->textLab->testId = std::string("address-value-") + std::to_string(ip.row);
            }
            break;
        default:
            field->keyboardType = ui::KeyboardType::PhonePad;
            field->returnKeyType = ui::ReturnKeyType::Done;
            field->setText(addressInfo->phoneMobile.value_or(""));
            break;
    }
    return cell;
}

std::string KXAddressEditViewController::rowText(int row) const {
    if (row == 1) return addressInfo->consignee.value_or("");
    if (row == 2) return addressInfo->address.value_or("");
    return {};
}

// Cell, height and tap all ask this one test, so they agree on what a row shows. The row being
// edited does not wrap, as its field must be visible to type in, and rows 0 and 3 are ruled out by
// number.
bool KXAddressEditViewController::rowWraps(int row) const {
    return (row == 1 || row == 2) && row != editingRow && !fitsOneLine(rowText(row));
}

// The 24 is room around the wrapped text and 50 the smallest height: text 39 high gives 63, while
// text 20 high would give 44 and so gets 50.
double KXAddressEditViewController::heightForRow(int row) const {
    return rowWraps(row) ? std::max(50.0, wrappedHeight(rowText(row)) + 24) : 50;
}

void KXAddressEditViewController::beginEditingRow(int row) {
    // Set before the reload: rowWraps then turns false for this row and the new cell comes with
    // its field visible.
    editingRow = row;
    tableview->reloadRowsAtIndexPaths({{0, row}}, ui::TableViewRowAnimation::None);
    // Looked up after the reload, since the cell from before it has been replaced.
    if (auto cell = std::dynamic_pointer_cast<KXInputCell>(tableview->cellForRowAtIndexPath({0, row})))
        cell->textField->becomeFirstResponder();
}

void KXAddressEditViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // A wrapped row hides its field, so the tap on the row has to start the editing; in a short
    // row the field takes the tap itself.
    if (rowWraps(ip.row)) return beginEditingRow(ip.row);
    if (ip.row != 0) return;
    // Ends typing first, so the text is stored in addressInfo before selectComplete reloads the
    // table and its cells are made anew.
    view()->endEditing(true);
    pickerView->showWithAnimation(true);
}

void KXAddressEditViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXAddressEditViewController::selectComplete(KXAdressPick& sheet) {
    provinceInfo = sheet.proInfo;
    cityInfo = sheet.cityInfo;
    areaInfo = sheet.regionInfo;
    // A level the new choice lacks must not keep the old choice's name and id.
    addressInfo->provinceName = provinceInfo ? provinceInfo->region_name : "";
    addressInfo->provinceId = provinceInfo ? provinceInfo->region_id : "";
    addressInfo->cityName = cityInfo ? cityInfo->region_name : "";
    addressInfo->cityId = cityInfo ? cityInfo->region_id : "";
    addressInfo->areaName = areaInfo ? areaInfo->region_name : "";
    addressInfo->areaId = areaInfo ? areaInfo->region_id : "";
    // The region the record lies in is the new choice's deepest level, never the old choice's.
    addressInfo->regionId = areaInfo ? addressInfo->areaId : addressInfo->cityId;
    // Id and name follow the same test, so both describe one level: with area "A" in city "C" they
    // come from "A", without an area from "C". They read fields written just above and must stay
    // after them.
    addressInfo->regionName = areaInfo ? addressInfo->areaName : addressInfo->cityName;
    tableview->reloadData();
}

void KXAddressEditViewController::textFieldDidBeginEditing(ui::TextField& field) {
    editingRow = field.tag - 1;
    // Consignee keeps the table at the top, address moves it up by 20 and phone by 100, the height
    // of two plain rows.
    double y = field.tag == 2 ? 0 : field.tag == 3 ? 20 : field.tag == 4 ? 100 : 0;
    tableview->setContentOffsetAnimated({0, y}, true);
}

void KXAddressEditViewController::textFieldDidEndEditing(ui::TextField& field) {
    // Typed text enters addressInfo here; until editing ends, the record holds the former value.
    if (field.tag == 2) addressInfo->consignee = field.text();
    if (field.tag == 3) addressInfo->address = field.text();
    if (field.tag == 4) addressInfo->phoneMobile = field.text();
    // Cleared only by the field that still owns it. If beginEditingRow(2) has set editingRow to 2
    // while the consignee field was active, that field ends with tag 2, and 2 - 1 is not 2, so the
    // new row keeps its mark.
    if (field.tag - 1 == editingRow) editingRow = -1;
    // A value longer than its line is shown whole, wrapped, once the typing is over: laying the
    // table out again makes its cells anew, which would take the keyboard from a field being typed
    // in, so it waits until the touch that ended this field has started no other.
    fnd::Queue::main().async([weak = weakSelf<KXAddressEditViewController>()] {
        auto self = weak.lock();
        // Another field may have begun editing by now; its own end will queue this check again.
        if (!self || self->editingRow >= 0) return;
        if (self->rowWraps(1) || self->rowWraps(2)) self->tableview->reloadData();
    });
}

bool KXAddressEditViewController::textFieldShouldReturn(ui::TextField& field) {
    // Giving up the focus ends the editing, and textFieldDidEndEditing then stores the text.
    field.resignFirstResponder();
    return true;
}

void KXAddressEditViewController::commit() {
    view()->endEditing(true);
    // isSaving follows sendBusy's busy callback, so a second tap during a save sends nothing.
    if (isSaving) return;
    // A returned text blocks the save and is shown as it is; an empty result lets it go on.
    if (auto why = addressInfo->checkValid()) {
        ui::AlertView::createWith("提示", *why, {}, std::string("确定"))->show();
        return;
    }
    // Shared by both kinds of save. It captures this, so self() is given to sendBusy as the owner
    // the reply depends on.
    auto done = [this](const RequestResult& r, const std::optional<fnd::Error>&) {
        // A refused or failed save keeps the form and what the member typed; a refusal says why and
        // brings the row it names into view.
        if (!r.response || r.response->status != 200) {
            if (r.response && fnd::hasLength(r.response->rspDesc)) {
                showRefusedRow(*r.response->rspDesc);
                ui::Hud::showToast(*r.response->rspDesc);
            }
            return;
        }
        if (auto nav = navigationController()) nav->popViewController(true);
    };
    if (type != 0) {
        if (!updateRequest) updateRequest = KXUpdateAddressRequest::create();
        // An update hands over the whole record, whereas adding copies the fields one by one.
        updateRequest->setAddressInfo(addressInfo);
        sendBusy(
            updateRequest, self(), [this](bool busy) { isSaving = busy; },
            [done](const RequestResult& r, const std::optional<fnd::Error>& e) {
                // A result that is not this request's own reply type is passed over, and the form
                // stays open with its text.
                if (r.as<KXUpdateAdressResponse>()) done(r, e);
            });
        return;
    }
    if (!addRequest) addRequest = KXAddAdressRequest::create();
    auto user = KXUserInfo::getUserInfo();
    // The request object is reused, so with no user at hand the id is cleared instead of staying
    // from an earlier attempt.
    addRequest->user_id = user ? user->userId : std::nullopt;
    addRequest->consignee = addressInfo->consignee;
    addRequest->region_id = addressInfo->sentRegionId();
    addRequest->region_name = addressInfo->sentRegionName();
    addRequest->address = addressInfo->address;
    // The form has no rows for these two, so they are sent unset.
    addRequest->zipcode.reset();
    addRequest->phone_tel.reset();
    addRequest->phone_mob = addressInfo->phoneMobile;
    sendBusy(
        addRequest, self(), [this](bool busy) { isSaving = busy; },
        [done](const RequestResult& r, const std::optional<fnd::Error>& e) {
            if (r.as<KXAddAdressResponse>()) done(r, e);
        });
}

void KXAddressEditViewController::showRefusedRow(const std::string& refusal) {
    // The server names a field as the form labels it ("收货人", "联系电话"…).
    for (int row = 0; row < 4; ++row) {
        // Rows are tried from the top and the first label found wins: a text with both "收货人" and
        // "联系电话" scrolls to row 1, one with "联系电话" alone to row 3. Without a label in it the table
        // does not move.
        const std::string label = kAddressFormRows[row].label;
        if (refusal.find(label) == std::string::npos) continue;
        tableview->scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::Top, true);
        return;
    }
}
