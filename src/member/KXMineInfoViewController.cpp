/*
 * Shows a column of entry buttons and opens the member page behind the one tapped. Each button
 * carries its own title into openEntry, which picks the page by comparing that text, so title and
 * key are the same string. The three account entries need a signed-in member and lead to the login
 * view otherwise; notices and settings open without that check.
 */
#include "member/KXMineInfoViewController.h"

#include "core/Constants.h"
#include "kit/AppShell.h"
#include "member/KXAccountBalanceViewController.h"
#include "member/KXCoinAccoutViewController.h"
#include "member/KXMallFavoritesViewController.h"
#include "member/KXMessageViewController.h"
#include "member/KXSettingsViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

namespace {
// A title changed here must change in openEntry too, or its button does nothing.
constexpr const char* kEntries[] = {"账户余额", "现金券账单", "我的收藏", "官方公告", "设置"};
}

void KXMineInfoViewController::viewDidLoad() {
    PlaceholderScreen::viewDidLoad();
    auto v = view();
    double w = v->bounds().width(), y = 20;
    // Captured weakly because the buttons belong to this controller's view; a strong capture would
    // form a cycle and keep both alive.
    auto weak = weakSelf<KXMineInfoViewController>();
    for (const char* name : kEntries) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({20, y, w - 40, 40});
        b->setBackgroundColor(gfx::Color::white());
        b->setTitleForState(name, ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::whiteLevel(0.2), ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(15));
        b->testId = std::string("mine-entry-") + name;
        std::string entry = name;
        b->addAction(ui::ControlEvent::TouchUpInside, [weak, entry](ui::Control&) {
            if (auto self = weak.lock()) self->openEntry(entry);
        });
        v->addSubview(b);
        // 40 points of button and 8 of gap: the tops run 20, 68, 116, 164, 212.
        y += 48;
    }
}

void KXMineInfoViewController::openEntry(const std::string& name) {
    auto nav = navigationController();
    if (!nav) return;
    bool signedIn = fnd::UserDefaults::standard().boolean(kIsLogin);
    std::shared_ptr<ui::ViewController> page;
    if (name == "账户余额" || name == "现金券账单" || name == "我的收藏") {
        // These pages belong to a signed-in member.
        if (!signedIn) {
            AppShell::shared().loadLoginView();
            return;
        }
        if (name == "账户余额")
            page = KXAccountBalanceViewController::create();
        else if (name == "现金券账单")
            page = KXCoinAccoutViewController::create();
        else
            page = KXMallFavoritesViewController::create();
    } else if (name == "官方公告") {
        page = KXMessageViewController::create();
        page->setTitle("官方公告");
    } else if (name == "设置") {
        page = KXSettingsViewController::create();
    }
    // An unknown name leaves page null and returns here, before the tab bar is hidden.
    if (!page) return;
    if (auto b = baseViewController.lock()) b->setTabbarShow(false);
    nav->pushViewController(page, true);
}
