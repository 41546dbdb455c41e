/*
 * Shows a table of three sections with one two-button row each and opens the screen that belongs
 * to a chosen type. loadView builds the table, viewDidLoad connects it to this controller, and
 * each appearance decides anew whether the upgrade header is there. Choices from the cells and
 * from the VIP prompt both end in route, which hides the tab bar and pushes a screen, or asks for
 * a login.
 */
#include "shell/KXEarnTicketViewController.h"

#include "account/membership/KXUpdateToOfficialUserViewController.h"
#include "core/KXUserInfo.h"
#include "flight/KXFlightSearchViewController.h"
#include "hotel/KXHotelMainViewController.h"
#include "insurance/KXCIBaseInfoViewController.h"
#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shell/KXAppDelegate.h"
#include "shell/KXEarnTicketCell.h"
#include "shell/KXEarnTicketFooterView.h"
#include "shell/KXEarnTicketHeaderView.h"
#include "shell/KXTabbarViewController.h"
#include "shops/KXGroupProtocolViewController.h"
#include "shops/KXQRCodeEncoderViewController.h"
#include "taxi/KXCallTaxiViewController.h"

namespace {

constexpr const char* kPageName = "PageKXEarnTicketViewController";

// Needs both a user object and an id that is not empty; route asks this before opening types 5 and
// 7.
bool hasMemberId() {
    auto user = KXUserInfo::getUserInfo();
    return user && fnd::hasLength(user->userId);
}

}  // namespace

void KXEarnTicketViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    // Grows with the screen width from 48 points at 320: a 375-point screen gives 56.25. The table
    // ends that much above the view's bottom edge.
    double barHeight = screen.width() / 320 * 48;
    tableView = ui::TableView::create(gfx::Rect{0, 0, screen.width(), v->bounds().height() - barHeight},
                                      ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->setBackgroundView(nullptr);
    // Follows the width, so a row keeps its proportions: 320 points give 92.8, 375 give 108.75.
    tableView->rowHeight = screen.width() * 0.29;
    tableView->registerCell("cell", [] { return KXEarnTicketCell::create("cell"); });
    tableView->setTableFooterView(KXEarnTicketFooterView::create(gfx::Rect{0, 0, screen.width(), 60}));
    v->addSubview(tableView);
}

void KXEarnTicketViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kPageName;
    setTitle("赚现金券");
    // Both links are weak because this controller holds the table; strong ones would keep the two
    // alive forever.
    tableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self<KXEarnTicketViewController>()));
    tableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self<KXEarnTicketViewController>()));
}

void KXEarnTicketViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // route hides the bar before it pushes a screen, so coming back here has to show it again.
    if (auto base = baseViewController.lock()) base->setTabbarShow(true);
    auto user = KXUserInfo::getUserInfo();
    // Asked on each appearance because the level may have changed while another screen was on top.
    // Without a user, or at another level, the header is taken away.
    if (user && user->userLevel == 0) {
        auto header = KXEarnTicketHeaderView::create(gfx::Rect{0, 0, view()->bounds().width(), 50});
        // This controller holds the table and the table gets the header, so a strong pointer in
        // the closure would close a cycle.
        auto weak = weakSelf<KXEarnTicketViewController>();
        header->didClickUpdate = [weak] {
            auto self = weak.lock();
            if (!self) return;
            auto upgrade = KXUpdateToOfficialUserViewController::create();
            upgrade->setTitle("升级");
            if (auto base = self->baseViewController.lock()) base->setTabbarShow(false);
            if (auto nav = self->navigationController()) nav->pushViewController(upgrade, true);
        };
        tableView->setTableHeaderView(header);
    } else {
        tableView->setTableHeaderView(nullptr);
    }
}

std::shared_ptr<ui::TableViewCell> KXEarnTicketViewController::cellForRowAtIndexPath(ui::TableView& tv,
                                                                                     const ui::IndexPath& ip) {
    // One pair of types per section, left then right. Type 4 is in no pair; it can reach route
    // only through didSelectContinue.
    static const int64_t rows[3][2] = {{1, 7}, {2, 3}, {6, 5}};
    auto cell = std::dynamic_pointer_cast<KXEarnTicketCell>(tv.dequeueReusableCell("cell"));
    // Covers both a null result and a cell of another class, as the cast gives null for either.
    if (!cell) cell = KXEarnTicketCell::create("cell");
    cell->delegate = std::weak_ptr<KXEarnTicketDelegate>(self<KXEarnTicketViewController>());
    // A section outside 0 to 2 uses the first pair instead of reading past the array.
    int s = ip.section >= 0 && ip.section < 3 ? ip.section : 0;
    cell->setLeftType(rows[s][0]);
    cell->setRightType(rows[s][1]);
    return cell;
}

void KXEarnTicketViewController::didSelectWithEarnType(int64_t type) { route(type, false); }

void KXEarnTicketViewController::didSelectContinue(KXVipUpdateViewController& vc) {
    // Types 1 to 6 go on to route; 7 and anything else is ignored here.
    if (vc.curType >= 1 && vc.curType <= 6) route(vc.curType, true);
}

void KXEarnTicketViewController::didSelectUpgrad() {
    if (auto nav = navigationController())
        nav->pushViewController(KXUpdateToOfficialUserViewController::create(), true);
}

void KXEarnTicketViewController::route(int64_t type, bool) {
    auto nav = navigationController();
    auto base = baseViewController.lock();
    // Captures nav and base by reference, which holds because push runs only before route returns.
    // Either may be null, and that step is then skipped.
    auto push = [&](const std::shared_ptr<ui::ViewController>& vc) {
        if (base) base->setTabbarShow(false);
        if (nav) nav->pushViewController(vc, true);
    };
    auto signIn = [] {
        if (auto d = KXAppDelegate::shared()) d->loadLoginView();
    };
    switch (type) {
        case 1:
            push(KXFlightSearchViewController::create());
            break;
        case 2: {
            auto hotel = KXHotelMainViewController::create();
            hotel->navbarTheme = 2;
            push(hotel);
            break;
        }
        case 3:
        // Both types open the same screen, which is given the type before it is pushed.
        case 6: {
            auto notice = KXGroupProtocolViewController::create();
            notice->type = type;
            push(notice);
            break;
        }
        case 4: {
            auto qr = KXQRCodeEncoderViewController::create();
            qr->showBottom = true;
            push(qr);
            ui::Application::shared().statusBarStyle = 1;  // light content
            break;
        }
        case 5:
            // Without a member id the login view is loaded and nothing is pushed, so the tab bar
            // is not hidden. The choice is not remembered for after the login. Type 7 works the
            // same way.
            if (hasMemberId())
                push(KXCIBaseInfoViewController::create());
            else
                signIn();
            break;
        case 7:
            if (hasMemberId())
                push(KXCallTaxiViewController::create(std::string("KXCallTaxiViewController")));
            else
                signIn();
            break;
        default:
            break;
    }
}
