/*
 * Sends a packet to one friend and shows a closing page; the helpers in redpacket refresh the
 * balance, limit the input and send behind the coin animation. On the form, each accepted edit of
 * the amount sets the commit button. completeAction checks the input again and asks for a mobile
 * number if mob_phone has none; send then fills sendRequest and calls sendPacket with
 * updateWithResponse as reply handler. Success pushes the closing page, an error leaves the form
 * in place. The opener sets name and mob_phone before the view loads, as the receiver line is
 * written then.
 */
#include "promotion/redpacket/KXRedPacketNormalSendViewController.h"

#include "HttpKit/User/KXGetUserInfoRequest.h"
#include "core/KXUserInfo.h"
#include "core/StringValidation.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "platform/ca/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Timer.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Overlay.h"
#include "promotion/redpacket/KXPlaceholderTextView.h"
#include "promotion/redpacket/KXRPCompleteAnimationView.h"
#include "promotion/redpacket/RedpacketUi.h"

namespace {
// Given to the greeting view, and also sent when the greeting is left empty.
constexpr const char* kNormalGreeting = "吉祥如意！恭喜发财！";
constexpr double kCoinsAtLeast = 2.0;
}  // namespace

namespace redpacket {

// Fetches the signed-in member's data and runs refreshed once it is applied. With no member or no
// user id it returns at once, and refreshed does not run then or after a failure. slot belongs to
// the caller and holds the latest request, so a new call cancels the previous one.
void refreshBalance(ui::ViewController& owner, std::shared_ptr<KXGetUserInfoRequest>& slot,
                    std::function<void()> refreshed) {
    auto stored = KXUserInfo::getUserInfo();
    if (!stored || !fnd::hasLength(stored->userId)) return;
    if (slot) slot->cancel();
    slot = KXGetUserInfoRequest::create();
    slot->userId = *stored->userId;
    const std::string memberId = *stored->userId;
    sendBusy(
        slot, owner.self(), [](bool) {},
        [memberId, refreshed](const RequestResult& r, const std::optional<fnd::Error>& error) {
            auto reply = r.as<KXGetPersonResponse>();
            if (error || !reply || !reply->userInfo) {
                alert("获取用户信息失败");
                return;
            }
            // Only the member still signed in is refreshed.
            auto now = KXUserInfo::getUserInfo();
            // All three ids must agree: the one asked for, the one in the reply and the one stored
            // now. If A was asked for and B has signed in since, A's data is dropped without an
            // alert.
            if (!now || now->userId != reply->userInfo->userId || memberId != now->userId) return;
            reply->userInfo->updateUserInfo();
            if (refreshed) refreshed();
        });
}

// Expects the whole text an edit would give, not just the typed part. An empty text passes, so the
// field can be cleared, and so does 0, which the button and completeAction turn down. 999999 is
// the largest amount; 1000000 and 12.5 are refused.
bool acceptsAmount(const std::string& candidate) {
    if (candidate.find_first_not_of("1234567890") != std::string::npos) return false;
    return candidate.size() <= 6;
}

// A deletion always passes, so that a text already over 50 can be shortened.
bool acceptsGreeting(const std::string& candidate, const std::string& replacement) {
    return replacement.empty() || calculateUnicharCount(candidate) <= 50;
}

// Shows the coins, sends, and calls done when the reply is in and the coins have had their time.
// done is skipped if the screen has gone, while the coins are dismissed either way. delayed must
// live as long as owner: the reply block keeps its address and writes to it only after checking
// that owner still exists.
void sendBehindCoins(const std::shared_ptr<KXSendRedpacketReq>& request, ui::ViewController& owner,
                     std::function<void(bool)> setSending, std::shared_ptr<fnd::Timer>& delayed,
                     std::function<void(const RequestResult&, const std::optional<fnd::Error>&)> done) {
    KXRPCompleteAnimationView::show();
    // The coins are the sending screen's: they leave with it.
    ui::addOverlay(owner, KXRPCompleteAnimationView::sharedView(), [] { KXRPCompleteAnimationView::dismiss(); });
    const double start = fnd::RunLoop::main().now();
    auto weak = std::weak_ptr<ui::ViewController>(owner.self<ui::ViewController>());
    auto* slot = &delayed;
    sendBusy(
        request, owner.self(), std::move(setSending),
        [weak, start, done, slot](const RequestResult& result, const std::optional<fnd::Error>& error) {
            // Copies result and error, because the timer may run this after the references passed
            // in have ended.
            auto finish = [weak, done, result, error] {
                KXRPCompleteAnimationView::dismiss();
                if (weak.lock()) done(result, error);
            };
            // A reply after 0.5 s leaves 1.5 s for the timer; one after 3 s finishes at once.
            const double passed = fnd::RunLoop::main().now() - start;
            if (passed >= kCoinsAtLeast) {
                finish();
                return;
            }
            // The coins show for 2 s in all; the timer holds the screen weakly.
            if (weak.lock())
                *slot = fnd::Timer::scheduled(kCoinsAtLeast - passed, false, [finish](fnd::Timer&) { finish(); });
            else
                finish();
        },
        BusyOptions{false});
    // A reply the app handles itself (-1, 918) or a cancellation never reaches the block: the coins
    // must not cover the window for good.
    auto sent = request->endedSilently;
    // Wrapped after sendBusy so that a handler already on the request is kept and runs first.
    request->endedSilently = [sent](SilentEnd why, int64_t status) {
        if (sent) sent(why, status);
        KXRPCompleteAnimationView::dismiss();
    };
}

}  // namespace redpacket

