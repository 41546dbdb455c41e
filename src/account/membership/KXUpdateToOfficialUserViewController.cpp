#include "account/KXUpdateToOfficialUserViewController.h"

#include "HttpKit/Member/KXUserUpgradeRequest.h"
#include "account/KXCashierHandOver.h"
#include "account/KXMembershipForm.h"
#include "account/membership/KXMemberAlert.h"
#include "account/membership/KXMemberInputCell.h"
#include "account/membership/KXMemberRadioCell.h"
#include "account/membership/KXMemberSelectCell.h"
#include "core/DVDateFormatrer.h"
#include "core/KXUserInfo.h"
#include "insurance/KXCheckInsuranceViewController.h"
#include "insurance/KXGetPolicyListRequest.h"
#include "payment/KXPaymentViewController.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "shell/KXScreen.h"
#include "shell/loading/KXLoadHubView.h"

namespace {
const gfx::Color kUpgradeGrey{0.53, 0.52, 0.52, 1};
}

KXUpdateToOfficialUserViewController::KXUpdateToOfficialUserViewController() : userInfo(KXUserInfo::getUserInfo()) {}

KXUpdateToOfficialUserViewController::~KXUpdateToOfficialUserViewController() {
    if (isLoading) KXLoadHubView::dismiss();
    if (datePicker) datePicker->dismissWithAnimation(true);
    if (pickerView) pickerView->dismissWithAnimation(false);
    if (upgradeRequest) upgradeRequest->cancel();
    if (getPolicyTypeRequest) getPolicyTypeRequest->cancel();
}

bool KXUpdateToOfficialUserViewController::realNameRegistered() const {
    return userInfo && userInfo->idAuthentication.value_or("") == "1";
}

void KXUpdateToOfficialUserViewController::loadView() {
    auto screen = KXScreen::bounds();
    double w = screen.width(), h = screen.height(), s = w / 320.0;
    auto v = ui::View::create(gfx::Rect{0, 0, w, h - 64});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    setView(v);

    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->rowHeight = 55 * s;
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;

    auto header = ui::Label::create(gfx::Rect{0, 0, w, 30 * s});
    header->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    header->setText("   会员升级将赠送您一年的保险");
    header->setFont(gfx::Font::system(13 * s));
    header->setTextColor(kUpgradeGrey);
    tableView->setTableHeaderView(header);

    auto footer = ui::View::create(gfx::Rect{0, 0, w, 200 * s});
    footer->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    auto weak = weakSelf<KXUpdateToOfficialUserViewController>();
    auto target = std::weak_ptr<void>(weak.lock());

    agreeTranscationBtn = ui::Button::create(gfx::Rect{5, 0, 140 * s, 30});
    agreeTranscationBtn->setTitleForState(std::string("我已同意保险条款"), ui::ControlStateBit::Normal);
    agreeTranscationBtn->setImageForState(gfx::imageNamed("infoofmine_checkBox2"), ui::ControlStateBit::Normal);
    agreeTranscationBtn->setFont(gfx::Font::system(13 * s));
    agreeTranscationBtn->setTitleColorForState(kUpgradeGrey, ui::ControlStateBit::Normal);
    agreeTranscationBtn->titleEdgeInsets = gfx::EdgeInsets{0, 10, 0, 0};
    agreeTranscationBtn->setSelected(true);
    agreeTranscationBtn->setEnabled(false);
    agreeTranscationBtn->addTarget(target, [weak](ui::Control&) { if (auto self = weak.lock()) self->agreeAction(); },
                                   ui::ControlEvent::TouchUpInside);
    footer->addSubview(agreeTranscationBtn);

    auto fee = ui::Label::create(gfx::Rect{20 * s, 33, 280 * s, 20});
    fee->setText("会员服务费￥100/年（促销期间终身制）");
    fee->setTextColor(gfx::Color::rgb255(255, 0, 0));
    fee->setTextAlignment(gfx::TextAlignment::Center);
    fee->setFont(gfx::Font::system(14));
    footer->addSubview(fee);

    agreeActivationBtn = ui::Button::create(gfx::Rect{30 * s, fee->frame().maxY() + 8 * s, 260 * s, 30 * s});
    agreeActivationBtn->setTitleForState(std::string("升级"), ui::ControlStateBit::Normal);
    agreeActivationBtn->setBackgroundImageForState(gfx::imageNamed("myinfo_saveBtn").stretchable(5, 10),
                                                   ui::ControlStateBit::Normal);
    agreeActivationBtn->addTarget(target,
                                  [weak](ui::Control&) { if (auto self = weak.lock()) self->agreeActivating(); },
                                  ui::ControlEvent::TouchUpInside);
    footer->addSubview(agreeActivationBtn);

    noInsuranceBtn =
        ui::Button::create(gfx::Rect{30 * s, agreeActivationBtn->frame().maxY() + 8 * s, 260 * s, 30 * s});
    noInsuranceBtn->setTitleForState(std::string("我不需要保险"), ui::ControlStateBit::Normal);
    noInsuranceBtn->setTitleColorForState(kUpgradeGrey, ui::ControlStateBit::Normal);
    noInsuranceBtn->setBackgroundImageForState(gfx::imageNamed("myinfo_disable").stretchable(5, 10),
                                               ui::ControlStateBit::Normal);
    noInsuranceBtn->addTarget(target,
                              [weak](ui::Control&) { if (auto self = weak.lock()) self->dontNeedInsurance(); },
                              ui::ControlEvent::TouchUpInside);
    footer->addSubview(noInsuranceBtn);

    userNeedToKnow1 = ui::Label::create(gfx::Rect{10 * s, noInsuranceBtn->frame().maxY() + 15 * s, 300 * s, 10 * s});
    userNeedToKnow1->setText("用户须知:");
    userNeedToKnow1->setFont(gfx::Font::system(13 * s));
    userNeedToKnow1->setTextColor(gfx::Color::whiteLevel(0.4));
    footer->addSubview(userNeedToKnow1);

    userNeedToKnow2 = ui::Label::create(gfx::Rect{10 * s, userNeedToKnow1->frame().maxY() - 7, 300 * s, 60 * s});
    userNeedToKnow2->setNumberOfLines(2);
    userNeedToKnow2->setFont(gfx::Font::system(13 * s));
    userNeedToKnow2->setTextColor(gfx::Color::whiteLevel(0.4));
    userNeedToKnow2->setText("亲爱的锦葵坊小伙伴，【我不需要保险】后不能得到我们锦葵坊送出的210万保险的大礼包哦。");
    footer->addSubview(userNeedToKnow2);
    tableView->setTableFooterView(footer);

    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    v->addSubview(tableView);

    auto tap = ui::TapGestureRecognizer::create();
    tap->cancelsTouchesInView = false;
    tap->addAction([weak](ui::GestureRecognizer&) { if (auto self = weak.lock()) self->view()->endEditing(true); });
    v->addGestureRecognizer(tap);
}

void KXUpdateToOfficialUserViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("升级");
    pickerView = GWPickerView::create();
    pickerView->delegate = weakSelf<KXUpdateToOfficialUserViewController>();
    if (realNameRegistered()) {
        userName = userInfo->realName.value_or("");
        cardInfo.certifacateCode = userInfo->certificateCode;
        idNum = userInfo->certificateNumber.value_or("");
    }
    auto nav = navigationController();
    if (nav && !nav->viewControllers().empty() && nav->viewControllers().front().get() == this) {
        auto weak = weakSelf<KXUpdateToOfficialUserViewController>();
        cancelItem = ui::BarButtonItem::createWithTitle("取消", [weak](ui::BarButtonItem&) {
            if (auto self = weak.lock()) self->cancelUpgrad();
        });
        navigationItem()->setRightBarButtonItems({cancelItem});
    }
}

void KXUpdateToOfficialUserViewController::backToRootViewController() {
    auto nav = navigationController();
    if (!nav) return;
    if (!nav->viewControllers().empty() && nav->viewControllers().front().get() == this)
        nav->dismissViewController(true);
    else
        nav->popToRootViewController(true);
}

void KXUpdateToOfficialUserViewController::cancelUpgrad() {
    if (auto nav = navigationController()) nav->dismissViewController(true);
}

int KXUpdateToOfficialUserViewController::numberOfRowsInSection(ui::TableView&, int) {
    return cardInfo.isResidentIdCard() ? 5 : 6;
}

