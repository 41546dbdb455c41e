/*
 * Lays out a scrolling notice with a picture, a title, an explanation and a panel of two buttons,
 * and handles where those buttons lead. Cancel goes back one screen; the other button unwinds the
 * navigation stack in a way that depends on the screen at its bottom. The navigation bar is hidden
 * while the notice shows and restored when it leaves. The notice can also push another screen and
 * then take itself out of the stack.
 */
#include "mine/KXNormalLeakViewController.h"

#include "kit/AppShell.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/TabContainer.h"
#include "local/merchant/BusinessMapViewController.h"
#include "local/merchant/BusinessRootCtrl.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"

namespace {
constexpr uint64_t kEarnTab = 2;
void selectEarnTab() {
    if (auto tabs = AppShell::shared().tabContainer()) tabs->setCurrentSelectIndex(kEarnTab);
}
}  // namespace

// The views are placed from top to bottom, each one measured from the bottom edge of the one
// before. A change in height above therefore moves everything below, and each view must be sized
// before its centre is set.
void KXNormalLeakViewController::loadView() {
    const gfx::Rect screen = MainScreen::bounds();
    const double sw = screen.width(), sh = screen.height();
    auto v = ui::View::create(gfx::Rect{0, 0, sw, sh});
    v->setBackgroundColor(gfx::Color::rgb255(248, 247, 251));
    setView(v);
    auto scroll = ui::ScrollView::create(v->bounds());
    scroll->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    v->addSubview(scroll);
    auto weak = weakSelf<KXNormalLeakViewController>();

    auto image = ui::ImageView::create(kitImage("lack_points"));
    image->sizeToFit();
    image->setCenter({sw / 2, 40 + image->frame().height() / 2});
    scroll->addSubview(image);

    auto title = ui::Label::create();
    title->setText("亲, 您的现金券不足");
    title->setFont(gfx::Font::system(22));
    title->setTextColor(gfx::Color::black());
    title->sizeToFit();
    title->setCenter({sw / 2, image->frame().maxY() + 10 + title->frame().height() / 2});
    scroll->addSubview(title);

    auto body = ui::Label::create();
    body->setFont(gfx::Font::system(15));
    body->setTextColor(gfx::Color::whiteLevel(0.63));
    body->setBackgroundColor(gfx::Color::clear());
    body->setNumberOfLines(0);
    body->setText(kBody);
    // Measures the wrapped text at the screen width less 20 points on each side. The height of
    // 10000 is there only so that the text is not cut short.
    auto fit = body->sizeThatFits({sw - 40, 10000});
    body->setFrame({0, 0, std::min(fit.width, sw - 40), fit.height});
    body->setCenter({sw / 2, title->frame().maxY() + 25 + fit.height / 2});
    scroll->addSubview(body);

    auto waveImage = kitImage("vipUpgrade_img_wave");
    const double waveH = waveImage.size().height;
    double y = body->frame().maxY() + 20;
    // On a tall screen the button panel sits at the bottom edge.
    double extra = sh - y - (waveH + 150);
    // With a screen height of 667, y at 400 and a wave 30 high, extra is 667 - 400 - 180 = 87. The
    // wave moves to 487 and the panel ends exactly at 667. When extra is negative, y stays and the
    // content scrolls.
    if (extra > 0) y += extra;
    auto wave = ui::ImageView::create(waveImage);
    wave->setFrame({0, y, sw, waveH});
    scroll->addSubview(wave);

    auto panel = ui::View::create(gfx::Rect{0, wave->frame().maxY(), sw, 150});
    panel->setBackgroundColor(gfx::Color::white());
    // At a width of 320 each button is 130 wide. With centres at 80 and 240 they span 15 to 145
    // and 175 to 305.
    const double bw = (sw - 60) / 2;
    auto button = [&](const char* text, gfx::Color color, const char* image, double cx, const char* id) {
        auto b = ui::Button::create(gfx::Rect{0, 50, bw, 50});
        // Setting the centre replaces the zero x of the frame and keeps its size. A centre of 75
        // with a height of 50 leaves the button at 50 to 100 in the panel.
        b->setCenter({cx, 75});
        b->setTitleForState(std::string(text), ui::ControlStateBit::Normal);
        b->setTitleColorForState(color, ui::ControlStateBit::Normal);
        b->setBackgroundImageForState(kitImage(image).resizable({6, 6, 6, 6}), ui::ControlStateBit::Normal);
        b->testId = id;
        panel->addSubview(b);
        return b;
    };
    button("取消", gfx::Color::black(), "vipUpgrade_img_btn1", sw / 4, "normalLeak.cancel")
        ->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto self = weak.lock()) self->cancelAction();
        });
    button("去赚现金券", gfx::Color::white(), "vipUpgrade_img_btn2", sw * 3 / 4, "normalLeak.go")
        ->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto self = weak.lock()) self->goAction();
        });
    scroll->addSubview(panel);
    // The content ends at the panel's lower edge, so the buttons can be reached by scrolling on a
    // short screen.
    scroll->setContentSize({sw, panel->frame().maxY()});
}

void KXNormalLeakViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

void KXNormalLeakViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // Hidden again on each appearance, because viewWillDisappear shows the bar when another screen
    // covers the notice.
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
}

void KXNormalLeakViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
}

void KXNormalLeakViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

// Three cases, chosen by the first controller of the stack: a merchant root is dismissed, a
// merchant map is returned to with a flag set, and any other root is returned to with the earn tab
// selected. Without a navigation controller nothing happens.
void KXNormalLeakViewController::goAction() {
    auto nav = navigationController();
    if (!nav || nav->viewControllers().empty()) return;
    auto first = nav->viewControllers().front();
    if (std::dynamic_pointer_cast<BusinessRootCtrl>(first)) {
        // That stack was presented over the tab container.
        selectEarnTab();
        nav->dismissViewController(true);
        return;
    }
    nav->setNavigationBarHidden(false, false);
    if (auto map = std::dynamic_pointer_cast<BusinessMapViewController>(first)) {
        // Set before the pop, so the map already has the flag when it comes back into view.
        map->isNormalLeakViewController = true;
        nav->popToRootViewController(true);
        return;
    }
    nav->popToRootViewController(true);
    selectEarnTab();
}

void KXNormalLeakViewController::pushViewControllerThenRemoveSelf(const std::shared_ptr<ui::ViewController>& vc) {
    auto nav = navigationController();
    if (!nav) return;
    // The strong reference keeps the notice alive until the push has finished, so the comparison
    // below still has a valid object to look for. The navigation controller is held weakly.
    auto keep = self<KXNormalLeakViewController>();
    std::weak_ptr<ui::NavigationController> weakNav = nav;
    nav->pushViewController(vc, true, [weakNav, keep] {
        // Going back from the pushed screen skips the notice.
        if (auto n = weakNav.lock()) {
            std::vector<std::shared_ptr<ui::ViewController>> rest;
            // Rebuilds the stack without the notice: root, notice, pushed screen becomes root,
            // pushed screen. It is set without animation, as the visible screen stays the same.
            for (const auto& c : n->viewControllers())
                if (c != keep) rest.push_back(c);
            n->setViewControllers(rest, false);
        }
    });
}
