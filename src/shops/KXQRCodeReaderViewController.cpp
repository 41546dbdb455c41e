/*
 * Runs a camera scan loop and routes each accepted QR text to another screen or to a card over the
 * camera. Texts arrive in captureOutput and go to handleScannerResult, which stops the camera,
 * closes the gate scanOver and follows the code; startScan opens the gate again. lastUnusable_
 * keeps a text that led nowhere from being taken again at once, and codeInFlight_ remembers the
 * table or product code being followed so that it can be muted later. Appearing starts the loop
 * and disappearing stops it, so a screen pushed on top needs no extra call to resume scanning on
 * return.
 */
#include "shops/KXQRCodeReaderViewController.h"

#include <cctype>

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/KXUserInfo.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/BusyRequest.h"
#include "kit/widgets/CodeScan.h"
#include "mall/product/KXProductDetailViewController.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Url.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shops/ScannedCode.h"

namespace {

// Points the line moves on each timer tick; with a tick every 0.02 seconds that is 200 points a
// second.
constexpr double kReaderLineStep = 4;

}  // namespace

KXQRCodeReaderViewController::KXQRCodeReaderViewController() { pageName = "PageKXQRCodeReaderViewController"; }

KXQRCodeReaderViewController::~KXQRCodeReaderViewController() {
    // Either can be null here: the timer until the first startScan, the session when setupCamera
    // got no scan.
    if (timer) timer->invalidate();
    if (session) session->stopRunning();
    // Cancelling ends the busy exchange, which takes the indicator away once.
    if (tableInfoRequest) tableInfoRequest->cancel();
}

void KXQRCodeReaderViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::black());
    setView(v);
}

void KXQRCodeReaderViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("二维码");
    auto v = view();
    const double W = MainScreen::bounds().width();
    const double s = W / 320;
    // Laid out for a 320-point width and scaled from there. The hint, the line, the outline and
    // the camera's scan window are all placed from this rectangle, so it has to be set before any
    // of them.
    scanRect = {s * 54, s * 78, s * 210, s * 210};

    backImageView = ui::ImageView::create(v->bounds());
    backImageView->setImage(kitImage(MainScreen::bounds().height() == 480 ? "sm_scan_rect_4s" : "sm_scan_rect"));
    backImageView->userInteractionEnabled = true;
    backImageView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    v->addSubview(backImageView);
    if (backImageView->image().isNull()) {
        // Without the frame picture the window still shows where to hold the code.
        auto outline = ui::View::create(scanRect);
        outline->setBorder(1, gfx::Color::whiteLevel(1, 0.8));
        outline->userInteractionEnabled = false;
        backImageView->addSubview(outline);
    }

    auto hint = hintLabel = ui::Label::create(gfx::Rect{0, scanRect.maxY() + 20, W, 18});
    hint->setTextColor(gfx::Color::white());
    hint->setFont(gfx::Font::system(16));
    hint->setTextAlignment(gfx::TextAlignment::Center);
    hint->setText("对准二维码到框内，即可自动扫描");
    backImageView->addSubview(hint);

    auto torch = ui::Button::createWithType(ui::ButtonType::Custom);
    torch->setFrame({(W - 44) / 2, hint->frame().maxY() + 20, 44, 44});
    torch->setImageForState(kitImage("sm_light"), ui::ControlStateBit::Normal);
    torch->testId = "reader.torch";
    torch->addAction(ui::ControlEvent::TouchUpInside, [weak = weakSelf<KXQRCodeReaderViewController>()](ui::Control&) {
        if (auto me = weak.lock()) me->turnOnLed();
    });
    backImageView->addSubview(torch);

    lineImageView = ui::ImageView::create(gfx::Rect{scanRect.x(), scanRect.y(), scanRect.width(), 4});
    lineImageView->setImage(kitImage("scan_line"));
    v->addSubview(lineImageView);

    // Built transparent and not yet part of the view. getBilliardsTableInfoWithMerId adds it and
    // fades it in during a table lookup; viewDidAppear and resume take it out again.
    maskView = ui::View::create(v->bounds());
    maskView->setBackgroundColor(gfx::Color::white());
    maskView->setAlpha(0);
    maskView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    setupCamera();
}

