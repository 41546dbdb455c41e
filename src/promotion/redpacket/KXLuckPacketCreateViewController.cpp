/*
 * Takes a group packet from entry to its shareable password card over three pages. The form
 * rechecks its commit button against the stored balance whenever an edit to a number field is
 * accepted; createPacket validates the input once more, fills a KXSendRedpacketReq and sends it
 * through sendPacket. The answer comes back to updateWithRespone, which alerts on an error and
 * otherwise pushes the confirmation page, and that page pushes the card. The packet info travels
 * along as a shared pointer, set on the next page before it is pushed, because the card reads it
 * once in viewDidLoad.
 */
#include "promotion/redpacket/KXLuckPacketCreateViewController.h"

#include "core/KXUserInfo.h"
#include "core/StringValidation.h"
#include "kit/MainScreen.h"
#include "platform/ca/Layer.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "promotion/redpacket/KXPlaceholderTextView.h"
#include "promotion/redpacket/KXRPCompleteAnimationView.h"
#include "promotion/redpacket/KXRedPacketNormalSendViewController.h"
#include "promotion/redpacket/RedpacketUi.h"

namespace {
// Serves twice: loadView hands it to the greeting box, and createPacket sends it when that box is
// left empty.
constexpr const char* kLuckGreeting = "恭喜发财！万事如意！";
// Upper bound for the count. The toast in textFieldShouldChangeCharactersInRange spells out 50 in
// its text, so the two have to change together.
constexpr int64_t kMostShares = 50;

// The count fields stand on a tinted box, so each gets its own white.
std::shared_ptr<ui::TextField> amountField(const gfx::Rect& frame, const std::string& placeholder) {
    // The redpacket:: prefix matters: without it the call would find this function of the same
    // name and recurse.
    auto f = redpacket::amountField(frame, placeholder);
    f->setBackgroundColor(gfx::Color::white());
    return f;
}
}  // namespace

KXLuckPacketCreateViewController::KXLuckPacketCreateViewController() {
    pageName = "PageKXLuckPacketCreateViewController";
}

void KXLuckPacketCreateViewController::loadView() {
    scrollView = redpacket::formScrollPage(*this);
    // Delegates and button actions get weak references, since the page owns these views and a
    // strong reference back would keep page and views alive in a cycle.
    scrollView->setDelegate(weakSelf<KXLuckPacketCreateViewController>());

    inputView = ui::View::create(redpacket::scaled({15, 16, 290, 106}));
    inputView->setBackgroundColor(gfx::Color::rgb255(250, 236, 214));
    inputView->layer()->setCornerRadius(2);
    scrollView->addSubview(inputView);
    inputView->addSubview(
        redpacket::label(redpacket::scaled({10, 5, 80, 40}), "总现金券", 16, gfx::Color::whiteLevel(0.2)));
    totalField = amountField(redpacket::scaled({94, 5, 186, 40}), "填写现金券数");
    totalField->testId = "luck.total";
    totalField->delegate = weakSelf<KXLuckPacketCreateViewController>();
    inputView->addSubview(totalField);
    inputView->addSubview(
        redpacket::label(redpacket::scaled({10, 58, 80, 40}), "红包个数", 16, gfx::Color::whiteLevel(0.2)));
    numField = amountField(redpacket::scaled({94, 58, 186, 40}), "填写个数");
    numField->testId = "luck.count";
    numField->delegate = weakSelf<KXLuckPacketCreateViewController>();
    inputView->addSubview(numField);

    grayView = redpacket::greetingView(redpacket::scaled({15, 136, 290, 80}), kLuckGreeting);
    grayView->setDelegate(weakSelf<KXLuckPacketCreateViewController>());
    grayView->testId = "luck.greeting";
    scrollView->addSubview(grayView);

    balanceLab = redpacket::label(redpacket::scaled({15, 224, 290, 20}), "", 13, gfx::Color::whiteLevel(0.5));
    scrollView->addSubview(balanceLab);
    commitBtn = redpacket::imageButton(redpacket::scaled({15, 258, 290, 46}), "生成特令红包", "redpacket_index_btn.png",
                                       "redpacket_index_btn_d.png", 20);
    commitBtn->testId = "luck.commit";
    auto weak = weakSelf<KXLuckPacketCreateViewController>();
    commitBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->createPacket();
    });
    scrollView->addSubview(commitBtn);
    auto note = redpacket::label(redpacket::scaled({15, 314, 290, 36}),
                                 "每个红包的现金券由系统随机分配，知道特令的朋友都能来抢。", 12,
                                 gfx::Color::whiteLevel(0.6), 1);
    note->setNumberOfLines(2);
    scrollView->addSubview(note);
}

void KXLuckPacketCreateViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("特令红包");
    balanceLab->setText(redpacket::balanceLine(redpacket::storedBalance()));
    commitBtn->setEnabled(false);
    watchKeyboard(scrollView);
}

