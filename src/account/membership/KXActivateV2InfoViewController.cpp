#include "account/membership/KXActivateV2InfoViewController.h"

#include "HttpKit/Member/KXCardActiveRequests.h"
#include "account/KXMembershipForm.h"
#include "account/KXSessionExit.h"
#include "account/KXSessionStart.h"
#include "account/membership/KXMemberAlert.h"
#include "account/membership/KXMemberInputCell.h"
#include "account/membership/KXMemberRadioCell.h"
#include "account/membership/KXMemberSelectCell.h"
#include "core/DVDateFormatrer.h"
#include "insurance/KXCheckInsuranceViewController.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "shell/KXScreen.h"
#include "shell/loading/KXLoadHubView.h"

namespace {
const gfx::Color kActivateGrey = gfx::Color{0.53, 0.52, 0.52, 1};
}

KXActivateV2InfoViewController::KXActivateV2InfoViewController() = default;

KXActivateV2InfoViewController::~KXActivateV2InfoViewController() {
    if (isLoading) KXLoadHubView::dismiss();
    if (datePicker) datePicker->dismissWithAnimation(true);
    if (fourRequest) fourRequest->cancel();
}

void KXActivateV2InfoViewController::loadView() {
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
    header->setTextColor(kActivateGrey);
    tableView->setTableHeaderView(header);

    auto footer = ui::View::create(gfx::Rect{0, 0, w, 200 * s});
    footer->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    auto weak = weakSelf<KXActivateV2InfoViewController>();
    auto target = std::weak_ptr<void>(weak.lock());

    agreeTranscationBtn = ui::Button::create();
    agreeTranscationBtn->setTitleForState(std::string("我已同意保险条款"), ui::ControlStateBit::Normal);
    agreeTranscationBtn->setImageForState(gfx::imageNamed("infoofmine_checkBox2"), ui::ControlStateBit::Normal);
    agreeTranscationBtn->setFont(gfx::Font::system(13 * s));
    agreeTranscationBtn->setTitleColorForState(kActivateGrey, ui::ControlStateBit::Normal);
    agreeTranscationBtn->titleEdgeInsets = gfx::EdgeInsets{0, 10, 0, 0};
    agreeTranscationBtn->setSelected(true);
    agreeTranscationBtn->addTarget(target, [weak](ui::Control&) { if (auto self = weak.lock()) self->agreeAction(); },
                                   ui::ControlEvent::TouchUpInside);
    footer->addSubview(agreeTranscationBtn);

    agreeActivationBtn = ui::Button::create();
    agreeActivationBtn->setTitleForState(std::string("同意激活"), ui::ControlStateBit::Normal);
    agreeActivationBtn->setBackgroundImageForState(gfx::imageNamed("myinfo_saveBtn").stretchable(5, 10),
                                                   ui::ControlStateBit::Normal);
    agreeActivationBtn->addTarget(target,
                                  [weak](ui::Control&) { if (auto self = weak.lock()) self->agreeActivating(); },
                                  ui::ControlEvent::TouchUpInside);
    footer->addSubview(agreeActivationBtn);

    noInsuranceBtn = ui::Button::create();
    noInsuranceBtn->setTitleForState(std::string("我不需要保险"), ui::ControlStateBit::Normal);
    noInsuranceBtn->setTitleColorForState(kActivateGrey, ui::ControlStateBit::Normal);
    noInsuranceBtn->setBackgroundImageForState(gfx::imageNamed("myinfo_disable").stretchable(5, 10),
                                               ui::ControlStateBit::Normal);
    noInsuranceBtn->addTarget(target,
                              [weak](ui::Control&) { if (auto self = weak.lock()) self->dontNeedInsurance(); },
                              ui::ControlEvent::TouchUpInside);
    footer->addSubview(noInsuranceBtn);

    userNeedToKnow1 = ui::Label::create();
    userNeedToKnow1->setText("用户须知:");
    userNeedToKnow1->setFont(gfx::Font::system(13 * s));
    userNeedToKnow1->setTextColor(gfx::Color::whiteLevel(0.4));
    footer->addSubview(userNeedToKnow1);

    userNeedToKnow2 = ui::Label::create();
    userNeedToKnow2->setNumberOfLines(2);
    userNeedToKnow2->setFont(gfx::Font::system(13 * s));
    userNeedToKnow2->setTextColor(gfx::Color::whiteLevel(0.4));
    userNeedToKnow2->setText("亲爱的锦葵坊小伙伴，【我不需要保险】后不能得到我们锦葵坊送出的210万保险的大礼包哦。");
    footer->addSubview(userNeedToKnow2);
    tableView->setTableFooterView(footer);
    reLayoutFooter();

    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    v->addSubview(tableView);

    auto tap = ui::TapGestureRecognizer::create();
    tap->cancelsTouchesInView = false;
    tap->addAction([weak](ui::GestureRecognizer&) { if (auto self = weak.lock()) self->view()->endEditing(true); });
    v->addGestureRecognizer(tap);
}

