/*
 * Collects the phone number, SMS code and invitation code for a card purchase and has the server
 * check them before the second screen opens. The three fields are told apart by tags 200, 201 and
 * 202; the text delegate copies them into mobilePhone, validateCode and inviteCode, from which the
 * rows are filled again. validateAction requests the SMS code, and startAction checks the fields,
 * sends them and, on status 200, hands all three values to the next screen.
 */
#include "account/membership/KXOnlineBuyCardFirstStepViewController.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include "HttpKit/Member/KXBuyCardFirstRequest.h"
#include "HttpKit/Member/KXSendCheckRequest.h"
#include "account/KXHomeLoginV2Cell.h"
#include "account/KXLoginV2CodeCell.h"
#include "account/KXLoginV2TextCell.h"
#include "account/LoginV2Widgets.h"
#include "account/MembershipForm.h"
#include "account/membership/KXOnlineBuyCarSecondStepViewController.h"
#include "account/membership/MemberAlert.h"
#include "account/membership/MembershipFormKit.h"
#include "core/StringValidation.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/widgets/UITextFieldEx.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

// The answer handlers use a bare this, so both requests are cancelled when the screen goes away.
KXOnlineBuyCardFirstStepViewController::~KXOnlineBuyCardFirstStepViewController() {
    if (sendCheckRequest) sendCheckRequest->cancel();
    if (buyCardFirstStepReq) buyCardFirstStepReq->cancel();
}

void KXOnlineBuyCardFirstStepViewController::loadView() {
    auto screen = MainScreen::bounds();
    // Header sizes are given for a 320-point width and scaled by s; at width 375 the header is
    // about 193 high instead of 165.
    double w = screen.width(), h = screen.height(), s = w / 320.0;
    auto v = ui::View::create(gfx::Rect{0, 0, w, h});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.94));
    setView(v);
    tableView = LoginV2Table(v->bounds());
    // The views belong to this screen, so their handlers hold it weakly; a strong reference would
    // keep both alive for good.
    auto weak = weakSelf<KXOnlineBuyCardFirstStepViewController>();

    auto header = MembershipFormKit::logoHeader(w, 165 * s, 118 * s, s);
    header->addSubview(MembershipFormKit::closeButton("buyCard.close", weak, [weak] {
        if (auto self = weak.lock()) self->dismissView();
    }));
    tableView->setTableHeaderView(header);

    // The footer fills what the header leaves, 283 points on a 320 by 568 screen. The minimum of
    // 74 is the bottom edge of the button (30 + 44), which keeps it inside the footer.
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
    // Done on each appearance, since the second step shows the bar and the user can come back from
    // it.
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
            // Added only when the cell is created; adding it on reuse would make one tap run
            // validateAction several times.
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
        // Filled from the stored value, so a reload shows what was last saved by
        // textFieldDidEndEditing.
        field->setText(mobilePhone);
        return cell;
    }
    if (ip.row == 1) {
        auto cell = std::dynamic_pointer_cast<KXLoginV2TextCell>(table.dequeueReusableCell("phoneCell"));
        if (!cell) cell = KXLoginV2TextCell::create("phoneCell");
        auto& field = cell->textField;
        field->delegate = weak;
        field->keyboardType = ui::KeyboardType::NumberPad;
        field->setPlaceholder("请输入验证码");
        field->tag = 201;
        field->setText(validateCode);
        return cell;
    }
    // The invitation row with its help button, which can fill a random code.
    auto cell = std::dynamic_pointer_cast<KXHomeLoginV2Cell>(table.dequeueReusableCell("KXHomeLoginV2Cell"));
    if (!cell) {
        cell = KXHomeLoginV2Cell::create("KXHomeLoginV2Cell");
        // Follows every change because the help button can fill in a code without the field being
        // edited, in which case no end of editing would save it.
        cell->textField->addAction(ui::ControlEvent::EditingChanged, [weak](ui::Control& c) {
            if (auto self = weak.lock()) self->listenToInviteCode(static_cast<ui::TextField&>(c));
        });
    }
    auto& field = cell->textField;
    field->delegate = weak;
    field->keyboardType = ui::KeyboardType::NumberPad;
    field->setPlaceholder("请输入邀请码");
    field->tag = 202;
    field->setText(inviteCode);
    return cell;
}