// The stored balance is the upper limit for the total, so the button is judged again with the
// numbers already typed.
void KXLuckPacketCreateViewController::balanceRefreshed() {
    updateCommitButton(fnd::longLongValue(totalField->text()), fnd::longLongValue(numField->text()));
}

// Takes the numbers as arguments because during an edit the field still holds its old text. With a
// balance of 100, a total of 100 in 50 shares enables the button, while a total of 101 or a count
// of 51 disables it.
void KXLuckPacketCreateViewController::updateCommitButton(int64_t total, int64_t count) {
    const int64_t balance = redpacket::storedBalance();
    commitBtn->setEnabled(total >= 1 && total <= balance && count >= 1 && count <= kMostShares);
}

// Runs before the field changes, so the text that would result is built first and tested. Text
// that acceptsAmount refuses is kept out of the field, whereas a number that is merely too large
// is let in and leaves the button disabled.
bool KXLuckPacketCreateViewController::textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                                              const std::string& replacement) {
    if (&field != totalField.get() && &field != numField.get()) return true;
    const std::string candidate = ui::TextRange::replace(field.text(), range, replacement);
    if (!redpacket::acceptsAmount(candidate)) return false;
    const int64_t balance = redpacket::storedBalance();
    // The toast appears on crossing the limit, not on later digits. With a balance of 100, going
    // from 10 to 101 shows it; going on from 101 to 1012 does not, because the number before the
    // edit was already too large.
    const int64_t now = fnd::longLongValue(candidate), before = fnd::longLongValue(field.text());
    if (&field == totalField.get()) {
        if (now > balance && before <= balance) ui::Hud::showToast("您的现金券账户余额不足，请重新输入！");
        updateCommitButton(now, fnd::longLongValue(numField->text()));
    } else {
        if (now > kMostShares && before <= kMostShares) ui::Hud::showToast("您选择的红包个数不能超过50个！");
        updateCommitButton(fnd::longLongValue(totalField->text()), now);
    }
    return true;
}

void KXLuckPacketCreateViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // A field inside inputView has a y measured within that box, so the box's own y is used as the
    // scroll offset; a field placed elsewhere would use its own.
    scrollView->setContentOffset({0, field.superview() == inputView ? inputView->frame().y() : field.frame().y()});
}

void KXLuckPacketCreateViewController::textViewDidBeginEditing(ui::TextView&) {
    scrollView->setContentOffset({0, grayView->frame().y()});
}

void KXLuckPacketCreateViewController::scrollViewDidEndDragging(ui::ScrollView&, bool) { view()->endEditing(true); }

// Text in one of the number fields is enough to count as filled; an edited greeting alone is not.
bool KXLuckPacketCreateViewController::checkIsFilled() const {
    return !totalField->text().empty() || !numField->text().empty();
}

// Does nothing while isSending is set, so a second tap does not start another request.
void KXLuckPacketCreateViewController::createPacket() {
    if (isSending) return;
    view()->endEditing(true);
    std::string message;
    // A later failed check overwrites the message of an earlier one: with both number fields empty
    // the alert speaks of the count, and a greeting that is too long hides both.
    if (fnd::doubleValue(totalField->text()) <= 0) message = "现金券数必须大于零";
    if (fnd::longLongValue(numField->text()) == 0) message = "红包数必须大于0";
    // This 50 limits the length of the greeting and is independent of kMostShares.
    if (calculateUnicharCount(grayView->text()) > 50) message = "祝福语长度过长，请重新输入！";
    if (!message.empty()) {
        redpacket::alert(message);
        return;
    }
    sendRequest = KXSendRedpacketReq::create();
    sendRequest->total_amount = fnd::intValue(totalField->text());
    sendRequest->packet_type = 3;
    sendRequest->luck_quantity = fnd::longLongValue(numField->text());
    sendRequest->greetings = grayView->text().empty() ? std::string(kLuckGreeting) : grayView->text();
    auto user = KXUserInfo::getUserInfo();
    if (user && user->mobilePhone) sendRequest->phone_num = *user->mobilePhone;
    sendPacket([this](const RequestResult& r, const std::optional<fnd::Error>& e) { updateWithRespone(r, e); });
}