std::shared_ptr<ui::TableViewCell> KXUpdateToOfficialUserViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& ip) {
    auto weak = weakSelf<KXUpdateToOfficialUserViewController>();
    int rows = numberOfRowsInSection(table, 0);
    bool locked = realNameRegistered();
    std::shared_ptr<KXBaseLineCell> out;
    if (ip.row == 0 || ip.row == 1 || ip.row == 4) {
        auto cell = std::dynamic_pointer_cast<KXMemberInputCell>(table.dequeueReusableCell("input"));
        if (!cell) cell = KXMemberInputCell::create("input");
        auto& field = cell->textField();
        field->delegate = weak;
        field->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
        if (ip.row == 0) {
            cell->textLabel()->setText("保险类型");
            field->setEnabled(false);
            field->tag = 0;
            field->setPlaceholder("请选择保险类型");
            field->setText(insuranceTypeName);
        } else if (ip.row == 1) {
            cell->textLabel()->setText("真实姓名");
            field->setEnabled(!locked);
            field->tag = 101;
            field->keyboardType = ui::KeyboardType::Default;
            field->setPlaceholder("请输入真实姓名");
            field->setText(locked ? userInfo->realName.value_or("") : userName);
        } else {
            cell->textLabel()->setText("证件号码");
            field->setEnabled(!locked);
            field->tag = 102;
            field->keyboardType = ui::KeyboardType::ASCIICapable;
            field->setPlaceholder("请输入证件号码");
            field->setText(locked ? userInfo->certificateNumber.value_or("") : idNum);
        }
        out = cell;
    } else if (ip.row == 2) {
        auto cell = std::dynamic_pointer_cast<KXMemberRadioCell>(table.dequeueReusableCell("radio"));
        if (!cell) cell = KXMemberRadioCell::create("radio");
        cell->textLabel()->setText("性别");
        cell->setSex(sex);
        cell->onChoice = [weak](int value) { if (auto self = weak.lock()) self->sex = value; };
        out = cell;
    } else {
        auto cell = std::dynamic_pointer_cast<KXMemberSelectCell>(table.dequeueReusableCell("select"));
        if (!cell) cell = KXMemberSelectCell::create("select");
        if (ip.row == 3) {
            cell->textLabel()->setText("证件类型");
            cell->detailTextLabel()->setText(locked ? userInfo->certificateName.value_or("")
                                                    : cardInfo.certifacateName.value_or(""));
            cell->userInteractionEnabled = !locked;
            cell->rightArrow()->setHidden(locked);
        } else {
            cell->textLabel()->setText("出生日期");
            cell->detailTextLabel()->setText(birthday);
            cell->userInteractionEnabled = true;
            cell->rightArrow()->setHidden(false);
        }
        out = cell;
    }
    out->setSeparatorLeftInset(ip.row + 1 == rows ? 0 : 15);
    return out;
}

void KXUpdateToOfficialUserViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    view()->endEditing(true);
    if (ip.row == 0) {
        loadInsuranceTypes(ip);
    } else if (ip.row == 3 && !realNameRegistered()) {
        auto list = KXCardTypeListViewController::create();
        list->navbarTheme = navbarTheme;
        list->setTitle("选择证件类型");
        list->delegate = weakSelf<KXUpdateToOfficialUserViewController>();
        list->type = 2;
        list->selectedCard = cardInfo;
        if (auto nav = navigationController()) nav->pushViewController(list, true);
    } else if (ip.row == 5) {
        updatebirthday();
    }
}

void KXUpdateToOfficialUserViewController::loadInsuranceTypes(const ui::IndexPath& ip) {
    KXLoadHubView::show();
    if (!getPolicyTypeRequest) getPolicyTypeRequest = KXGetPolicyListRequest::create();
    getPolicyTypeRequest->cancel();
    getPolicyTypeRequest->setType("2");
    getPolicyTypeRequest->centrallyHandled = [](int64_t) {};
    auto weak = weakSelf<KXUpdateToOfficialUserViewController>();
    getPolicyTypeRequest->sendReuqest([weak, ip](const RequestResult& result, const std::optional<fnd::Error>&) {
        KXLoadHubView::dismiss();
        auto self = weak.lock();
        if (!self) return;
        auto reply = result.as<KXGetPolicyListResponse>();
        self->pickerView->setInsuranceList(reply ? reply->dataList : std::vector<KXPolicyType>());
        self->pickerView->showWithAnimation(true);
        self->pickerView->setIndexPath(ip);
    });
}

void KXUpdateToOfficialUserViewController::selectCompleteForIndexPath(GWPickerView& sheet,
                                                                     const std::optional<ui::IndexPath>& ip) {
    if (!ip || ip->row != 0 || !tableView->cellForRowAtIndexPath(*ip)) return;
    insuranceTypeName = sheet.pickResult.value_or("");
    insuranceTypeCode = sheet.pickInsuranceCode.value_or("");
    insuranceProvision = sheet.pickinsuranceProvision.value_or("");
    agreeTranscationBtn->setEnabled(!insuranceTypeName.empty());
    tableView->reloadData();
}