void KXQRCodeReaderViewController::setupCamera() {
    std::weak_ptr<KXQRCodeReaderViewController> weak = weakSelf<KXQRCodeReaderViewController>();
    auto scan =
        openCodeScan(*view(), scanRect, {gfx::CodeSymbology::QR}, [weak](const std::vector<std::string>& codes) {
            if (auto me = weak.lock()) me->captureOutput(codes);
        });
    // With no scan, session and preview stay null. The screen still opens, and the methods that
    // use the two check them first.
    if (!scan) return;
    session = scan->session;
    preview = scan->preview;
}

void KXQRCodeReaderViewController::viewDidAppear(bool animated) {
    KXMallViewBaseController::viewDidAppear(animated);
    // Back from a table's screen: the cover of the lookup would hide a camera that scans again.
    maskView->removeFromSuperview();
    maskView->setAlpha(0);
    // Coming back to this screen allows every code again, including the one that was just muted.
    lastUnusable_.clear();
    startScan();
    // Direction, step count and frame together describe the line's position, so they are reset
    // together and the sweep begins at the top.
    upToDown = true;
    num = 0;
    lineImageView->setFrame({scanRect.x(), scanRect.y(), scanRect.width(), 4});
}

void KXQRCodeReaderViewController::viewDidDisappear(bool animated) {
    KXMallViewBaseController::viewDidDisappear(animated);
    stopScan();
}

void KXQRCodeReaderViewController::startScan() {
    // Codes are accepted again from here on, so a caller that wants to mute a text must set
    // lastUnusable_ before calling startScan.
    scanOver = false;
    if (hintLabel) hintLabel->setHidden(false);
    // The old timer has to end first: two running timers would both call lineAnimation and the
    // line would move twice as fast.
    if (timer) timer->invalidate();
    std::weak_ptr<KXQRCodeReaderViewController> weak = weakSelf<KXQRCodeReaderViewController>();
    timer = fnd::Timer::scheduled(0.02, true, [weak](fnd::Timer&) {
        if (auto me = weak.lock()) me->lineAnimation();
    });
    // The sweeping line never ends: the screen is settled while it moves.
    timer->decorative = true;
    if (session) session->startRunning();
}

void KXQRCodeReaderViewController::stopScan() {
    if (session) session->stopRunning();
    if (timer) timer->invalidate();
}

void KXQRCodeReaderViewController::lineAnimation() {
    if (!isViewLoaded() || !view()->superview()) return;
    // The camera picture is fetched on the line's own tick, so the preview stands still as soon as
    // stopScan ends the timer.
    if (preview) preview->setImage(ui::CodeCamera::shared().picture());
    const double top = scanRect.y(), h = scanRect.height();
    double y = top;
    if (upToDown) {
        ++num;
        if (num * kReaderLineStep > h - 4) {
            y = top + h;
            upToDown = false;
        } else {
            y = top + num * kReaderLineStep;
        }
    } else {
        // The way up counts the same steps back: from 52 the line goes to 204, and when the count
        // falls from 1 to 0 it lands on the top and turns. A full round takes 104 ticks, about 2.1
        // seconds.
        const int before = num--;
        if (before > 1) {
            y = top + num * kReaderLineStep;
        } else {
            y = top;
            upToDown = true;
        }
    }
    lineImageView->setFrame({scanRect.x(), y, scanRect.width(), 4});
}

void KXQRCodeReaderViewController::turnOnLed() {
    auto& camera = ui::CodeCamera::shared();
    // Leaving before the lock keeps lock and unlock paired, and ledOn stays as it was on a device
    // without a torch.
    if (!camera.hasTorch) return;
    camera.lockForConfiguration();
    ledOn = !ledOn;
    camera.setTorchMode(ledOn ? ui::TorchMode::On : ui::TorchMode::Off);
    camera.flashOn = ledOn;
    camera.unlockForConfiguration();
}

void KXQRCodeReaderViewController::captureOutput(const std::vector<std::string>& codes) {
    if (codes.empty()) return;
    // When one delivery holds several codes, only the first is looked at.
    handleScannerResult(codes.front());
}

KXQRCodeReaderViewController::Code KXQRCodeReaderViewController::decodeStr(const std::string& text) {
    return scanned::clubCode(text);
}

