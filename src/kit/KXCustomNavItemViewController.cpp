/*
 * Gives a screen its themed navigation bar, title label and left button. The bar belongs to the
 * navigation controller and is shared by its screens, so the theme last applied is recorded in the
 * controller's tag, and checkTheme repaints only when that differs from the screen's own
 * navbarTheme. This runs when the view loads and again at each appearance. The left button is
 * chosen in viewDidLoad from leftItemType, or put off to the first appearance inside a stack.
 */
#include "kit/KXCustomNavItemViewController.h"
#include "kit/KitImages.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace {

// The theme is attached to the navigation controller in its opaque tag,
// offset so that an untouched controller (tag 0) counts as theme 0.
constexpr int kThemeTagBase = 0x4b580000;

std::shared_ptr<ui::Button> barButton() {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setFrame({0, 0, 48, 30});
    return b;
}

}  // namespace

KXCustomNavItemViewController::KXCustomNavItemViewController() : canDragBack(true) {}

KXCustomNavItemViewController::KXCustomNavItemViewController(NibInit n) : KXCustomTitleViewController(n) {}

// A tag of 0x4b580002 gives theme 2; a tag below the base was not written by the setter and gives
// 0.
uint64_t KXCustomNavItemViewController::themeOf(const ui::NavigationController& nav) {
    if (nav.tag >= kThemeTagBase) return static_cast<uint64_t>(nav.tag - kThemeTagBase);
    return 0;
}

uint64_t KXCustomNavItemViewController::getNavigationControllerTheme() const {
    auto nav = navigationController();
    return nav ? themeOf(*nav) : 0;
}

void KXCustomNavItemViewController::setNavigationControllerTheme(uint64_t theme) {
    // The mask keeps the sum between the base and base + 0xffff, which fits an int and which
    // themeOf can read back.
    if (auto nav = navigationController()) nav->tag = kThemeTagBase + static_cast<int>(theme & 0xffff);
}

// An untouched controller already counts as theme 0, so a theme 0 screen leaves its bar as it is.
// With no controller nothing can be painted or recorded, and the check at the next appearance
// makes up for it.
void KXCustomNavItemViewController::checkTheme() {
    if (getNavigationControllerTheme() != navbarTheme) {
        reloadNavbarTheme();
        setNavigationControllerTheme(navbarTheme);
    }
}

void KXCustomNavItemViewController::viewDidLoad() {
    KXCustomTitleViewController::viewDidLoad();
    checkTheme();
    // Type 2 shows a cross and type 1 a back arrow; other values add no left item here.
    if (leftItemType == 2) {
        auto b = barButton();
        // The white cross of the app's own pictures, on the bar's red.
        b->setImageForState(kitImage("icon_close2"), ui::ControlStateBit::Normal);
        b->adjustsImageWhenHighlighted = false;
        std::weak_ptr<KXCustomNavItemViewController> weak = weakSelf<KXCustomNavItemViewController>();
        b->addTarget(
            weak,
            [weak](ui::Control&) {
                if (auto s = weak.lock()) s->backToRootViewController();
            },
            ui::ControlEvent::TouchUpInside);
        navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::createWithCustomView(b));
    } else if (leftItemType == 1) {
        auto nav = navigationController();
        // The arrow needs a screen beneath this one: a stack of two gets it, a stack of one does
        // not. With no stack yet, the choice is left to addPendingBackItem.
        if (nav && nav->viewControllers().size() >= 2)
            navigationItem()->setLeftBarButtonItem(backItemBar());
        else if (!nav)
            backItemPending_ = true;
    }
    applyTitleColor();
}

void KXCustomNavItemViewController::addPendingBackItem() {
    // A view loaded before its screen was pushed (a caller touching view() first) had no stack to
    // look at; the first appearance inside one decides, unless the screen chose its own left side.
    auto nav = navigationController();
    // The flag stays set while there is no stack, so the next appearance tries again; once a stack
    // is found the choice is made a single time.
    if (!nav) return;
    backItemPending_ = false;
    auto item = navigationItem();
    if (nav->viewControllers().size() >= 2 && !item->leftBarButtonItem() && !item->hidesBackButton())
        item->setLeftBarButtonItem(backItemBar());
}

// Themes 1 and 2 replace the title view with a label of their own, filled with the title as it
// stands at this call; other themes leave the title view alone.
void KXCustomNavItemViewController::applyTitleColor() {
    if (navbarTheme != 1 && navbarTheme != 2) return;
    auto label = ui::Label::create(gfx::Rect{0, 0, 160, 30});
    label->setTextColor(navbarTheme == 2 ? gfx::Color::black() : gfx::Color::fromHex("555555", 1));
    label->setFont(gfx::Font::system(19));
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setText(title());
    markLongTitle(*label);
    navigationItem()->setTitleView(label);
}

