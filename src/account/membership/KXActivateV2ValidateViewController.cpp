/*
 * Confirms a phone number for the card chosen on the previous screen, in two requests that both
 * carry the card number from activateInfo. validateAction sends the phone number, and status 200
 * starts the countdown that locks the phone row. nextAction sends the typed code, and status 200
 * pushes the personal data screen with the same activateInfo. Text reaches mobilePhone and
 * validateCode when a field ends editing, which is why both actions end editing before they check
 * anything. One isLoading flag covers both requests, so they do not overlap.
 */
#include "account/membership/KXActivateV2ValidateViewController.h"

#include "HttpKit/Member/KXCardActiveThreeRequest.h"
#include "HttpKit/Member/KXCardActiveTwoRequest.h"
#include "account/CodeCountdown.h"
#include "account/KXLoginV2CodeCell.h"
#include "account/KXLoginV2TextCell.h"
#include "account/LoginV2Widgets.h"
#include "account/membership/KXActivateV2InfoViewController.h"
#include "account/membership/MemberAlert.h"
#include "account/membership/MembershipFormKit.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/widgets/UITextFieldEx.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

// The countdown and both requests can outlast the screen's last use. The request callbacks hold a
// plain this, so they are cancelled here, while the countdown's own callback holds a weak pointer.
KXActivateV2ValidateViewController::~KXActivateV2ValidateViewController() {
    if (countdown) countdown->stop();
    if (twoRequest) twoRequest->cancel();
    if (threeRequest) threeRequest->cancel();
}

// Gives nothing both when there is no card record and when the record has no number; callers pass
// the result on unchanged.
std::optional<std::string> KXActivateV2ValidateViewController::cardNumber() const {
    return activateInfo ? activateInfo->memberCardNumber : std::nullopt;
}

void KXActivateV2ValidateViewController::loadView() {
    auto screen = MainScreen::bounds();
    // Sizes are drawn for a screen 320 wide and scaled by s: at width 640 s is 2, so the 80 and 30
    // given to the header become 160 and 60.
    double w = screen.width(), h = screen.height(), s = w / 320.0;
    auto v = ui::View::create(gfx::Rect{0, 0, w, h - 64});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    setView(v);

    tableView = LoginV2Table(v->bounds());
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView->setTableHeaderView(MembershipFormKit::logoHeader(w, 80 * s, 30 * s, s));

    auto footer = ui::View::create(gfx::Rect{0, 0, w, 65});
    // The button ends up inside the table that this controller owns, so its action holds a weak
    // pointer; a strong one would form a cycle and keep the screen alive.
    auto weak = weakSelf<KXActivateV2ValidateViewController>();
    footer->addSubview(MembershipFormKit::nextButton({24, 15, w - 48, 44}, weak, [weak] {
        if (auto self = weak.lock()) self->nextAction();
    }));
    tableView->setTableFooterView(footer);

    tableView->setDataSource(weakSelf<KXActivateV2ValidateViewController>());
    tableView->setDelegate(weakSelf<KXActivateV2ValidateViewController>());
    v->addSubview(tableView);
}

void KXActivateV2ValidateViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("验证手机号码");
}

void KXActivateV2ValidateViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // The first screen hid the bar.
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
}