// Tries three kinds in a fixed order: a travel link, a table code with "btid", then a product code
// whose "type" is 1. A text with both "btid" and "type" therefore counts as a table code.
void KXQRCodeReaderViewController::handleScannerResult(const std::string& text) {
    // A code already taken is not routed twice, whatever its kind: stopScan does not stop codes
    // the camera had already delivered.
    if (scanOver || text == lastUnusable_) return;
    const std::string travel = local::hostBase(local::LocalHost::Travel);
    // An empty travel host skips the link test, and the text goes on to the other kinds.
    if (auto linkQuery = travel.empty() ? std::nullopt : scanned::travelLinkQuery(text, travel)) {
        // A query of sid=12&type=3 opens ticketing with strScenicId "12" and strTicketType "3".
        scanned::Code query = scanned::pairs(scanned::split(*linkQuery, '&'));
        const std::string sid = scanned::value(query, "sid");
        // Refused before stopScan, so the camera keeps running and scanOver stays false.
        if (sid.empty()) return unusable(text);
        stopScan();
        scanOver = true;
        // A link without "type" hands on an empty type.
        auto tickets = ScreenRegistry::shared().make(
            screens::kTicketing, {{"strScenicId", sid}, {"strTicketType", scanned::value(query, "type")}});
        if (!tickets) return resume("暂不支持该景点购票", text);
        push(tickets);
        return;
    }
    if (text.empty()) return;
    Code code = decodeStr(text);
    const std::string btid = scanned::value(code, "btid");
    if (!btid.empty()) {
        stopScan();
        scanOver = true;
        // Kept for resume, which mutes this text if the lookup fails; otherwise the same code
        // would start the next lookup at once.
        codeInFlight_ = text;
        // A code without "mid" asks with an empty merchant; the host answers for itself.
        getBilliardsTableInfoWithMerId(scanned::value(code, "mid"), btid);
        return;
    }
    if (fnd::longLongValue(scanned::value(code, "type")) != 1) return unusable(text);
    stopScan();
    scanOver = true;
    codeInFlight_ = text;
    // The product id and the delegate must be in place before showInView, because loading the
    // card's view starts the product request when an id is set.
    auto card = KXQrcodeResultViewController::create();
    auto it = code.find("product_id");
    if (it != code.end()) card->setGoodsId(it->second);
    card->setDelegate(weakSelf<KXQRCodeReaderViewController>());
    // The card lies over the window; the hint under it would only show through in pieces.
    hintLabel->setHidden(true);
    card->showInView();
}

void KXQRCodeReaderViewController::unusable(const std::string& text, const std::string& message) {
    // Only one text is remembered. Unusable codes A, B and then A again give three messages, while
    // A held still before the lens gives one.
    lastUnusable_ = text;
    ui::Hud::showToast(message);
}

void KXQRCodeReaderViewController::resume(const std::string& message, const std::string& code) {
    // The same code, still before the lens, is not taken again until another one was seen.
    lastUnusable_ = code;
    ui::Hud::showToast(message);
    maskView->removeFromSuperview();
    maskView->setAlpha(0);
    // Last on purpose: the text is muted and the cover is gone before codes are accepted again.
    startScan();
}

void KXQRCodeReaderViewController::getBilliardsTableInfoWithMerId(const std::string& merId, const std::string& btId) {
    auto v = view();
    // The retry alert hides the mask with setHidden, so fading its alpha alone would not bring it
    // back for a second lookup.
    maskView->setHidden(false);
    if (!maskView->superview()) v->addSubview(maskView);
    auto mask = maskView;
    ui::View::animate(0.15, [mask] { mask->setAlpha(1); });
    if (tableInfoRequest) tableInfoRequest->cancel();
    tableInfoRequest = BilliardsTableInfoRequest::create();
    local::prepareEnvelope(*tableInfoRequest, BilliardsTableInfoRequest::url());
    auto user = KXUserInfo::getUserInfo();
    // Without a signed-in member the lookup still goes out, with an empty UId.
    tableInfoRequest->UId = user && user->userId ? *user->userId : std::string();
    tableInfoRequest->merId = merId;
    tableInfoRequest->btId = btId;
    sendBusy(tableInfoRequest, self(), nullptr,
             [this](const RequestResult& r, const std::optional<fnd::Error>&) { routeTable(r); });
    // A lookup that ended without its answer (-1, 918) gives the camera back.
    whenEndedSilently(tableInfoRequest, self(), [this](SilentEnd why, int64_t) {
        // A cancel comes from the destructor or from a newer lookup, and neither wants a message
        // or a restarted camera.
        if (why != SilentEnd::Cancelled) resume("获取球桌信息失败", codeInFlight_);
    });
}