void KXActivateV2InfoViewController::reLayoutFooter() {
    double s = KXScreen::factor();
    agreeTranscationBtn->setFrame({5, 0, 140 * s, 30});
    agreeActivationBtn->setFrame({30 * s, 30 + 8 * s, 260 * s, 30 * s});
    noInsuranceBtn->setFrame({30 * s, agreeActivationBtn->frame().maxY() + 8 * s, 260 * s, 30 * s});
    userNeedToKnow1->setFrame({10 * s, noInsuranceBtn->frame().maxY() + 15 * s, 300 * s, 10 * s});
    userNeedToKnow2->setFrame({10 * s, userNeedToKnow1->frame().maxY() - 7, 300 * s, 60 * s});
}

void KXActivateV2InfoViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("激活会员卡");
}

void KXActivateV2InfoViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
}

int KXActivateV2InfoViewController::numberOfRowsInSection(ui::TableView&, int) {
    return cardInfo.isResidentIdCard() ? 5 : 6;
}

std::shared_ptr<ui::TableViewCell> KXActivateV2InfoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& ip) {
    auto weak = weakSelf<KXActivateV2InfoViewController>();
    int rows = numberOfRowsInSection(table, 0);
    std::shared_ptr<KXBaseLineCell> out;
    switch (ip.row) {
        case 0:
        case 1:
        case 4: {
            auto cell = std::dynamic_pointer_cast<KXMemberInputCell>(table.dequeueReusableCell("input"));
            if (!cell) cell = KXMemberInputCell::create("input");
            auto& field = cell->textField();
            field->delegate = weak;
            field->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
            if (ip.row == 0) {
                cell->textLabel()->setText(activeInfo ? activeInfo->insuranceTypeName.value_or("") : "");
                field->setEnabled(false);
                field->tag = 0;
                field->setPlaceholder("");
                field->setText("");
            } else if (ip.row == 1) {
                cell->textLabel()->setText("真实姓名");
                field->setEnabled(true);
                field->tag = 101;
                field->keyboardType = ui::KeyboardType::Default;
                field->setPlaceholder("请输入真实姓名");
                field->setText(userName);
            } else {
                cell->textLabel()->setText("证件号码");
                field->setEnabled(true);
                field->tag = 102;
                field->keyboardType = ui::KeyboardType::ASCIICapable;
                field->setPlaceholder("请输入证件号码");
                field->setText(idNum);
            }
            out = cell;
            break;
        }
        case 2: {
            auto cell = std::dynamic_pointer_cast<KXMemberRadioCell>(table.dequeueReusableCell("radio"));
            if (!cell) cell = KXMemberRadioCell::create("radio");
            cell->textLabel()->setText("性别");
            cell->setSex(sex);
            cell->onChoice = [weak](int value) { if (auto self = weak.lock()) self->sex = value; };
            out = cell;
            break;
        }
        default: {
            auto cell = std::dynamic_pointer_cast<KXMemberSelectCell>(table.dequeueReusableCell("select"));
            if (!cell) cell = KXMemberSelectCell::create("select");
            if (ip.row == 3) {
                cell->textLabel()->setText("证件类型");
                cell->detailTextLabel()->setText(cardInfo.certifacateName.value_or(""));
            } else {
                cell->textLabel()->setText("出生日期");
                cell->detailTextLabel()->setText(birthday);
            }
            out = cell;
            break;
        }
    }
    out->setSeparatorLeftInset(ip.row + 1 == rows ? 0 : 15);
    return out;
}