KXRedPacketNormalSendViewController::KXRedPacketNormalSendViewController() {
    pageName = "PageKXRedPacketNormalSendViewController";
}

void KXRedPacketNormalSendViewController::loadView() {
    contentView = redpacket::formScrollPage(*this);
    contentView->setDelegate(weakSelf<KXRedPacketNormalSendViewController>());

    nameLab = redpacket::label(redpacket::scaled({15, 16, 290, 22}), "", 16, gfx::Color::whiteLevel(0.2));
    contentView->addSubview(nameLab);
    inputView = ui::View::create(redpacket::scaled({15, 50, 290, 48}));
    inputView->setBackgroundColor(gfx::Color::white());
    inputView->layer()->setCornerRadius(2);
    contentView->addSubview(inputView);
    auto caption = redpacket::label(redpacket::scaled({10, 0, 80, 48}), "现金券", 16, gfx::Color::whiteLevel(0.2));
    inputView->addSubview(caption);
    totalField = redpacket::amountField(redpacket::scaled({90, 4, 196, 40}), "请输入现金券数");
    totalField->delegate = weakSelf<KXRedPacketNormalSendViewController>();
    totalField->testId = "redpacket.amount";
    inputView->addSubview(totalField);

    grayView = redpacket::greetingView(redpacket::scaled({15, 112, 290, 80}), kNormalGreeting);
    grayView->setDelegate(weakSelf<KXRedPacketNormalSendViewController>());
    grayView->testId = "redpacket.greeting";
    contentView->addSubview(grayView);

    balanceLab = redpacket::label(redpacket::scaled({15, 200, 290, 20}), "", 13, gfx::Color::whiteLevel(0.5));
    contentView->addSubview(balanceLab);
    commitBtn = redpacket::imageButton(redpacket::scaled({15, 236, 290, 46}), "塞进红包", "redpacket_index_btn.png",
                                       "redpacket_index_btn_d.png", 20);
    commitBtn->setEnabled(false);
    commitBtn->testId = "redpacket.commit";
    auto weak = weakSelf<KXRedPacketNormalSendViewController>();
    commitBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->completeAction();
    });
    contentView->addSubview(commitBtn);
    auto note =
        redpacket::label(redpacket::scaled({15, 292, 290, 36}),
                         "未被领取的红包将在7个工作日后返还到您的现金券帐户余额。", 12, gfx::Color::whiteLevel(0.6), 1);
    note->setNumberOfLines(2);
    contentView->addSubview(note);
}