void KXCustomNavItemViewController::viewWillAppear(bool animated) {
    KXCustomTitleViewController::viewWillAppear(animated);
    // Another screen of the stack may have repainted the shared bar since this one was last shown,
    // hence the theme check on every appearance.
    if (backItemPending_) addPendingBackItem();
    checkTheme();
}

void KXCustomNavItemViewController::setTitle(const std::string& t) { KXCustomTitleViewController::setTitle(t); }

// Themes 0 and 1 share one picture. A theme above 3 has no picture and keeps the present
// background, but the status bar style is set in every case.
void KXCustomNavItemViewController::reloadNavbarTheme() {
    const char* name = nullptr;
    switch (navbarTheme) {
        case 0:
        case 1:
            name = "navbar_bg_128";
            break;
        case 2:
            name = "navbar_bg_128_blue";
            break;
        case 3:
            name = "flower_bg_title_bar_128";
            break;
        default:
            break;
    }
    auto nav = navigationController();
    if (name && nav) nav->navigationBar()->setBackgroundImage(kitImage(name).stretchable(1, 0));
    ui::Application::shared().statusBarStyle = 0;
}

// Without a highlighted picture the button's automatic change on touch is switched off, so it
// looks the same while pressed.
std::shared_ptr<ui::BarButtonItem> KXCustomNavItemViewController::makeBackItem(const char* normal,
                                                                               const char* highlighted) {
    auto b = barButton();
    b->setImageForState(kitImage(normal), ui::ControlStateBit::Normal);
    if (highlighted)
        b->setImageForState(kitImage(highlighted), ui::ControlStateBit::Highlighted);
    else
        b->adjustsImageWhenHighlighted = false;
    b->testId = "back";
    // The screen keeps this item in backItemBar_, so a strong reference in the action would tie
    // button and screen into a cycle that keeps both alive.
    std::weak_ptr<KXCustomNavItemViewController> weak = weakSelf<KXCustomNavItemViewController>();
    b->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->backToRootViewController();
        },
        ui::ControlEvent::TouchUpInside);
    return ui::BarButtonItem::createWithCustomView(b);
}

std::shared_ptr<ui::BarButtonItem> KXCustomNavItemViewController::backItemBar() {
    // The item is made once, with the picture for the theme of that moment, so navbarTheme has to
    // be set before the first call; a later change does not swap the arrow.
    if (!backItemBar_) {
        if (navbarTheme == 2)
            backItemBar_ = makeBackItem("btn_back_arrow_blue", nullptr);
        else if (navbarTheme == 1)
            backItemBar_ = makeBackItem("nav_back_itembar", nullptr);
        else
            backItemBar_ = makeBackItem("btn_back_arrow", "btn_back_arrow_focus");
    }
    return backItemBar_;
}

std::shared_ptr<ui::BarButtonItem> KXCustomNavItemViewController::homeItemBar() {
    if (!homeItemBar_) {
        auto b = barButton();
        b->setImageForState(kitImage("home_itembar_normal"), ui::ControlStateBit::Normal);
        b->setImageForState(kitImage("home_itembar_press"), ui::ControlStateBit::Highlighted);
        b->adjustsImageWhenHighlighted = false;
        // Held weakly for the same reason as in makeBackItem, as homeItemBar_ is kept by the
        // screen too.
        std::weak_ptr<KXCustomNavItemViewController> weak = weakSelf<KXCustomNavItemViewController>();
        b->addTarget(
            weak,
            [weak](ui::Control&) {
                if (auto s = weak.lock()) s->backToHomeViewController();
            },
            ui::ControlEvent::TouchUpInside);
        homeItemBar_ = ui::BarButtonItem::createWithCustomView(b);
    }
    return homeItemBar_;
}

// Gives no colour for a theme above 3, so callers must handle an empty result.
std::optional<gfx::Color> KXCustomNavItemViewController::navBarTitleColor() const {
    switch (navbarTheme) {
        case 0:
        case 1:
            return gfx::Color::black();
        case 2:
            return gfx::Color::whiteLevel(0.4, 1);
        case 3:
            return gfx::Color::white();
        default:
            return std::nullopt;
    }
}

// Goes back a single screen, whatever the name suggests: from a stack of A, B, C it lands on B.
// Both the cross and the back arrow end here.
void KXCustomNavItemViewController::backToRootViewController() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

// Drops everything above the bottom screen: from A, B, C it lands on A.
void KXCustomNavItemViewController::backToHomeViewController() {
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}
