/*
 * Runs the step in which a code is sent, typed in and checked before payment. Asking for a code
 * starts a countdown that blocks another request until it has run out; the next button sends the
 * typed code for checking and, if it is accepted, opens the payment screen with the same session
 * and order. Both requests carry the session id, so it has to be set before either button is used.
 * Sending and checking keep separate requests and do not cancel each other.
 */
#include "insurance/KXCIConfirmCodeViewController.h"

#include "insurance/KXCIConfirmPaymentViewController.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/widgets/KXGetCheckView.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Timer.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

namespace {
// The request layer counts status 0 as it counts 200: a reply that went through.
bool codeReplyAccepted(int64_t status) { return status == 200 || status == 0; }
}  // namespace

KXCIConfirmCodeViewController::KXCIConfirmCodeViewController() {
    pageName = "PageKXCIConfirmCodeViewController";
    setTitle("验证码");
}

KXCIConfirmCodeViewController::~KXCIConfirmCodeViewController() {
    KXLoadHubView::dismiss();
    // The timer repeats until it is invalidated, so it must be stopped here or it would go on
    // firing after the screen is gone.
    if (timer) timer->invalidate();
    if (sendRequest) sendRequest->cancel();
    if (checkRequest) checkRequest->cancel();
}

void KXCIConfirmCodeViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXCIConfirmCodeViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    auto v = view();
    double W = v->bounds().width();
    double sW = MainScreen::bounds().width();
    auto weak = weakSelf<KXCIConfirmCodeViewController>();
    // Filled once here and refilled when a countdown ends; timerStart() relies on this and does
    // not set it.
    countdown = kCountdownSeconds;

    getCheckView = KXGetCheckView::createWithFrame(gfx::Rect{0, 10, W, 50});
    getCheckView->nameLab->setFrame({12, 10, 80, 30});
    getCheckView->nameLab->setText("验证码");
    getCheckView->nameLab->setFont(gfx::Font::system(16));
    // Widens with the screen: 110 at a width of 320, so the field ends at 202 and stays clear of
    // the send button, which starts at 210 there.
    getCheckView->textField->setFrame({92, 10, sW / 320 * 110, 30});
    getCheckView->textField->font = gfx::Font::system(16);
    getCheckView->textField->keyboardType = ui::KeyboardType::PhonePad;
    getCheckView->textField->setPlaceholder("请输入验证码");
    getCheckView->textField->testId = "ci.codeField";
    auto line = ui::View::create(gfx::Rect{82, 40, 110, 1});
    line->setBackgroundColor(gfx::Color::whiteLevel(0.8));
    getCheckView->addSubview(line);
    v->addSubview(getCheckView);

    sendCheck = ui::Button::createWithType(ui::ButtonType::Custom);
    sendCheck->setFrame({W - 110, 14, 100, 30});
    sendCheck->setBackgroundImageForState(gfx::imageNamed("ci_btn_on").stretchable(2, 2), ui::ControlStateBit::Normal);
    // The disabled image shows that the button is blocked during the countdown.
    sendCheck->setBackgroundImageForState(gfx::imageNamed("ci_btn_off").stretchable(2, 2),
                                          ui::ControlStateBit::Disabled);
    sendCheck->titleLabel()->setFont(gfx::Font::boldSystem(16));
    sendCheck->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    sendCheck->setTitleForState(std::string("获取验证码"), ui::ControlStateBit::Normal);
    sendCheck->testId = "ci.sendCode";
    sendCheck->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->getAuthCode();
        },
        ui::ControlEvent::TouchUpInside);
    getCheckView->addSubview(sendCheck);

    nextBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    // Half the width less half of 170 centres the button: at a width of 320 it spans 75 to 245.
    nextBtn->setFrame({W / 2 - 85, 100, 170, 35});
    nextBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_on").stretchable(2, 2), ui::ControlStateBit::Normal);
    nextBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_off").stretchable(2, 2), ui::ControlStateBit::Disabled);
    nextBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    nextBtn->setTitleForState(std::string("下一步"), ui::ControlStateBit::Normal);
    nextBtn->testId = "ci.codeNext";
    nextBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->nextAction();
        },
        ui::ControlEvent::TouchUpInside);
    v->addSubview(nextBtn);
}