// For display; the request itself carries the number. Without a name the number is shown, and
// without both the text is empty.
std::string KXRedPacketNormalSendViewController::receiverText() const {
    return fnd::hasLength(name) ? *name : mob_phone.value_or("");
}

void KXRedPacketNormalSendViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("普通红包");
    const std::string head = "准备发送给";
    gfx::AttributedString line(head + receiverText(), gfx::Font::system(16), gfx::Color::whiteLevel(0.2));
    // The range counts UTF-16 units, not the bytes of the std::string: the lead text is 5 units
    // but 15 bytes, so an 11-digit number is coloured from 5 over a length of 11.
    line.addAttributes(fnd::u16len(head), fnd::u16len(receiverText()), {.color = gfx::Color::rgb255(235, 56, 37)});
    nameLab->setAttributedText(line);
    balanceLab->setText(redpacket::balanceLine(redpacket::storedBalance()));
    watchKeyboard(contentView);
}

// Judges the amount already typed against the stored balance; with fromTyping false no toast
// appears.
void KXRedPacketNormalSendViewController::balanceRefreshed() {
    updateCommitButton(fnd::longLongValue(totalField->text()), false, 0);
}

// Enables the button for 1 up to the stored balance. With a balance of 100, typing on from 10 to
// 105 disables it and shows the toast; going on to 1055 stays silent, as the old amount was
// already above.
void KXRedPacketNormalSendViewController::updateCommitButton(int64_t amount, bool fromTyping, int64_t oldAmount) {
    const int64_t balance = redpacket::storedBalance();
    if (amount <= 0 || amount > balance) {
        commitBtn->setEnabled(false);
        // Told once, when the amount first passes the balance.
        if (fromTyping && amount > balance && oldAmount <= balance)
            ui::Hud::showToast("您的现金券账户余额不足，请重新输入！");
        return;
    }
    commitBtn->setEnabled(true);
}

bool KXRedPacketNormalSendViewController::textFieldShouldChangeCharactersInRange(ui::TextField& field,
                                                                                 ui::TextRange range,
                                                                                 const std::string& replacement) {
    if (&field != totalField.get()) return true;
    const std::string candidate = ui::TextRange::replace(field.text(), range, replacement);
    if (!redpacket::acceptsAmount(candidate)) return false;
    // The button follows the text the change produces.
    updateCommitButton(fnd::longLongValue(candidate), true, fnd::longLongValue(field.text()));
    return true;
}

void KXRedPacketNormalSendViewController::textViewDidBeginEditing(ui::TextView&) {
    contentView->setContentOffset({0, grayView->frame().y()});
}

void KXRedPacketNormalSendViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

bool KXRedPacketNormalSendViewController::checkIsFilled() const { return !totalField->text().empty(); }

void KXRedPacketNormalSendViewController::completeAction() {
    if (isSending) return;
    view()->endEditing(true);
    std::string message;
    const int64_t amount = fnd::intValue(totalField->text());
    if (amount < 1) message = "现金券数不能为零！";
    // The later check wins: with a zero amount and an overlong greeting, only the greeting message
    // is shown.
    if (calculateUnicharCount(grayView->text()) > 50) message = "祝福语长度过长，请重新输入！";
    const std::string greetings = grayView->text().empty() ? std::string(kNormalGreeting) : grayView->text();
    if (!message.empty()) {
        redpacket::alert(message);
        return;
    }
    // A packet goes to a mobile number only: a name alone could reach the wrong member.
    if (!fnd::hasLength(mob_phone)) {
        askForNumber(amount, greetings);
        return;
    }
    send(*mob_phone, amount, greetings);
}

