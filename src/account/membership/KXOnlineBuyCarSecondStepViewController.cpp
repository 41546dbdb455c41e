#include "account/membership/KXOnlineBuyCarSecondStepViewController.h"

#include "HttpKit/Member/KXBuyCardRequests.h"
#include "account/KXCashierHandOver.h"
#include "account/KXMembershipForm.h"
#include "account/membership/KXMemberAlert.h"
#include "account/membership/KXMemberInputCell.h"
#include "account/membership/KXMemberRadioCell.h"
#include "account/membership/KXMemberSelectCell.h"
#include "core/DVDateFormatrer.h"
#include "insurance/KXGetPolicyListRequest.h"
#include "payment/KXPaymentViewController.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "shell/KXScreen.h"
#include "shell/loading/KXLoadHubView.h"

namespace {
const gfx::Color kBuyCardGrey{0.53, 0.52, 0.52, 1};

std::shared_ptr<ui::Button> buyCardFooterButton(const char* title, const char* image, double x, double y, double s) {
    auto b = ui::Button::create(gfx::Rect{x, y, 260 * s, 30 * s});
    b->setTitleForState(std::string(title), ui::ControlStateBit::Normal);
    b->setBackgroundImageForState(gfx::imageNamed(image).stretchable(5, 10), ui::ControlStateBit::Normal);
    return b;
}
}  // namespace

KXOnlineBuyCarSecondStepViewController::~KXOnlineBuyCarSecondStepViewController() {
    if (isLoading) KXLoadHubView::dismiss();
    if (datePicker) datePicker->dismissWithAnimation(true);
    if (pickerView) pickerView->dismissWithAnimation(false);
    if (buyCardReq) buyCardReq->cancel();
    if (getPolicyTypeRequest) getPolicyTypeRequest->cancel();
}

void KXOnlineBuyCarSecondStepViewController::loadView() {
    auto screen = KXScreen::bounds();
    double w = screen.width(), s = w / 320.0;
    auto v = ui::View::create(gfx::Rect{0, 0, w, screen.height() - 64});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->rowHeight = 55 * s;
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    auto header = ui::Label::create(gfx::Rect{0, 0, w, 30 * s});
    header->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    header->setText("   会员升级将赠送您一年的保险");
    header->setFont(gfx::Font::system(13 * s));
    header->setTextColor(kBuyCardGrey);
    tableView->setTableHeaderView(header);

    auto weak = weakSelf<KXOnlineBuyCarSecondStepViewController>();
    auto target = std::weak_ptr<void>(weak.lock());
    auto footer = ui::View::create(gfx::Rect{0, 0, w, 200 * s});
    footer->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    agreeTranscationBtn = ui::Button::create(gfx::Rect{5, 0, 140 * s, 30});
    agreeTranscationBtn->setTitleForState(std::string("我已同意保险条款"), ui::ControlStateBit::Normal);
    agreeTranscationBtn->setImageForState(gfx::imageNamed("infoofmine_checkBox2"), ui::ControlStateBit::Normal);
    agreeTranscationBtn->setFont(gfx::Font::system(13 * s));
    agreeTranscationBtn->setTitleColorForState(kBuyCardGrey, ui::ControlStateBit::Normal);
    agreeTranscationBtn->titleEdgeInsets = gfx::EdgeInsets{0, 10, 0, 0};
    agreeTranscationBtn->setSelected(true);
    agreeTranscationBtn->setEnabled(false);
    agreeTranscationBtn->addTarget(target, [weak](ui::Control&) { if (auto self = weak.lock()) self->agreeAction(); },
                                   ui::ControlEvent::TouchUpInside);
    footer->addSubview(agreeTranscationBtn);
    agreeActivationBtn = buyCardFooterButton("同意购买", "myinfo_saveBtn", 30 * s, 30 + 8 * s, s);
    agreeActivationBtn->addTarget(target,
                                  [weak](ui::Control&) { if (auto self = weak.lock()) self->agreeActivating(); },
                                  ui::ControlEvent::TouchUpInside);
    footer->addSubview(agreeActivationBtn);
    noInsuranceBtn = buyCardFooterButton("我不需要保险", "myinfo_disable", 30 * s,
                                         agreeActivationBtn->frame().maxY() + 8 * s, s);
    noInsuranceBtn->setTitleColorForState(kBuyCardGrey, ui::ControlStateBit::Normal);
    noInsuranceBtn->addTarget(target,
                              [weak](ui::Control&) { if (auto self = weak.lock()) self->dontNeedInsurance(); },
                              ui::ControlEvent::TouchUpInside);
    footer->addSubview(noInsuranceBtn);
    auto know1 = ui::Label::create(gfx::Rect{10 * s, noInsuranceBtn->frame().maxY() + 15 * s, 300 * s, 10 * s});
    know1->setText("用户须知:");
    know1->setFont(gfx::Font::system(13 * s));
    know1->setTextColor(gfx::Color::whiteLevel(0.4));
    footer->addSubview(know1);
    auto know2 = ui::Label::create(gfx::Rect{10 * s, know1->frame().maxY() - 7, 300 * s, 60 * s});
    know2->setNumberOfLines(2);
    know2->setFont(gfx::Font::system(13 * s));
    know2->setTextColor(gfx::Color::whiteLevel(0.4));
    know2->setText("亲爱的锦葵坊小伙伴，【我不需要保险】后不能得到我们锦葵坊送出的210万保险的大礼包哦。");
    footer->addSubview(know2);
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    v->addSubview(tableView);

    auto tap = ui::TapGestureRecognizer::create();
    tap->cancelsTouchesInView = false;
    tap->addAction([weak](ui::GestureRecognizer&) { if (auto self = weak.lock()) self->view()->endEditing(true); });
    v->addGestureRecognizer(tap);
}

void KXOnlineBuyCarSecondStepViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("个人信息");
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
    pickerView = GWPickerView::create();
    pickerView->delegate = weakSelf<KXOnlineBuyCarSecondStepViewController>();
}

std::shared_ptr<ui::TableViewCell> KXOnlineBuyCarSecondStepViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& ip) {
    auto weak = weakSelf<KXOnlineBuyCarSecondStepViewController>();
    int rows = numberOfRowsInSection(table, 0);
    std::shared_ptr<KXBaseLineCell> out;
    if (ip.row == 0 || ip.row == 1 || ip.row == 4) {
        auto cell = std::dynamic_pointer_cast<KXMemberInputCell>(table.dequeueReusableCell("input"));
        if (!cell) cell = KXMemberInputCell::create("input");
        auto& field = cell->textField();
        field->delegate = weak;
        field->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
        const char* titles[] = {"保险类型", "真实姓名", "", "", "证件号码"};
        const char* placeholders[] = {"请选择保险类型", "请输入真实姓名", "", "", "请输入证件号码"};
        cell->textLabel()->setText(titles[ip.row]);
        field->setPlaceholder(placeholders[ip.row]);
        field->setEnabled(ip.row != 0);
        field->tag = ip.row == 0 ? 0 : ip.row == 1 ? 101 : 102;
        field->setText(ip.row == 0 ? insuranceTypeName : ip.row == 1 ? userName : idNum);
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
        cell->textLabel()->setText(ip.row == 3 ? "证件类型" : "出生日期");
        cell->detailTextLabel()->setText(ip.row == 3 ? cardInfo.certifacateName.value_or("") : birthday);
        out = cell;
    }
    out->setSeparatorLeftInset(ip.row + 1 == rows ? 0 : 15);
    return out;
}

void KXOnlineBuyCarSecondStepViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    view()->endEditing(true);
    if (ip.row == 0) {
        KXLoadHubView::show();
        if (!getPolicyTypeRequest) getPolicyTypeRequest = KXGetPolicyListRequest::create();
        getPolicyTypeRequest->cancel();
        getPolicyTypeRequest->setType("3");
        getPolicyTypeRequest->centrallyHandled = [](int64_t) {};
        auto weak = weakSelf<KXOnlineBuyCarSecondStepViewController>();
        getPolicyTypeRequest->sendReuqest([weak, ip](const RequestResult& result, const std::optional<fnd::Error>&) {
            KXLoadHubView::dismiss();
            auto self = weak.lock();
            if (!self) return;
            auto reply = result.as<KXGetPolicyListResponse>();
            self->pickerView->setInsuranceList(reply ? reply->dataList : std::vector<KXPolicyType>());
            self->pickerView->showWithAnimation(true);
            self->pickerView->setIndexPath(ip);
        });
    } else if (ip.row == 3) {
        auto list = KXCardTypeListViewController::create();
        list->navbarTheme = navbarTheme;
        list->setTitle("选择证件类型");
        list->delegate = weakSelf<KXOnlineBuyCarSecondStepViewController>();
        list->type = 2;
        list->selectedCard = cardInfo;
        if (auto nav = navigationController()) nav->pushViewController(list, true);
    } else if (ip.row == 5) {
        updatebirthday();
    }
}

