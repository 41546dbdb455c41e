/*
 * Builds four tab roots, each in its own navigation controller, and swaps their views under one
 * drawn bar. viewDidLoad creates the tabs and the bar and puts the first tab on screen; later
 * changes go through setCurrentSelectIndexAnimated, whether they start from a touch reported by
 * the bar or from code. That method keeps currentViewController, activeIndex, the bar's selection
 * and the title view in step. The position in viewControllers, the position in items and each
 * item's index must agree, since one number is used for all three.
 */
#include "shell/KXTabbarViewController.h"
#include "kit/KitImages.h"

#include "core/Constants.h"
#include "kit/MainScreen.h"
#include "local/merchant/BusinessMapViewController.h"
#include "mall/home/KXMallHomeViewController.h"
#include "mine/KXMineInfoViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "shell/KXEarnTicketViewController.h"

void KXTabbarViewController::loadView() {
    auto v = ui::View::create(MainScreen::bounds());
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXTabbarViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto weak = weakSelf<KXTabbarViewController>();
    // Tabs and bar are each built only when absent, so a second load of the view does not
    // duplicate them.
    if (viewControllers.empty()) {
        homeViewController = KXMallHomeViewController::create();
        // The roots get a weak pointer back to the container, which owns them through
        // viewControllers; a strong one would form a cycle.
        homeViewController->baseViewController = weak;
        auto map = BusinessMapViewController::create();
        map->baseViewController = weak;
        auto earn = KXEarnTicketViewController::create();
        earn->baseViewController = weak;
        auto mine = KXMineInfoViewController::create();
        mine->baseViewController = weak;
        // This order defines the tab numbers. It must match the table in initTabbarItems and the
        // fixed 0 and 3 used elsewhere for the first and last tab.
        std::vector<std::shared_ptr<ui::ViewController>> roots{homeViewController, map, earn, mine};
        for (auto& r : roots) {
            auto nav = KXNavigationController::createWithRootViewController(r);
            addChildViewController(nav);
            viewControllers.push_back(nav);
        }
        // The first tab is placed by hand because activeIndex already starts at 0, so
        // setCurrentSelectIndexAnimated(0, ...) would return without doing anything.
        auto first = viewControllers.front();
        first->view()->setFrame(view()->bounds());
        view()->addSubview(first->view());
        currentViewController = first;
    }
    if (!tabbar) {
        double s = MainScreen::factor();
        auto b = view()->bounds();
        // With a factor of 1.25 the bar is 48 * 1.25 = 60 high and its top lies 60 above the
        // bottom of the view.
        tabbar = KXTabbarBaseView::create(gfx::Rect{0, b.height() - kBarHeight * s, b.width(), kBarHeight * s});
        // White under its white picture: the bar hides what scrolls under it.
        tabbar->setBackgroundColor(gfx::Color::white());
        tabbar->normalColor = gfx::Color{0.5, 0.5, 0.5, 1};
        tabbar->selectedColor = gfx::Color::fromHex("AD1F24", 1);
        tabbar->backgroudImage = kitImage("store_bg_tab");
        tabbar->delegate = std::weak_ptr<KXTabbarBaseViewDelegate>(self<KXTabbarViewController>());
        tabbar->testId = "tabbar";
        // Must come before setItems, since it fills the items member that is handed to the bar.
        initTabbarItems();
        tabbar->setItems(items);
        // Added after the first tab's view so that the bar lies on top; later tabs are inserted
        // below it for the same reason.
        view()->addSubview(tabbar);
    }
}

// Names just the tab on screen, although all four controllers are children; the hidden ones get
// their transitions from setCurrentSelectIndexAnimated.
std::vector<std::shared_ptr<ui::ViewController>> KXTabbarViewController::appearanceChildren() {
    if (currentViewController) return {currentViewController};
    return {};
}

void KXTabbarViewController::initTabbarItems() {
    // One row per tab. autoLayout picks which of the two image loaders is used for both pictures
    // of the row.
    struct Tab {
        const char* title;
        const char* normal;
        const char* selected;
        bool autoLayout;
    };
    static const Tab tabs[] = {{"商城", "dh_1", "dh_1_on", true},
                               {"实体店", "dh_2", "dh_2_on", true},
                               {"赚现金券", "dh_3", "dh_3_on", true},
                               {"我的", "dh_4", "dh_4_on", false}};
    auto& defaults = fnd::UserDefaults::standard();
    std::vector<std::shared_ptr<KXTabbarItem>> list;
    for (int i = 0; i < 4; ++i) {
        auto item = KXTabbarItem::create();
        item->title = tabs[i].title;
        item->normalImage = tabs[i].autoLayout ? kitImageWithNamedAutoLayout(tabs[i].normal) : kitImage(tabs[i].normal);
        item->selectImage =
            tabs[i].autoLayout ? kitImageWithNamedAutoLayout(tabs[i].selected) : kitImage(tabs[i].selected);
        item->index = i;
        // The last tab starts with a dot when the login flag is set and the red-packet flag is
        // not.
        if (i == 3) item->hasNew = defaults.boolean(kIsLogin) && !defaults.boolean(kIsShowRedpacket);
        list.push_back(item);
    }
    items = list;
}

// Compares addresses of the navigation controllers, so a root screen passed in is not found. Not
// found gives the largest size_t, which the range check in setCurrentSelectIndexAnimated turns
// away.
size_t KXTabbarViewController::indexForViewController(const ui::ViewController* vc) const {
    for (size_t i = 0; i < viewControllers.size(); ++i)
        if (viewControllers[i].get() == vc) return i;
    return static_cast<size_t>(-1);
}

