#include "address/KXAddressEditViewController.h"

#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/widgets/KXInputCell.h"
#include "kit/widgets/KXTextField.h"
#include "platform/gfx/ImageCatalog.h"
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
constexpr AddressFormRow kAddressFormRows[] = {{"配送区域", "请选择配送区域"},
                                               {"收货人", "请输入收货人"},
                                               {"详细地址", "请输入详细地址"},
                                               {"联系电话", "请输入电话号码"}};
}  // namespace

KXAddressEditViewController::KXAddressEditViewController() = default;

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
    setTitle(type == 0 ? "添加收货地址" : "编辑收货地址");
    commitBtn->setTitleForState(type == 0 ? "添加" : "保存", ui::ControlStateBit::Normal);
    pickerView = KXAdressPick::create();
    pickerView->setTitle("选择配送区域");
    pickerView->delegate = weakSelf<KXAddressEditViewController>();
}

std::shared_ptr<ui::TableViewCell> KXAddressEditViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                      const ui::IndexPath& ip) {
    double s = MainScreen::bounds().width() / 320;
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
            field->returnKeyType = ui::ReturnKeyType::Next;
            field->setText(addressInfo->consignee.value_or(""));
            break;
        case 2:
            field->returnKeyType = ui::ReturnKeyType::Next;
            field->setText(addressInfo->address.value_or(""));
            break;
        default:
            field->keyboardType = ui::KeyboardType::PhonePad;
            field->returnKeyType = ui::ReturnKeyType::Done;
            field->setText(addressInfo->phoneMobile.value_or(""));
            break;
    }
    return cell;
}

void KXAddressEditViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row != 0) return;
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
    addressInfo->regionName = areaInfo ? addressInfo->areaName : addressInfo->cityName;
    tableview->reloadData();
}

void KXAddressEditViewController::textFieldDidBeginEditing(ui::TextField& field) {
    double y = field.tag == 2 ? 0 : field.tag == 3 ? 20 : field.tag == 4 ? 100 : 0;
    tableview->setContentOffsetAnimated({0, y}, true);
}

void KXAddressEditViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (field.tag == 2) addressInfo->consignee = field.text();
    if (field.tag == 3) addressInfo->address = field.text();
    if (field.tag == 4) addressInfo->phoneMobile = field.text();
}

bool KXAddressEditViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void KXAddressEditViewController::commit() {
    view()->endEditing(true);
    if (isSaving) return;
    if (auto why = addressInfo->checkValid()) {
        ui::AlertView::createWith("提示", *why, {}, std::string("确定"))->show();
        return;
    }
    auto done = [this](const RequestResult& r, const std::optional<fnd::Error>&) {
        // A refused or failed save keeps the form and what the member typed; a refusal says why.
        if (!r.response || r.response->status != 200) {
            if (r.response && fnd::hasLength(r.response->rspDesc)) ui::Hud::showToast(*r.response->rspDesc);
            return;
        }
        if (auto nav = navigationController()) nav->popViewController(true);
    };
    if (type != 0) {
        if (!updateRequest) updateRequest = KXUpdateAddressRequest::create();
        updateRequest->setAddressInfo(addressInfo);
        sendBusy(
            updateRequest, self(), [this](bool busy) { isSaving = busy; },
            [done](const RequestResult& r, const std::optional<fnd::Error>& e) {
                if (r.as<KXUpdateAdressResponse>()) done(r, e);
            });
        return;
    }
    if (!addRequest) addRequest = KXAddAdressRequest::create();
    auto user = KXUserInfo::getUserInfo();
    addRequest->user_id = user ? user->userId : std::nullopt;
    addRequest->consignee = addressInfo->consignee;
    addRequest->region_id = addressInfo->sentRegionId();
    addRequest->region_name = addressInfo->sentRegionName();
    addRequest->address = addressInfo->address;
    addRequest->zipcode.reset();
    addRequest->phone_tel.reset();
    addRequest->phone_mob = addressInfo->phoneMobile;
    sendBusy(
        addRequest, self(), [this](bool busy) { isSaving = busy; },
        [done](const RequestResult& r, const std::optional<fnd::Error>& e) {
            if (r.as<KXAddAdressResponse>()) done(r, e);
        });
}