// No response or an unreadable table asks the member whether to try again; a refusal from the host
// shows its message and resumes scanning at once. A success without "data" opens the scan info
// screen with type 4, and otherwise the table's state picks the screen.
void KXQRCodeReaderViewController::routeTable(const RequestResult& r) {
    if (!r.response) return getTableInfoFailedWithMsg("无法连接服务器，确定重新连接吗？");
    const auto& reply = r.response->jsonDic;
    if (!local::envelopeSucceeded(reply))
        return resume(local::envelopeMessage(reply).value_or("获取球桌信息失败"), codeInFlight_);
    const fnd::Value* data = local::objectAt(reply, "data");
    auto& registry = ScreenRegistry::shared();
    if (!data) return push(registry.make(screens::kBilliardsScanInfo, {{"type", 4}}));
    tableInfo = BilliardsTableInfo::fromDictionary(*data);
    if (!tableInfo) return getTableInfoFailedWithMsg("未获取到该球桌的状态，确定重新获取吗？");
    // The next screens get the record as it was received, not the parsed tableInfo.
    const fnd::Value record = *data;
    switch (tableInfo->stateForMember()) {
        case BilliardsTableState::OwnOrderRunning:
            return push(registry.make(screens::kKXBuyDrinks, {{"billiardsTableInfo", record}}));
        case BilliardsTableState::UsedByOther:
            return push(registry.make(screens::kBilliardsScanInfo, {{"type", 2}}));
        case BilliardsTableState::Free:
        case BilliardsTableState::FreeAgain:
            // The ids come from the request, so the next screen gets exactly those that were
            // scanned.
            return push(registry.make(screens::kBilliardsScanInfo, {{"type", 1},
                                                                    {"merId", tableInfoRequest->merId},
                                                                    {"btId", tableInfoRequest->btId},
                                                                    {"billiardsTableInfo", record}}));
        case BilliardsTableState::AwaitingPayment:
            return push(registry.make(screens::kKXOrderPay, {{"billiardsTableInfo", record},
                                                             {"isPayStatus", tableInfo->OrderStatus.value_or("")}}));
        case BilliardsTableState::Disabled:
            return push(registry.make(screens::kBilliardsScanInfo, {{"type", 3}}));
        case BilliardsTableState::Unknown:
            return getTableInfoFailedWithMsg("未获取到该球桌的状态，确定重新获取吗？");
    }
}

void KXQRCodeReaderViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
    auto nav = navigationController();
    // A screen that could not be made, or a missing navigation controller, ends in a message and a
    // new scan instead of a stopped camera.
    if (!screen || !nav) return resume("暂不支持该二维码", codeInFlight_);
    nav->pushViewController(screen, true);
}

void KXQRCodeReaderViewController::getTableInfoFailedWithMsg(const std::string& message) {
    retryAlert =
        ui::AlertView::createWith("温馨提示", message, weakSelf<KXQRCodeReaderViewController>(), "取消", {"确定"});
    retryAlert->show();
}

void KXQRCodeReaderViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) {
    retryAlert.reset();
    if (index == alert.cancelButtonIndex) {
        if (auto nav = navigationController()) nav->popViewController(true);
        return;
    }
    // Confirming does not resend the request. It uncovers the camera and scans again, and since
    // the table's code was never muted, reading it once more starts a new lookup.
    maskView->setHidden(true);
    startScan();
}

void KXQRCodeReaderViewController::resultViewControllerDidDismiss() {
    // The card's code, likely still before the lens, is not read again until another one was seen.
    lastUnusable_ = codeInFlight_;
    // This also shows the hint again, which was hidden while the card lay over the window.
    startScan();
}

void KXQRCodeReaderViewController::resultViewControllerDidCheckDetail(const std::string& goodsId) {
    auto detail = KXProductDetailViewController::create();
    detail->goodsId = goodsId;
    detail->setTitle("商品详情");
    // Scanning is not restarted here; viewDidAppear does that when the member comes back from the
    // product page.
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

void KXQRCodeReaderViewController::resultViewControllerDidAddCart() {
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}
