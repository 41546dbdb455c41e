/*
 * Runs a camera scan inside a window scaled to the screen and gives back the first code read.
 * viewDidLoad builds the hint, the torch button and the moving line and opens the camera session;
 * viewWillAppear starts session and timer, and viewWillDisappear stops both. Timer ticks move the
 * line and copy the camera picture into the preview. Codes read come to captureOutput, which stops
 * the scan, calls didGetCode and pops the screen. The callbacks hold the controller weakly, so a
 * late one does nothing once it is gone.
 */
#include "mall/aftersale/KXCodeCheckViewController.h"

#include <cmath>

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/widgets/CodeScan.h"
#include "mall/aftersale/KXCodeCheckView.h"
#include "platform/foundation/Timer.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kScanPage = "PageKXCodeCheckViewController";
constexpr double kLineStep = 4;
}  // namespace

KXCodeCheckViewController::~KXCodeCheckViewController() {
    // The timer repeats until it is invalidated, so it is ended here too, in case
    // viewWillDisappear never ran.
    if (timer) timer->invalidate();
    if (session) session->stopRunning();
}

void KXCodeCheckViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = KXCodeCheckView::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::black());
    setView(v);
}

void KXCodeCheckViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kScanPage;
    setTitle("扫码");
    auto v = view();
    const double s = MainScreen::bounds().width() / 320;
    // Position and size scale by the screen width alone, which keeps the window's shape: at 320
    // points it is 250 by 130, at 375 points about 293 by 152.
    scanRect = {34 * s, 68 * s, 250 * s, 130 * s};

    auto hint = ui::Label::create(gfx::Rect{0, scanRect.maxY() + 20, MainScreen::bounds().width(), 18});
    hint->setTextColor(gfx::Color::white());
    hint->setFont(gfx::Font::system(16));
    hint->setTextAlignment(gfx::TextAlignment::Center);
    hint->setText("对准二维码/条形码到框内，即可自动扫描");
    v->addSubview(hint);

    auto torch = ui::Button::createWithType(ui::ButtonType::Custom);
    torch->setFrame({(v->bounds().width() - 44) / 2, hint->frame().maxY() + 20, 44, 44});
    torch->setImageForState(kitImage("sm_light"), ui::ControlStateBit::Normal);
    torch->testId = "scanner-torch";
    auto weak = weakSelf<KXCodeCheckViewController>();
    torch->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->turnOnLed();
    });
    v->addSubview(torch);

    lineImageView = ui::ImageView::create(gfx::Rect{scanRect.x(), scanRect.y(), scanRect.width(), 4});
    lineImageView->setImage(kitImage("scan_line"));
    v->addSubview(lineImageView);
    setupCamera();
}

void KXCodeCheckViewController::setupCamera() {
    auto weak = weakSelf<KXCodeCheckViewController>();
    auto scan = openCodeScan(
        *view(), scanRect,
        {gfx::CodeSymbology::QR, gfx::CodeSymbology::EAN13, gfx::CodeSymbology::EAN8, gfx::CodeSymbology::Code128},
        [weak](const std::vector<std::string>& codes) {
            if (auto self = weak.lock()) self->captureOutput(codes);
        });
    // Without a scan, session and preview stay null; the later methods test both for that reason,
    // and the line still sweeps.
    if (!scan) return;
    session = scan->session;
    preview = scan->preview;
}

void KXCodeCheckViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    upToDown = true;
    num = 0;
    lineImageView->setFrame({scanRect.x(), scanRect.y(), scanRect.width(), 4});
    startScan();
}

void KXCodeCheckViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    stopScan();
}

void KXCodeCheckViewController::startScan() {
    scanOver = false;
    // Ends an earlier timer first, since two running together would both step num and move the
    // line at double speed.
    if (timer) timer->invalidate();
    auto weak = weakSelf<KXCodeCheckViewController>();
    timer = fnd::Timer::scheduled(0.02, true, [weak](fnd::Timer&) {
        if (auto self = weak.lock()) self->lineAnimation();
    });
    // The sweeping line never ends: the screen is settled while it moves.
    timer->decorative = true;
    if (session) session->startRunning();
}

void KXCodeCheckViewController::stopScan() {
    if (session) session->stopRunning();
    if (timer) timer->invalidate();
}

void KXCodeCheckViewController::stopTimer() {
    if (timer) timer->invalidate();
    timer.reset();
}

void KXCodeCheckViewController::lineAnimation() {
    // Ticks that come while the view is out of the hierarchy change nothing, so the sweep goes on
    // from the same place.
    if (!isViewLoaded() || !view()->superview()) return;
    if (preview) preview->setImage(ui::CodeCamera::shared().picture());
    const double h = scanRect.height();
    double y = scanRect.y();
    if (upToDown) {
        ++num;
        if (kLineStep * num > h - 4) {
            y = scanRect.y() + h;
            upToDown = false;
        } else {
            y = scanRect.y() + kLineStep * num;
        }
    } else {
        // On the way up num is lowered first: from 32 the line goes to 31 * 4 = 124, and when num
        // was 1 it lands on the top edge and turns down with num at 0.
        const int before = num--;
        if (before > 1) {
            y = scanRect.y() + kLineStep * num;
        } else {
            y = scanRect.y();
            upToDown = true;
        }
    }
    lineImageView->setFrame({scanRect.x(), static_cast<double>(static_cast<float>(y)), scanRect.width(), 4});
}

void KXCodeCheckViewController::turnOnLed() {
    auto& camera = ui::CodeCamera::shared();
    if (!camera.hasTorch) return;
    if (!camera.lockForConfiguration()) return;
    // Flipped only once the camera is locked, so a failed lock leaves ledOn matching the torch.
    ledOn = !ledOn;
    camera.setTorchMode(ledOn ? ui::TorchMode::On : ui::TorchMode::Off);
    camera.flashOn = ledOn;
    camera.unlockForConfiguration();
}

void KXCodeCheckViewController::captureOutput(const std::vector<std::string>& codes) {
    if (codes.empty() || codes.front().empty()) return;
    if (!didGetCode || scanOver) return;
    // Set before the handler runs, so further results are dropped until startScan clears it; one
    // scan gives one code.
    scanOver = true;
    stopScan();
    didGetCode(codes.front());
    if (auto nav = navigationController()) nav->popViewController(true);
}
