/*
 * Holds what the red-packet send forms share: refreshing the balance line, following the keyboard,
 * limiting the greeting, asking before filled-in input is discarded, and sending behind the coin
 * animation. Derived forms supply checkIsFilled and balanceRefreshed and must create balanceLab
 * and grayView, which are used here without a null check. The keyboard is followed between
 * appearing and disappearing, once watchKeyboard has made the handler.
 */
#include "promotion/redpacket/KXRedpacketSendForm.h"

#include "HttpKit/User/KXGetUserInfoRequest.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Label.h"
#include "promotion/redpacket/KXPlaceholderTextView.h"
#include "promotion/redpacket/KXRedPacketNormalSendViewController.h"
#include "promotion/redpacket/RedpacketUi.h"

KXRedpacketSendForm::~KXRedpacketSendForm() {
    if (sendRequest) sendRequest->cancel();
    if (infoRequest) infoRequest->cancel();
    if (keyboardHandler_) keyboardHandler_->stopListen();
}

void KXRedpacketSendForm::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    if (keyboardHandler_) keyboardHandler_->startListen();
    updateInfo();
}

void KXRedpacketSendForm::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    if (keyboardHandler_) keyboardHandler_->stopListen();
}

// Needs the view to exist, and has to run before viewWillAppear for that appearance to start
// listening.
void KXRedpacketSendForm::watchKeyboard(const std::shared_ptr<ui::ScrollView>& form) {
    keyboardHandler_ = KXKeyboardHandler::createWithDelegateView(weakSelf<KXRedpacketSendForm>(), view());
    keyboardHandler_->restoredScrollView = form;
}

// Runs on each appearance, so a balance changed on another screen is picked up on return.
void KXRedpacketSendForm::updateInfo() {
    auto weak = weakSelf<KXRedpacketSendForm>();
    redpacket::refreshBalance(*this, infoRequest, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->balanceLab->setText(redpacket::balanceLine(redpacket::storedBalance()));
        self->balanceRefreshed();
    });
}

void KXRedpacketSendForm::backToRootViewController() {
    if (!checkIsFilled()) {
        KXMallViewBaseController::backToRootViewController();
        return;
    }
    redpacket::confirmDiscard(*this);
}

bool KXRedpacketSendForm::textViewShouldChangeTextInRange(ui::TextView& view, ui::TextRange range,
                                                          const std::string& text) {
    // Tests the text as it would be after the edit, so a pasted replacement counts without the
    // characters it overwrites.
    return redpacket::acceptsGreeting(ui::TextRange::replace(view.text(), range, text), text);
}

void KXRedpacketSendForm::textViewDidChange(ui::TextView&) { grayView->refreshPlaceholder(); }

// Expects sendRequest to be set by the caller. If the form is gone when the reply comes, done is
// not called, so it may rely on the form while it runs.
void KXRedpacketSendForm::sendPacket(std::function<void(const RequestResult&, const std::optional<fnd::Error>&)> done) {
    auto weak = weakSelf<KXRedpacketSendForm>();
    redpacket::sendBehindCoins(
        sendRequest, *this,
        [weak](bool busy) {
            if (auto self = weak.lock()) self->isSending = busy;
        },
        delayed_,
        [weak, done = std::move(done)](const RequestResult& r, const std::optional<fnd::Error>& e) {
            if (auto self = weak.lock()) done(r, e);
        });
}