void KXOnlineBuyCardFirstStepViewController::listenToInviteCode(ui::TextField& field) { inviteCode = field.text(); }

void KXOnlineBuyCardFirstStepViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXOnlineBuyCardFirstStepViewController::textFieldDidBeginEditing(ui::TextField& field) {
    if (auto ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(true);
    // Only screens up to 568 points high scroll here, by 100 for the SMS code and 130 for the
    // invitation code. The phone row stays where it is.
    if (MainScreen::bounds().height() <= 568 && (field.tag == 201 || field.tag == 202))
        tableView->setContentOffsetAnimated({0, field.tag == 202 ? 130.0 : 100.0}, true);
}

void KXOnlineBuyCardFirstStepViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (auto ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(false);
    // The phone number and SMS code reach their members only here, so code that reads them has to
    // end editing first.
    if (field.tag == 200) mobilePhone = field.text();
    if (field.tag == 201) validateCode = field.text();
    if (field.tag == 202) inviteCode = field.text();
}

void KXOnlineBuyCardFirstStepViewController::updateLoginWithUserInfo(const std::shared_ptr<KXUserInfo>& userInfo) {
    // Without a record nothing changes: no flag, no notification, no dismissal.
    if (!userInfo) return;
    fnd::UserDefaults::standard().setBool(kIsLogin, true);
    // Flag and record are stored before the notification goes out, so its observers find the new
    // session in place.
    userInfo->saveData();
    fnd::NotificationCenter::defaultCenter().post(kLoginSuccNotification);
    if (auto nav = navigationController()) nav->dismissViewController(true);
}

void KXOnlineBuyCardFirstStepViewController::dismissView() {
    if (auto nav = navigationController()) nav->dismissViewController(true);
}

// The countdown belongs to the cell in row 0. If the table returns no such cell, nothing is
// started.
void KXOnlineBuyCardFirstStepViewController::startTimming() {
    if (auto cell =
            std::dynamic_pointer_cast<KXLoginV2CodeCell>(tableView->cellForRowAtIndexPath(ui::IndexPath::make(0, 0))))
        cell->startTiming();
}

void KXOnlineBuyCardFirstStepViewController::validateAction() {
    // Has to come before the check, because it makes the phone field save its text into
    // mobilePhone.
    view()->endEditing(true);
    if (isLoading) return;
    if (!checkPhoneNumberValid(mobilePhone)) {
        MemberAlert::show("请输入正确的手机号码");
        return;
    }
    MembershipFormKit::sendSmsCode(sendCheckRequest, mobilePhone, self(), [this] { startTimming(); });
}

void KXOnlineBuyCardFirstStepViewController::startAction() {
    // Saves the field being edited first; otherwise the checks and the request would use its older
    // text.
    view()->endEditing(true);
    if (isLoading) return;
    if (auto message = AccountFormChecks::purchasePhoneStep(mobilePhone, validateCode, inviteCode)) {
        MemberAlert::show(*message);
        return;
    }
    // One request object serves repeated attempts, with all three fields overwritten each time.
    if (!buyCardFirstStepReq) buyCardFirstStepReq = KXBuyCardFirstRequest::create();
    buyCardFirstStepReq->phone = mobilePhone;
    buyCardFirstStepReq->phone_code = validateCode;
    buyCardFirstStepReq->invitationCode = inviteCode;
    // No indicator for the code check; the form is busy until it ends, however it ends.
    sendBusy(
        buyCardFirstStepReq, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXBuyCardFirstStepResponse>();
            // Only a reply with status 200 opens the second step; the next screen gets the values
            // just accepted and does not ask for them again.
            if (reply && reply->status == 200) {
                auto next = KXOnlineBuyCarSecondStepViewController::create();
                next->cellphoneNum = mobilePhone;
                next->authCode = validateCode;
                next->inviteCode = inviteCode;
                if (auto nav = navigationController()) nav->pushViewController(next, true);
                return;
            }
            MemberAlert::show(error ? error->domain : std::string());
        },
        BusyOptions{.showLoading = false});
}