// Finishes the send from the alert, with the amount and greeting read before it opened. Index 1 is
// the confirm button; cancelling, or a page gone by then, sends nothing. An invalid number gives
// an alert and leaves mob_phone as it was, so the next commit asks again.
void KXRedPacketNormalSendViewController::askForNumber(int64_t amount, const std::string& greetings) {
    auto ask = ui::AlertView::createWith("提示", "请输入对方的手机号码", {}, std::string("取消"), {"确定"});
    ask->alertViewStyle = ui::AlertViewStyle::PlainTextInput;
    ask->textFieldAtIndex(0)->keyboardType = ui::KeyboardType::NumberPad;
    ask->textFieldAtIndex(0)->setPlaceholder("对方的手机号码");
    auto weak = weakSelf<KXRedPacketNormalSendViewController>();
    ask->showWithCompletion([weak, amount, greetings](ui::AlertView& alert, int index) {
        auto self = weak.lock();
        if (!self || index != 1) return;
        std::string number = filterInvalidStringToMobile(alert.textFieldAtIndex(0)->text());
        if (!checkPhoneNumberValid(number)) {
            redpacket::alert("请输入正确的手机号码");
            return;
        }
        // Kept so that a retry after an error does not ask again, and so that receiverText has
        // something to show when there is no name.
        self->mob_phone = number;
        self->send(number, amount, greetings);
    });
}

void KXRedPacketNormalSendViewController::send(const std::string& phone, int64_t amount, const std::string& greetings) {
    sendRequest = KXSendRedpacketReq::create();
    sendRequest->total_amount = amount;
    sendRequest->packet_type = 1;
    sendRequest->greetings = greetings;
    sendRequest->phone_num = phone;
    sendRequest->type = 1;
    sendPacket([this](const RequestResult& r, const std::optional<fnd::Error>& e) { updateWithResponse(r, e); });
}

void KXRedPacketNormalSendViewController::updateWithResponse(const RequestResult&,
                                                             const std::optional<fnd::Error>& error) {
    KXRPCompleteAnimationView::dismiss();
    // Only the error decides; the result is not looked at. After an error the form keeps its input
    // for another try.
    if (error) {
        redpacket::alert(error->domain);
        return;
    }
    auto done = KXRPNormalCompleteViewController::create();
    // Set before the push: the page writes the name into its text in viewDidLoad.
    done->name = receiverText();
    if (auto nav = navigationController()) nav->pushViewController(done, true);
}

KXRPNormalCompleteViewController::KXRPNormalCompleteViewController() {
    pageName = "PageKXRPNormalCompleteViewController";
}

void KXRPNormalCompleteViewController::loadView() {
    scrollView = redpacket::creamScrollPage(*this);
    // On screens up to 480 high the content is made taller than the screen, 504, so the page can
    // scroll.
    if (MainScreen::bounds().height() <= 480) scrollView->setContentSize({scrollView->frame().width(), 504});
    auto packet = ui::ImageView::create(gfx::imageNamed("t_chai_hb"));
    packet->setFrame(redpacket::scaled({85, 30, 150, 190}));
    scrollView->addSubview(packet);
    nameLab = redpacket::label(redpacket::scaled({15, 236, 290, 24}), "", 17, gfx::Color::whiteLevel(0.2), 1);
    scrollView->addSubview(nameLab);
    auto hint = redpacket::label(redpacket::scaled({15, 264, 290, 20}), "对方打开红包后，现金券将存入对方帐户", 13,
                                 gfx::Color::whiteLevel(0.5), 1);
    scrollView->addSubview(hint);
    completeBtn =
        redpacket::imageButton(redpacket::scaled({30, 310, 260, 46}), "完成", "redpacket_send_btn.png", "", 24);
    auto weak = weakSelf<KXRPNormalCompleteViewController>();
    completeBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->completeAction();
    });
    scrollView->addSubview(completeBtn);
}

void KXRPNormalCompleteViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("给朋友发红包");
    nameLab->setText("给" + name + "的红包已经成功发送");
}

// Stepping back one page would bring up the form just sent, so it leaves through popToHome.
void KXRPNormalCompleteViewController::completeAction() { redpacket::popToHome(navigationController().get()); }