std::shared_ptr<ui::TableViewCell> KXActivateV2ValidateViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                             const ui::IndexPath& ip) {
    if (ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KXLoginV2CodeCell>(table.dequeueReusableCell("codeCell"));
        // The title and the tap handler are set only on a new cell. A reused cell already has
        // them, and adding the target again would make one tap call validateAction twice.
        if (!cell) {
            cell = KXLoginV2CodeCell::create("codeCell");
            cell->codeBtn->setTitleForState(std::string("验证"), ui::ControlStateBit::Normal);
            cell->codeBtn->addTarget(
                weakSelf<KXActivateV2ValidateViewController>(),
                [weak = weakSelf<KXActivateV2ValidateViewController>()](ui::Control&) {
                    if (auto self = weak.lock()) self->validateAction();
                },
                ui::ControlEvent::TouchUpInside);
        }
        auto& field = cell->textField;
        field->delegate = weakSelf<KXActivateV2ValidateViewController>();
        field->setPlaceholder("请输入手机号码");
        field->keyboardType = ui::KeyboardType::NumberPad;
        field->tag = 200;
        // The text comes from the stored number, so a row that is built again shows what was
        // entered before.
        field->setText(mobilePhone);
        // Both pointers must refer to this row before showCountdown runs, so that a row rebuilt
        // during a countdown gets the current title and locked state at once.
        codeBtn = cell->codeBtn;
        phoneField = field;
        showCountdown();
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXLoginV2TextCell>(table.dequeueReusableCell("phoneCell"));
    if (!cell) cell = KXLoginV2TextCell::create("phoneCell");
    auto& field = cell->textField;
    field->delegate = weakSelf<KXActivateV2ValidateViewController>();
    field->setPlaceholder("请输入验证码");
    field->keyboardType = ui::KeyboardType::NumberPad;
    field->tag = 201;
    field->setText(validateCode);
    return cell;
}

void KXActivateV2ValidateViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXActivateV2ValidateViewController::textFieldDidBeginEditing(ui::TextField& field) {
    tableView->setContentOffsetAnimated({0, 50}, true);
    // The cast gives null for a plain text field, which then just skips the active mark.
    if (auto ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(true);
}

void KXActivateV2ValidateViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (auto ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(false);
    // The tags decide where the text goes: 200 is the phone number, 201 the code. They have to
    // match the tags set in cellForRowAtIndexPath.
    if (field.tag == 200) mobilePhone = field.text();
    if (field.tag == 201) validateCode = field.text();
}

void KXActivateV2ValidateViewController::validateAction() {
    // Ending the edit lets textFieldDidEndEditing store the number still being typed; without it
    // the check below would see the old value.
    view()->endEditing(true);
    if (isLoading) return;
    if (mobilePhone.empty()) {
        MemberAlert::show("手机号码不能为空");
        return;
    }
    if (twoRequest) twoRequest->cancel();
    twoRequest = KXCardActiveTwoRequest::create();
    twoRequest->mobilePhone = mobilePhone;
    twoRequest->memberCardNumber = cardNumber();
    sendBusy(
        twoRequest, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>&) {
            // A result that is not a KXCardActiveTwoResponse gives null here and is reported as a
            // network problem. The countdown starts only on status 200, so after a refusal the
            // button and field stay as they were and the user can try again.
            if (auto reply = result.as<KXCardActiveTwoResponse>()) {
                if (reply->status == 200)
                    startTimming();
                else if (fnd::hasLength(reply->suggestMsg))
                    MemberAlert::show(*reply->suggestMsg);
            } else {
                MemberAlert::show(MemberAlert::kNetworkMessage);
            }
        });
}

void KXActivateV2ValidateViewController::startTimming() {
    // The countdown is created on first use and kept, so its callback is set once and later codes
    // just start it again.
    if (!countdown) {
        countdown = CodeCountdown::create(CodeCountdown::Style::Activation, "验证");
        // This controller owns the countdown and the countdown owns this callback, so a strong
        // pointer would make a cycle.
        countdown->changed = [weak = weakSelf<KXActivateV2ValidateViewController>()](const CodeCountdown&) {
            if (auto self = weak.lock()) self->showCountdown();
        };
    }
    countdown->start();
}

void KXActivateV2ValidateViewController::showCountdown() {
    // Before the first code is sent there is no countdown, and the row keeps the state it was
    // built with.
    if (!countdown) return;
    // The table owns the row, so either pointer may be empty by now; each is checked on its own.
    auto button = codeBtn.lock();
    auto field = phoneField.lock();
    if (button) {
        // While the countdown runs the button is disabled and shows the title for that state, so
        // the running text goes there. The normal title is set again once the button is enabled.
        if (!countdown->enabled)
            button->setTitleForState(countdown->title, ui::ControlStateBit::Disabled);
        else
            button->setTitleForState(std::string("验证"), ui::ControlStateBit::Normal);
        button->setEnabled(countdown->enabled);
    }
    // The phone field is locked together with the button, so the number cannot be edited while the
    // countdown for it runs.
    if (field) field->setEnabled(countdown->enabled);
}

void KXActivateV2ValidateViewController::nextAction() {
    view()->endEditing(true);
    if (isLoading) return;
    // Only an empty code is stopped here; whether it is the right one is left to the server's
    // status.
    if (validateCode.empty()) {
        MemberAlert::show("请输入验证码");
        return;
    }
    if (threeRequest) threeRequest->cancel();
    threeRequest = KXCardActiveThreeRequest::create();
    threeRequest->memberCardNumber = cardNumber();
    threeRequest->checkCode = validateCode;
    sendBusy(
        threeRequest, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXCardActiveThreeResponse>();
            if (reply && reply->status == 200) {
                auto next = KXActivateV2InfoViewController::create();
                // The card record is handed over before the push, because the next screen reads
                // the insurance name and terms from it.
                next->activeInfo = activateInfo;
                if (auto nav = navigationController()) nav->pushViewController(next, true);
                return;
            }
            MemberAlert::show(error ? error->domain : std::string());
        });
}