void KXLuckPacketCreateViewController::updateWithRespone(const RequestResult& result,
                                                         const std::optional<fnd::Error>& error) {
    // Dismissed before the error check, so the animation is gone for an alert as well as for the
    // next page.
    KXRPCompleteAnimationView::dismiss();
    if (error) {
        redpacket::alert(error->domain);
        return;
    }
    auto reply = result.as<KXSendRedpacketRep>();
    // When the result does not hold a KXSendRedpacketRep, an empty info object stands in, so the
    // following pages still get an object to read.
    sendedPacketInfo = reply ? reply->packetInfo : KXRedpacketInfo::create();
    auto page = KXSendLuckPacketViewController::create();
    page->sendedPacketInfo = sendedPacketInfo;
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void KXSendLuckPacketViewController::loadView() {
    scrollView = redpacket::creamScrollPage(*this);
    if (MainScreen::bounds().height() <= 480) scrollView->setContentSize({320, 504});
    auto packet = ui::ImageView::create(gfx::imageNamed("t_chai_hb"));
    packet->setFrame(redpacket::scaled({85, 30, 150, 190}));
    scrollView->addSubview(packet);
    scrollView->addSubview(redpacket::label(redpacket::scaled({15, 236, 290, 24}), "特令红包已经准备好了", 17,
                                            gfx::Color::whiteLevel(0.2), 1));
    scrollView->addSubview(redpacket::label(redpacket::scaled({15, 264, 290, 20}),
                                            "生成特令发给朋友，输入特令即可抢红包", 13, gfx::Color::whiteLevel(0.5),
                                            1));
    sendBtn =
        redpacket::imageButton(redpacket::scaled({30, 310, 260, 46}), "生成特令", "redpacket_send_btn.png", "", 24);
    sendBtn->testId = "luck.generate";
    auto weak = weakSelf<KXSendLuckPacketViewController>();
    sendBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->generateCode();
    });
    scrollView->addSubview(sendBtn);
}

void KXSendLuckPacketViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("给朋友发红包");
    pageName = "PageKXSendLuckPacketViewController";
}

void KXSendLuckPacketViewController::generateCode() {
    auto page = KXRPCodeGenerateViewController::create();
    page->packetInfo = sendedPacketInfo;
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void KXSendLuckPacketViewController::backToRootViewController() {
    // The packet is made: back past the form to the red-packet home.
    if (!redpacket::popToHome(navigationController().get())) KXMallViewBaseController::backToRootViewController();
}

KXRPCodeGenerateViewController::KXRPCodeGenerateViewController() { pageName = "PageKXRPCodeGenerateViewController"; }

// What lies in contentView becomes part of the shared picture; the share button is added to
// scrollView instead and so stays out of it.
void KXRPCodeGenerateViewController::loadView() {
    scrollView = redpacket::creamScrollPage(*this);
    if (MainScreen::bounds().height() <= 480) scrollView->setContentSize({320, 490});
    contentView = ui::View::create(redpacket::scaled({20, 20, 280, 300}));
    contentView->setBackgroundColor(gfx::Color::rgb255(235, 56, 37));
    contentView->layer()->setCornerRadius(8);
    contentView->testId = "luck.card";
    scrollView->addSubview(contentView);
    contentView->addSubview(redpacket::label(redpacket::scaled({0, 24, 280, 26}), "锦葵坊现金券红包特令", 20,
                                             gfx::Color::rgb255(253, 236, 53), 1));
    frameView = ui::ImageView::create(redpacket::scaled({20, 80, 240, 70}));
    frameView->setImage(gfx::imageNamed("t_teling_input.png").stretchable(35, 0));
    contentView->addSubview(frameView);
    codeLab = redpacket::label(redpacket::scaled({20, 80, 240, 70}), "", 36, gfx::Color::rgb255(113, 0, 0), 1);
    codeLab->setFont(gfx::Font::boldSystem(36));
    codeLab->testId = "luck.code";
    contentView->addSubview(codeLab);
    totalLab = redpacket::label(redpacket::scaled({0, 170, 280, 22}), "", 15, gfx::Color::white(), 1);
    contentView->addSubview(totalLab);
    contentView->addSubview(redpacket::label(redpacket::scaled({10, 210, 260, 60}),
                                             "打开锦葵坊，在现金券红包中输入特令，即可领取红包", 13,
                                             gfx::Color::rgb255(255, 230, 200), 1));
    // Finds the instruction label by the start of its text and lets it wrap onto two lines.
    // Changing the first two characters of that text would leave the label at its former line
    // count.
    for (auto& sub : contentView->subviews())
        if (auto l = std::dynamic_pointer_cast<ui::Label>(sub); l && l->text().find("打开") == 0)
            l->setNumberOfLines(2);
    shareBtn = redpacket::imageButton(redpacket::scaled({20, 340, 280, 46}), "分享给朋友", "redpacket_index_btn.png",
                                      "redpacket_index_btn_d.png", 20);
    shareBtn->testId = "luck.share";
    auto weak = weakSelf<KXRPCodeGenerateViewController>();
    shareBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->shareAction();
    });
    scrollView->addSubview(shareBtn);
}

void KXRPCodeGenerateViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("群红包");
    isShare = false;
    // Without a packet the card shows a total of 0 and an empty password instead of failing.
    const int total = packetInfo ? packetInfo->total_amount : 0;
    totalLab->setText("群红包现金券总额:" + std::to_string(total) + "现金券");
    codeLab->setText(packetInfo ? packetInfo->luck_password.value_or("") : "");
}

void KXRPCodeGenerateViewController::shareAction() {
    if (isShare) return;
    // Set before the picture is handed over, so a further tap is turned away while the share is
    // under way. The page passes itself as a weak delegate to hear when the sheet closes.
    isShare = true;
    redpacket::sharePicture(contentView->snapshotImage(2), weakSelf<KXRPCodeGenerateViewController>());
}