// Swaps the visible tab at once; the animated argument is ignored. The outgoing view leaves before
// the new one is inserted, and each step is wrapped in its own appearance transition.
void KXTabbarViewController::setCurrentSelectIndexAnimated(uint64_t index, bool) {
    // Choosing the active tab again or an index past the end changes nothing, not even the title.
    if (index == activeIndex || index >= viewControllers.size()) return;
    std::shared_ptr<ui::ViewController> r = viewControllers[index];
    if (r != currentViewController) {
        auto current = currentViewController;
        if (current) {
            // A screen presented over the old tab is closed first, so it does not stay up over the
            // new one.
            if (current->presentedViewController()) current->dismissViewController(false);
            current->beginAppearanceTransition(false, false);
            current->view()->removeFromSuperview();
            current->endAppearanceTransition();
            // A tab not seen keeps no pictures, as a covered screen does; it takes them back when
            // chosen again.
            ui::ImageLoader::shared().releaseScreenPictures(*current->view());
        }
        currentViewController = r;
        // A tab chosen for the first time has no view yet and so no released pictures to take
        // back; asking for its view here would load it too early.
        if (r->isViewLoaded()) ui::ImageLoader::shared().restoreScreenPictures(*r->view());
        r->beginAppearanceTransition(true, false);
        // The frame is set on each switch because the container may have changed size while this
        // tab was out of the hierarchy.
        r->view()->setFrame(view()->bounds());
        view()->insertSubviewBelow(r->view(), tabbar.get());
        r->endAppearanceTransition();
    }
    activeIndex = index;
    // Selects without a change event, so the bar does not report this switch back to the delegate.
    tabbar->setSelectedItemIndex(static_cast<int64_t>(index));
    updateTitleView();
}

// Gives the first tab a logo and the others the title of their root screen. Going from tab 0 to 1
// replaces the logo with a new label; going from 1 to 2 finds that label and changes only its
// text.
void KXTabbarViewController::updateTitleView() {
    auto item = navigationItem();
    if (activeIndex == 0) {
        auto logo = ui::ImageView::create(kitImage("navtitleview_logo"));
        logo->setFrame({0, 0, 70, 25});
        item->setTitleView(logo);
        return;
    }
    // Takes the bottom controller of the stack, so the title stays that of the root even when
    // other screens are pushed. The stack must not be empty.
    const std::string& rootTitle = viewControllers[activeIndex]->viewControllers().front()->title();
    if (auto label = std::dynamic_pointer_cast<ui::Label>(item->titleView())) {
        label->setText(rootTitle);
        return;
    }
    double s = MainScreen::factor();
    auto label = ui::Label::create(gfx::Rect{0, 0, 160 * s, 30 * s});
    label->setTextColor(gfx::Color::rgb255(161, 0, 0));
    label->setFont(gfx::Font::system(19));
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setText(rootTitle);
    item->setTitleView(label);
}

// Slides the bar in or out by its vertical position alone; it stays a subview throughout. In a
// view 568 high with a bar 48 high, shown means y = 520 and hidden means y = 568, just below the
// edge. The bar must exist before this is called.
void KXTabbarViewController::setTabbarShow(bool show) {
    // The first request always acts: the bar starts out visible, so a first hide must not be lost.
    if (tabbarStateSet_ && show == showTabbar) return;
    tabbarStateSet_ = true;
    showTabbar = show;
    auto bar = tabbar;
    auto v = view();
    if (show) {
        // Showing the bar also refreshes the last tab's dot from the stored flag, replacing what
        // it held before.
        setStatusAtIndex(fnd::UserDefaults::standard().boolean(kShoppingCarHasNew), 3);
        ui::View::animate(0.3, [bar, v] {
            auto f = bar->frame();
            bar->setFrame({f.x(), v->bounds().height() - f.height(), f.width(), f.height()});
        });
    } else {
        ui::View::animate(0.3, [bar, v] {
            auto f = bar->frame();
            bar->setFrame({f.x(), v->bounds().height(), f.width(), f.height()});
        });
    }
}

std::shared_ptr<ui::NavigationController> KXTabbarViewController::navigationControllerAt(uint64_t index) const {
    return index < viewControllers.size() ? viewControllers[index] : nullptr;
}

// Changes the shared item and asks for a redraw. It works before the bar exists too, as the bar is
// later given these same items.
void KXTabbarViewController::setStatusAtIndex(bool status, uint64_t index) {
    if (index >= items.size()) return;
    items[index]->hasNew = status;
    if (tabbar) tabbar->setNeedsDisplay();
}

// A double click reloads data on the first tab only; on other tabs it is ignored.
void KXTabbarViewController::updateWithDoubleClick(const std::shared_ptr<KXTabbarItem>& item) {
    if (item && item->index == 0 && item->index < static_cast<int64_t>(viewControllers.size()) && homeViewController)
        homeViewController->reloadAllData();
}

void KXTabbarViewController::didChangeTabbarItem(const std::shared_ptr<KXTabbarItem>& item) {
    // Negative values are refused before the cast, which would turn -1 into a huge unsigned
    // number.
    if (!item || item->index < 0) return;
    auto i = static_cast<uint64_t>(item->index);
    if (i != activeIndex && i < viewControllers.size()) setCurrentSelectIndex(i);
}

gfx::Image KXTabbarViewController::captureScreen(gfx::Image&& reuse) {
    double scale = MainScreen::scale();
    // A scale of zero or less falls back to 1, so the snapshot is never asked for at an unusable
    // size.
    return view()->snapshotImage(scale > 0 ? scale : 1, std::move(reuse));
}