void KXCIConfirmCodeViewController::alert(const std::string& message) {
    ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show();
}

void KXCIConfirmCodeViewController::getAuthCode() {
    // A repeated tap before the reply replaces the earlier request, so only the latest one is left
    // to start the countdown.
    if (sendRequest) sendRequest->cancel();
    sendRequest = KXCISendCheckRequest::create();
    sendRequest->setSessionId(sessionid);
    // No busy callback is passed, so the send button is not disabled while the request runs; it is
    // blocked only after a code has been accepted for sending.
    sendBusy(sendRequest, self<KXCIConfirmCodeViewController>(), nullptr,
             [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
                 auto reply = result.as<KXCISendCheckResponse>();
                 // Without a readable reply there is no server text to show, so a short network
                 // notice is enough. A refused request goes on to the alert below.
                 if (!reply) {
                     ui::Hud::showToast(kNetworkMessage);
                     return;
                 }
                 if (!error && codeReplyAccepted(reply->status)) return timerStart();
                 // The server's own description comes first, then the error's text, and an empty
                 // message if there is neither.
                 alert(reply->rspDesc.value_or(error ? error->domain : ""));
             });
}

void KXCIConfirmCodeViewController::timerStart() {
    // Two timers running together would count down twice as fast, so an earlier one is stopped
    // first.
    if (timer) timer->invalidate();
    auto weak = weakSelf<KXCIConfirmCodeViewController>();
    // The handler holds the screen weakly, because the screen owns the timer and a strong capture
    // would keep both alive.
    timer = fnd::Timer::scheduled(1.0, true, [weak](fnd::Timer&) {
        if (auto self = weak.lock()) self->updateTime();
    });
    // The title changes only at the first tick, one second later; until then the button is
    // disabled under its usual title.
    sendCheck->setEnabled(false);
}

void KXCIConfirmCodeViewController::updateTime() {
    // Counts before it displays. With 3 left, the ticks show 2 and then 1, and the third reaches
    // 0, which restores the button and the title, refills the counter and stops the timer.
    --countdown;
    if (countdown <= 0) {
        sendCheck->setEnabled(true);
        countdown = kCountdownSeconds;
        sendCheck->setTitleForState(std::string("获取验证码"), ui::ControlStateBit::Normal);
        if (timer) timer->invalidate();
        timer.reset();
        return;
    }
    // The cast makes the argument match the %lld in the format, whatever integer type the counter
    // has.
    sendCheck->setTitleForState(fnd::format("%llds后重发", static_cast<long long>(countdown)),
                                ui::ControlStateBit::Normal);
}

void KXCIConfirmCodeViewController::nextAction() {
    // Stops a second check while one is running, so that one code cannot lead to two payment
    // screens.
    if (checking_) return;
    view()->endEditing(true);
    std::string code = getCheckView->textField->text();
    // An empty field is answered locally, before any request is created.
    if (code.empty()) return alert("请输入验证码");
    if (checkRequest) checkRequest->cancel();
    checkRequest = KXCICheckCodeRequest::create();
    checkRequest->setCheckcode(code);
    checkRequest->setSessionid(sessionid);
    sendBusy(
        checkRequest, self<KXCIConfirmCodeViewController>(),
        [this](bool busy) {
            // The flag and the button follow the request's busy state together, so both are
            // released when it ends and the member can try again.
            checking_ = busy;
            nextBtn->setEnabled(!busy);
        },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXCICheckCodeResponse>();
            // Going on needs all three: no error, a reply of the expected type and an accepted
            // status.
            if (!error && reply && codeReplyAccepted(reply->status)) {
                auto pay = KXCIConfirmPaymentViewController::create();
                // Handed over before the push, so the payment screen has its session and order by
                // the time it is shown.
                pay->sessionid = sessionid;
                pay->order = order;
                if (auto nav = navigationController()) nav->pushViewController(pay, true);
                return;
            }
            // A failure keeps the member on this screen with the typed code; the error's text is
            // shown if there is one, otherwise the general network message.
            alert(error ? error->domain : kNetworkMessage);
        });
}