void KXActivateV2InfoViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    view()->endEditing(true);
    if (ip.row == 3) {
        auto list = KXCardTypeListViewController::create();
        list->navbarTheme = navbarTheme;
        list->setTitle("选择证件类型");
        list->delegate = weakSelf<KXActivateV2InfoViewController>();
        list->type = 2;
        list->selectedCard = cardInfo;
        if (auto nav = navigationController()) nav->pushViewController(list, true);
    } else if (ip.row == 5) {
        updatebirthday();
    }
}

void KXActivateV2InfoViewController::updatebirthday() {
    if (!datePicker) {
        datePicker = KXDatePickerView::create();
        datePicker->setTitle(std::string("选择出生日期"));
        datePicker->delegate = weakSelf<KXActivateV2InfoViewController>();
    }
    auto date = dateFromString(birthday.empty() ? std::string("1980-01-01") : birthday);
    if (date) datePicker->setDate(*date);
    datePicker->showWithAnimation(true);
}

void KXActivateV2InfoViewController::didSelectDate(fnd::Date date) {
    birthday = timeDescription(date);
    tableView->reloadData();
}

void KXActivateV2InfoViewController::didSelectCardtype(const KXCardType& type) {
    cardInfo = type;
    tableView->reloadData();
    reLayoutFooter();
}

void KXActivateV2InfoViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXActivateV2InfoViewController::textFieldDidBeginEditing(ui::TextField& field) {
    if (field.tag == 101) tableView->setContentOffsetAnimated({0, 50}, true);
}

void KXActivateV2InfoViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (field.tag == 101) userName = field.text();
    if (field.tag == 102) idNum = field.text();
}

bool KXActivateV2InfoViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void KXActivateV2InfoViewController::agreeAction() {
    agreeTranscationBtn->setSelected(true);
    agreeInsurance = true;
    auto terms = KXCheckInsuranceViewController::create();
    if (activeInfo) terms->insuranceProvision = activeInfo->insuranceProvision.value_or("");
    if (auto nav = navigationController()) nav->pushViewController(terms, true);
}

KXMembershipForm KXActivateV2InfoViewController::form() const {
    KXMembershipForm f;
    f.userName = userName;
    f.idNum = idNum;
    f.birthday = birthday;
    f.cardInfo = cardInfo;
    f.sex = sex;
    return f;
}

void KXActivateV2InfoViewController::agreeActivating() {
    view()->endEditing(true);
    if (isLoading) return;
    if (agreeInsurance)
        if (auto message = form().activationCheck()) {
            KXMemberAlert::show(*message);
            return;
        }
    submit(true);
}

void KXActivateV2InfoViewController::dontNeedInsurance() {
    view()->endEditing(true);
    if (isLoading) return;
    submit(false);
}

void KXActivateV2InfoViewController::submit(bool insured) {
    if (fourRequest) fourRequest->cancel();
    fourRequest = KXCardActiveFourFiveRequest::create();
    form().fillActivation(*fourRequest, activeInfo.value_or(KXActivateInfo{}), insured);
    KXLoadHubView::show();
    isLoading = true;
    auto weak = weakSelf<KXActivateV2InfoViewController>();
    fourRequest->centrallyHandled = [weak](int64_t) {
        if (auto self = weak.lock()) self->isLoading = false;
    };
    fourRequest->sendReuqest([weak](const RequestResult& result, const std::optional<fnd::Error>& error) {
        KXLoadHubView::dismiss();
        if (auto self = weak.lock()) self->updateBuyCardResult(result.as<KXCardActiveFourFiveResponse>(), error);
    });
}

void KXActivateV2InfoViewController::updateBuyCardResult(const std::shared_ptr<KXCardActiveFourFiveResponse>& reply,
                                                         const std::optional<fnd::Error>& error) {
    isLoading = false;
    if (error) {
        KXMemberAlert::show(error->domain);
        return;
    }
    // Success is shown only once a member record was stored.
    auto outcome = KXSessionStart::start(reply ? reply->userinfo : nullptr, true, KXSessionStart::kActivationGiftAmount);
    if (outcome.exit != KXSessionStart::Exit::GiftPage) {
        KXMemberAlert::show(kActivationFailedMessage);
        return;
    }
    ui::Hud::showToast("会员卡激活成功", 2.0);
    KXSessionExit::leave(outcome, navigationController());
}
