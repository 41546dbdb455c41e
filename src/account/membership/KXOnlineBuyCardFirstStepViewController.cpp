#include "account/membership/KXOnlineBuyCardFirstStepViewController.h"

#include "HttpKit/Member/KXBuyCardRequests.h"
#include "account/KXLoginV2CodeCell.h"
#include "account/KXLoginV2TextCell.h"
#include "account/LoginV2Widgets.h"
#include "account/MembershipForm.h"
#include "account/membership/KXOnlineBuyCarSecondStepViewController.h"
#include "account/membership/MemberAlert.h"
#include "account/membership/MembershipFormKit.h"
#include "core/StringValidation.h"
#include "kit/MainScreen.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/widgets/UITextFieldEx.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

KXOnlineBuyCardFirstStepViewController::~KXOnlineBuyCardFirstStepViewController() {
    if (sendCheckRequest) sendCheckRequest->cancel();
    if (buyCardFirstStepReq) buyCardFirstStepReq->cancel();
    if (sending_) KXLoadHubView::dismiss();
}

void KXOnlineBuyCardFirstStepViewController::loadView() {
    auto screen = MainScreen::bounds();
    double w = screen.width(), h = screen.height(), s = w / 320.0;
    auto v = ui::View::create(gfx::Rect{0, 0, w, h});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.94));
    setView(v);
    tableView = LoginV2Table(v->bounds());
    auto weak = weakSelf<KXOnlineBuyCardFirstStepViewController>();

    auto header = MembershipFormKit::logoHeader(w, 165 * s, 118 * s, s);
    header->addSubview(MembershipFormKit::closeButton("buyCard.close", weak, [weak] {
        if (auto self = weak.lock()) self->dismissView();
    }));
    tableView->setTableHeaderView(header);

    auto footer = ui::View::create(gfx::Rect{0, 0, w, std::max(74.0, h - 120 - 165 * s)});
    footer->addSubview(MembershipFormKit::nextButton({24, 30, w - 48, 44}, weak, [weak] {
        if (auto self = weak.lock()) self->startAction();
    }));
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    v->addSubview(tableView);
}

void KXOnlineBuyCardFirstStepViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
}

std::shared_ptr<ui::TableViewCell> KXOnlineBuyCardFirstStepViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& ip) {
    auto weak = weakSelf<KXOnlineBuyCardFirstStepViewController>();
    if (ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KXLoginV2CodeCell>(table.dequeueReusableCell("codeCell"));
        if (!cell) {
            cell = KXLoginV2CodeCell::create("codeCell");
            cell->codeBtn->setTitleForState(std::string("验证"), ui::ControlStateBit::Normal);
            cell->codeBtn->addTarget(
                std::weak_ptr<void>(weak.lock()),
                [weak](ui::Control&) {
                    if (auto self = weak.lock()) self->validateAction();
                },
                ui::ControlEvent::TouchUpInside);
        }
        auto& field = cell->textField;
        field->delegate = weak;
        field->setPlaceholder("请输入手机号码");
        field->keyboardType = ui::KeyboardType::NumberPad;
        field->tag = 200;
        field->setText(mobilePhone);
        return cell;
    }
    // The invitation row is a plain text row until the sign-in family's invitation row lands.
    const char* id = ip.row == 1 ? "phoneCell" : "KXHomeLoginV2Cell";
    auto cell = std::dynamic_pointer_cast<KXLoginV2TextCell>(table.dequeueReusableCell(id));
    if (!cell) cell = KXLoginV2TextCell::create(id);
    auto& field = cell->textField;
    field->delegate = weak;
    field->keyboardType = ui::KeyboardType::NumberPad;
    if (ip.row == 1) {
        field->setPlaceholder("请输入验证码");
        field->tag = 201;
        field->setText(validateCode);
    } else {
        field->setPlaceholder("请输入邀请码");
        field->tag = 202;
        field->setText(inviteCode);
        if (!field->hasActions(ui::ControlEvent::EditingChanged))
            field->addAction(ui::ControlEvent::EditingChanged, [weak](ui::Control& c) {
                if (auto self = weak.lock()) self->inviteCode = static_cast<ui::TextField&>(c).text();
            });
    }
    return cell;
}

void KXOnlineBuyCardFirstStepViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXOnlineBuyCardFirstStepViewController::textFieldDidBeginEditing(ui::TextField& field) {
    if (auto ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(true);
    if (MainScreen::bounds().height() <= 568 && (field.tag == 201 || field.tag == 202))
        tableView->setContentOffsetAnimated({0, field.tag == 202 ? 130.0 : 100.0}, true);
}

void KXOnlineBuyCardFirstStepViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (auto ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(false);
    if (field.tag == 200) mobilePhone = field.text();
    if (field.tag == 201) validateCode = field.text();
    if (field.tag == 202) inviteCode = field.text();
}

void KXOnlineBuyCardFirstStepViewController::dismissView() {
    if (auto nav = navigationController()) nav->dismissViewController(true);
}

void KXOnlineBuyCardFirstStepViewController::startTimming() {
    if (auto cell =
            std::dynamic_pointer_cast<KXLoginV2CodeCell>(tableView->cellForRowAtIndexPath(ui::IndexPath::make(0, 0))))
        cell->startTiming();
}

void KXOnlineBuyCardFirstStepViewController::validateAction() {
    view()->endEditing(true);
    if (isLoading) return;
    if (!checkPhoneNumberValid(mobilePhone)) {
        MemberAlert::show("请输入正确的手机号码");
        return;
    }
    auto weak = weakSelf<KXOnlineBuyCardFirstStepViewController>();
    MembershipFormKit::sendSmsCode(
        sendCheckRequest, mobilePhone, false, weak,
        [weak](bool sending) {
            if (auto self = weak.lock()) self->sending_ = sending;
        },
        [weak] {
            if (auto self = weak.lock()) self->startTimming();
        });
}

void KXOnlineBuyCardFirstStepViewController::startAction() {
    view()->endEditing(true);
    if (isLoading) return;
    if (auto message = AccountFormChecks::purchasePhoneStep(mobilePhone, validateCode, inviteCode)) {
        MemberAlert::show(*message);
        return;
    }
    if (!buyCardFirstStepReq) buyCardFirstStepReq = KXBuyCardFirstRequest::create();
    buyCardFirstStepReq->phone = mobilePhone;
    buyCardFirstStepReq->phone_code = validateCode;
    buyCardFirstStepReq->invitationCode = inviteCode;
    isLoading = true;
    auto weak = weakSelf<KXOnlineBuyCardFirstStepViewController>();
    buyCardFirstStepReq->endedSilently = [weak](SilentEnd, int64_t) {
        if (auto self = weak.lock()) self->isLoading = false;
    };
    buyCardFirstStepReq->sendReuqest([weak](const RequestResult& result, const std::optional<fnd::Error>& error) {
        auto self = weak.lock();
        if (!self) return;
        self->isLoading = false;
        auto reply = result.as<KXBuyCardFirstStepResponse>();
        if (reply && reply->status == 200) {
            auto next = KXOnlineBuyCarSecondStepViewController::create();
            next->cellphoneNum = self->mobilePhone;
            next->authCode = self->validateCode;
            next->inviteCode = self->inviteCode;
            if (auto nav = self->navigationController()) nav->pushViewController(next, true);
            return;
        }
        MemberAlert::show(error ? error->domain : std::string());
    });
}