void KXUpdateToOfficialUserViewController::updatebirthday() {
    if (!datePicker) {
        datePicker = KXDatePickerView::create();
        datePicker->setTitle(std::string("选择出生日期"));
        datePicker->delegate = weakSelf<KXUpdateToOfficialUserViewController>();
    }
    if (auto date = dateFromString(birthday.empty() ? std::string("1980-01-01") : birthday))
        datePicker->setDate(*date);
    datePicker->showWithAnimation(true);
}

void KXUpdateToOfficialUserViewController::didSelectDate(fnd::Date date) {
    birthday = timeDescription(date);
    tableView->reloadData();
}

void KXUpdateToOfficialUserViewController::didSelectCardtype(const KXCardType& type) {
    cardInfo = type;
    if (cardInfo.certifacateCode.value_or("") == "01") birthday.clear();
    tableView->reloadData();
}

void KXUpdateToOfficialUserViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    view()->endEditing(true);
}

void KXUpdateToOfficialUserViewController::textFieldDidBeginEditing(ui::TextField& field) {
    tableView->setContentOffsetAnimated({0, field.tag == 102 ? 200.0 : 50.0}, true);
}

void KXUpdateToOfficialUserViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (field.tag == 101) userName = field.text();
    if (field.tag == 102) idNum = field.text();
}

bool KXUpdateToOfficialUserViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void KXUpdateToOfficialUserViewController::agreeAction() {
    agreeTranscationBtn->setSelected(true);
    auto terms = KXCheckInsuranceViewController::create();
    terms->insuranceProvision = insuranceProvision;
    if (auto nav = navigationController()) nav->pushViewController(terms, true);
}

KXMembershipForm KXUpdateToOfficialUserViewController::form() const {
    KXMembershipForm f;
    f.userName = userName;
    f.idNum = idNum;
    f.birthday = birthday;
    f.cardInfo = cardInfo;
    f.sex = sex;
    f.insuranceTypeCode = insuranceTypeCode;
    f.insuranceTypeName = insuranceTypeName;
    return f;
}

void KXUpdateToOfficialUserViewController::agreeActivating() {
    view()->endEditing(true);
    if (isLoading) return;
    auto f = form();
    if (auto message = f.upgradeCheck()) {
        KXMemberAlert::show(*message);
        return;
    }
    send(true);
}

void KXUpdateToOfficialUserViewController::dontNeedInsurance() {
    view()->endEditing(true);
    if (isLoading) return;
    send(false);
}

void KXUpdateToOfficialUserViewController::send(bool insured) {
    isLoading = true;
    if (upgradeRequest) upgradeRequest->cancel();
    upgradeRequest = KXUserUpgradeRequest::create();
    std::string phone = userInfo ? userInfo->mobilePhone.value_or("") : std::string();
    form().fillUpgrade(*upgradeRequest, phone, insured);
    KXLoadHubView::show();
    auto weak = weakSelf<KXUpdateToOfficialUserViewController>();
    upgradeRequest->centrallyHandled = [weak](int64_t) {
        if (auto self = weak.lock()) self->isLoading = false;
    };
    upgradeRequest->sendReuqest(
        [weak, insured](const RequestResult& result, const std::optional<fnd::Error>& error) {
            KXLoadHubView::dismiss();
            auto self = weak.lock();
            if (!self) return;
            self->isLoading = false;
            auto reply = result.as<KXUserUpgradeResponse>();
            if (!insured && !(reply && reply->status == 200)) {
                KXMemberAlert::show(error ? error->domain : std::string());
                return;
            }
            self->updateWithUpgradeResponse(reply, error);
        });
}

void KXUpdateToOfficialUserViewController::updateWithUpgradeResponse(
    const std::shared_ptr<KXUserUpgradeResponse>& reply, const std::optional<fnd::Error>&) {
    if (!reply || reply->status != 200) {
        KXMemberAlert::show(reply ? reply->suggestMsg.value_or("") : std::string());
        return;
    }
    auto handOver = KXCashierHandOver::memberUpgrade(*reply);
    if (!handOver.handOver) {
        KXMemberAlert::show(handOver.message);
        return;
    }
    auto& h = *handOver.handOver;
    auto cashier = KXPaymentViewController::create();
    cashier->navbarTheme = navbarTheme;
    cashier->setAlipayOrder(h.alipayOrder);
    cashier->setAmountMoney(h.amountMoney);
    cashier->setOrderID(h.orderID);
    cashier->setOrderCode(h.orderCode);
    cashier->setType(h.type);
    if (auto nav = navigationController()) nav->pushViewController(cashier, true);
}