void KXOnlineBuyCarSecondStepViewController::selectCompleteForIndexPath(GWPickerView& sheet,
                                                                       const std::optional<ui::IndexPath>& ip) {
    if (!ip || ip->row != 0 || !tableView->cellForRowAtIndexPath(*ip)) return;
    insuranceTypeName = sheet.pickResult.value_or("");
    insuranceTypeCode = sheet.pickInsuranceCode.value_or("");
    insuranceProvision = sheet.pickinsuranceProvision.value_or("");
    agreeTranscationBtn->setEnabled(!insuranceTypeName.empty());
    tableView->reloadData();
}

void KXOnlineBuyCarSecondStepViewController::updatebirthday() {
    if (!datePicker) {
        datePicker = KXDatePickerView::create();
        datePicker->setTitle(std::string("选择出生日期"));
        datePicker->delegate = weakSelf<KXOnlineBuyCarSecondStepViewController>();
    }
    if (auto date = dateFromString(birthday.empty() ? std::string("1980-01-01") : birthday))
        datePicker->setDate(*date);
    datePicker->showWithAnimation(true);
}

void KXOnlineBuyCarSecondStepViewController::didSelectDate(fnd::Date date) {
    birthday = timeDescription(date);
    tableView->reloadData();
}

void KXOnlineBuyCarSecondStepViewController::didSelectCardtype(const KXCardType& type) {
    cardInfo = type;
    tableView->reloadData();
}

void KXOnlineBuyCarSecondStepViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    view()->endEditing(true);
}

void KXOnlineBuyCarSecondStepViewController::textFieldDidBeginEditing(ui::TextField& field) {
    tableView->setContentOffsetAnimated({0, field.tag == 102 ? 200.0 : 50.0}, true);
}

void KXOnlineBuyCarSecondStepViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (field.tag == 101) userName = field.text();
    if (field.tag == 102) idNum = field.text();
}

bool KXOnlineBuyCarSecondStepViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void KXOnlineBuyCarSecondStepViewController::agreeAction() {
    agreeTranscationBtn->setSelected(true);
    agreeInsurance = true;
    auto terms = KXCheckInsuranceViewController::create();
    terms->insuranceProvision = insuranceProvision;
    if (auto nav = navigationController()) nav->pushViewController(terms, true);
}

void KXOnlineBuyCarSecondStepViewController::checkProtocol() {
    auto terms = KXCheckInsuranceViewController::create();
    terms->delegate = weakSelf<KXOnlineBuyCarSecondStepViewController>();
    terms->isAgree = agreeInsurance;
    if (auto nav = navigationController()) nav->pushViewController(terms, true);
}

void KXOnlineBuyCarSecondStepViewController::didAgreeInsurance() {
    agreeInsurance = true;
    if (agreeTranscationBtn) agreeTranscationBtn->setSelected(true);
}

KXMembershipForm KXOnlineBuyCarSecondStepViewController::form() const {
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

void KXOnlineBuyCarSecondStepViewController::agreeActivating() {
    view()->endEditing(true);
    auto f = form();
    if (isLoading) return;
    if (auto message = f.cardPurchaseCheck()) {
        KXMemberAlert::show(*message);
        return;
    }
    send(true);
}

void KXOnlineBuyCarSecondStepViewController::dontNeedInsurance() {
    view()->endEditing(true);
    if (isLoading) return;
    send(false);
}

void KXOnlineBuyCarSecondStepViewController::send(bool insured) {
    isLoading = true;
    if (buyCardReq) buyCardReq->cancel();
    buyCardReq = KXOnlineBuycardReq::create();
    form().fillCardPurchase(*buyCardReq, cellphoneNum, inviteCode, insured);
    KXLoadHubView::show();
    auto weak = weakSelf<KXOnlineBuyCarSecondStepViewController>();
    buyCardReq->centrallyHandled = [weak](int64_t) {
        if (auto self = weak.lock()) self->isLoading = false;
    };
    buyCardReq->sendReuqest([weak, insured](const RequestResult& result, const std::optional<fnd::Error>& error) {
        KXLoadHubView::dismiss();
        auto self = weak.lock();
        if (!self) return;
        self->isLoading = false;
        auto reply = result.as<KXOnlineBuyCardResp>();
        if (!insured && error) {
            KXMemberAlert::show(error->domain);
            return;
        }
        self->updateBuyCardResult(reply, error);
    });
}

void KXOnlineBuyCarSecondStepViewController::updateBuyCardResult(const std::shared_ptr<KXOnlineBuyCardResp>& reply,
                                                                const std::optional<fnd::Error>& error) {
    isLoading = false;
    if (error) {
        KXMemberAlert::show(error->domain);
        return;
    }
    if (!reply) {
        KXMemberAlert::show(kPurchaseFailedMessage);
        return;
    }
    auto handOver = KXCashierHandOver::cardPurchase(*reply);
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
