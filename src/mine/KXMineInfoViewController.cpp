/*
 * Runs the member tab as one table whose sections 0 to 6 hold the header, wallet, sharing row,
 * orders, cart, member rows and service cell. Each time the page appears it asks the server for
 * fresh data; replies land in fields such as cashAccount and cartCount, and a table reload then
 * carries them into the cells. The isLogin field, copied from the stored sign-in flag, decides
 * what is requested and whether many taps lead to the login view instead. Row taps and cell
 * delegate calls end in push, which hides the tab bar that viewWillAppear brings back. The order
 * rows depend on showOrderCells, the row counts and the title tables agreeing with one another.
 */
#include "mine/KXMineInfoViewController.h"

#include <numbers>

#include "HttpKit/Login/KXSignoutRequest.h"
#include "HttpKit/Promotion/KXGetRedpacketCountReq.h"
#include "HttpKit/User/KXGetPersonRequest.h"
#include "HttpKit/User/KXUserCashAccountInfoRequest.h"
#include "HttpKit/User/KXUserPortraitRequest.h"
#include "HttpKit/User/KXUserVirtualAccountInfoRequest.h"
#include "account/membership/KXBenefitViewController.h"
#include "account/membership/KXEmployeesListViewController.h"
#include "account/membership/KXUpdateToOfficialUserViewController.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "core/views/KXImageUtilGetter.h"
#include "flight/KXFlightOrderListViewController.h"
#include "flower/KXFlowerOrderListViewController.h"
#include "hotel/KXHotelOrderListViewController.h"
#include "insurance/KXCIOrderListViewController.h"
#include "insurance/KXInsuranceViewController.h"
#include "kit/AppShell.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXBaseLineCell.h"
#include "kit/loading/KXLoadHubView.h"
#include "local/order/OrderGroupViewController.h"
#include "mall/aftersale/KXAfterSaleViewController.h"
#include "mall/order/KXMallCartService.h"
#include "mall/order/KXMallCartViewController.h"
#include "mall/order/KXMallOrderListViewController.h"
#include "member/KXAccountBalanceViewController.h"
#include "member/KXAccoutSecurityViewController.h"
#include "member/KXCoinAccoutViewController.h"
#include "member/KXMallFavoritesViewController.h"
#include "member/KXMessageViewController.h"
#include "member/KXMineCardViewController.h"
#include "member/KXMineInfoCell.h"
#include "member/KXMyInformationViewController.h"
#include "member/KXSettingsViewController.h"
#include "member/KXShareGetPointViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "promotion/KXMyDesirePoolViewController.h"
#include "promotion/KXRedpacketsHomeViewController.h"
#include "shops/KXMeituanOrderListViewController.h"
#include "taxi/KXTaxiOrderListViewController.h"

namespace {
constexpr const char* kMinePage = "PageKXMineInfoViewController";
constexpr const char* kMineCellIdentifier = "mineCellIdentifier";

// A null detail is written to the cell as empty text, so a reused cell does not keep the detail of
// the row it showed before.
struct Row {
    const char* title;
    const char* image;
    const char* detail;
};
// The position in this table is also the index switchOrderListWithIndex switches on, so both must
// change together. Row 5 of the section, for instance, is entry 4, 打车订单, and opens the taxi list.
// The counts 9 and 8 used for the section's rows follow from these eight entries.
constexpr Row kOrderKinds[] = {{"商城订单", "icon_mine_mall", nullptr},  {"商家订单", "icon_mine_o2o", nullptr},
                               {"酒店订单", "icon_mine_hotel", nullptr}, {"机票订单", "icon_mine_flight", nullptr},
                               {"打车订单", "icon_didi", nullptr},       {"鲜花订单", "icon_mine_flower", nullptr},
                               {"团购订单", "icon_mine_tuan", nullptr},  {"车险订单", "icon_mine_chexian", nullptr}};
// The order must match the cases of openMemberRow, and the length must match the 6 rows reported
// for section 5.
constexpr Row kMemberRows[] = {
    {"现金券红包", "icon_mine_hongbao", nullptr},    {"我的愿望", "icon_xy", nullptr},
    {"我的收藏", "icon_mine_shoucang", nullptr},     {"帐户与安全", "icon_mine_zhanghu", "个人信息、地址管理等"},
    {"售后服务", "icon_mine_shouhou", "退货、换货"}, {"官方公告", "icon_mine_gonggao", nullptr}};

// Reads the stored flag itself, while isLogin is the page's copy of it, taken on load and again on
// the login notification.
bool signedIn() { return fnd::UserDefaults::standard().boolean(kIsLogin); }
}  // namespace

KXMineInfoViewController::KXMineInfoViewController() {
    showOrderCells = false;
    setTitle("我的");
    cartService = KXMallCartService::create();
}

// Requests are created on first use, so some of these can still be null. Cancelling them here
// keeps work from running on for a page that is gone.
KXMineInfoViewController::~KXMineInfoViewController() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    KXLoadHubView::dismiss();
    for (const std::shared_ptr<RWBaseRequest>& r :
         std::initializer_list<std::shared_ptr<RWBaseRequest>>{getUserInfoReq, portraitRequest, virtualAccountRequest,
                                                               cashAccountRequest, getRedpacketReq, logoutRequest})
        if (r) r->cancel();
}

void KXMineInfoViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    // The tab bar's share of the height grows with the screen width: 48 points at 320 wide, 56.25
    // at 375. The table ends above it.
    double tabBar = 48 * screen.width() / 320;
    tableView = ui::TableView::create(gfx::Rect{0, 0, screen.width(), v->bounds().height() - tabBar},
                                      ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->setBackgroundView(nullptr);
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    line->setFrame({0, 0, screen.width(), 1});
    tableView->setTableHeaderView(line);
    tableView->testId = "mine-table";
    v->addSubview(tableView);
}

void KXMineInfoViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kMinePage;
    navigationItem()->setRightBarButtonItem(settingItem());
    // The header cell has to be registered before the table asks for rows, because
    // cellForRowAtIndexPath uses the dequeued header without a fallback. The other kinds of cell
    // are created there when the queue has none.
    tableView->registerCell("headCell", [] { return KXMineInfoHeadCell::create("headCell"); });
    tableView->setDataSource(weakSelf<KXMineInfoViewController>());
    tableView->setDelegate(weakSelf<KXMineInfoViewController>());
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Dropping any earlier registration first means a second run of this method does not leave two
    // observers that both reload the table.
    center.removeObserver(this);
    center.addObserver(self<KXMineInfoViewController>(), kLoginSuccNotification,
                       [weak = weakSelf<KXMineInfoViewController>()](const fnd::Notification&) {
                           if (auto self = weak.lock()) self->updateWithLoginChange();
                       });
    // Has to be set by the time viewWillAppear runs, since that method picks its signed-in or
    // signed-out branch from it.
    isLogin = signedIn();
}

// Built on the first call and kept, so later calls return the same item. The page owns the item,
// which owns the button and its action; the action therefore holds the page weakly, or the two
// would keep each other alive.
const std::shared_ptr<ui::BarButtonItem>& KXMineInfoViewController::settingItem() {
    if (!settingItem_) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({0, 0, 35, 35});
        b->setImageForState(gfx::imageNamed("mine_setting"), ui::ControlStateBit::Normal);
        b->adjustsImageWhenHighlighted = false;
        b->testId = "mine-setting";
        b->addAction(ui::ControlEvent::TouchUpInside, [weak = weakSelf<KXMineInfoViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->setting();
        });
        settingItem_ = ui::BarButtonItem::createWithCustomView(b);
    }
    return settingItem_;
}

void KXMineInfoViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    KXLoadHubView::dismiss();
    // Undoes the hiding done by push once the user comes back from a pushed page.
    if (auto tabs = baseViewController.lock()) tabs->setTabbarShow(true);
    if (isLogin) {
        // The stored record is taken first so the page has something to work with while
        // updateUserInfo waits for the server's version.
        userInfo = KXUserInfo::getUserInfo();
        updateUserInfo();
        updateUserAccount();
    } else {
        // Signed out, the balances are dropped before the reload so the wallet cell does not go on
        // showing the last member's amounts.
        cashAccount.reset();
        virtualAccount.reset();
        tableView->reloadData();
    }
    updatetabbarItem();
    // The cart count is asked for whether or not the member is signed in, as the cart row is shown
    // in both states. The reply may come after the page is gone, hence the weak reference.
    cartService->getCartCount([weak = weakSelf<KXMineInfoViewController>()](int64_t count) {
        auto self = weak.lock();
        if (!self) return;
        self->cartCount = count;
        self->tableView->reloadData();
    });
}

// Answers the login notification by rereading the flag and the stored record and redrawing. It
// sends no request; the server is asked in viewWillAppear.
void KXMineInfoViewController::updateWithLoginChange() {
    isLogin = signedIn();
    if (isLogin) userInfo = KXUserInfo::getUserInfo();
    tableView->reloadData();
}

void KXMineInfoViewController::loginEvent() { AppShell::shared().loadLoginView(); }

// The common way out to other pages. Without a navigation controller or a page it returns before
// touching the tab bar, which would otherwise stay hidden with nothing pushed on top.
void KXMineInfoViewController::push(const std::shared_ptr<ui::ViewController>& page) {
    auto nav = navigationController();
    if (!nav || !page) return;
    if (auto tabs = baseViewController.lock()) tabs->setTabbarShow(false);
    nav->pushViewController(page, true);
}

void KXMineInfoViewController::setting() { push(KXSettingsViewController::create()); }

void KXMineInfoViewController::dismissGuideImage() {
    if (guide) guide->removeFromSuperview();
}

// Member record and balances

namespace {

// Longer than any name, address or link of a member record.
constexpr size_t kMostMineRecordText = 2048;

// Walks the record depth first and fails on the first text over the limit. The length is in bytes,
// so a Chinese character counts as three in UTF-8 and about 682 of them fit. Exactly 2048 bytes
// still passes. Numbers, booleans and nulls pass, and the keys of an object are not measured.
bool mineRecordTextsBounded(const fnd::Value& v, int depth = 0) {
    if (v.is_string()) return v.get_ref<const std::string&>().size() <= kMostMineRecordText;
    if (!v.is_object() && !v.is_array()) return true;
    // Bounds the recursion. The record itself is depth 0, so objects and arrays down to depth 8
    // are walked and one at depth 9 fails the whole record, even when it is empty. A text at depth
    // 9 is still measured, because strings are handled above this line.
    if (depth > 8) return false;
    for (const auto& item : v)
        if (!mineRecordTextsBounded(item, depth + 1)) return false;
    return true;
}

}  // namespace

void KXMineInfoViewController::updateUserInfo() {
    if (!isLogin) return;
    // Only the newest request matters. Both viewWillAppear and a finished avatar upload come
    // through here, so one fetch can start while another is under way.
    if (getUserInfoReq) getUserInfoReq->cancel();
    getUserInfoReq = KXGetPersonRequest::create();
    if (auto stored = KXUserInfo::getUserInfo()) getUserInfoReq->user_id = stored->userId;
    sendBusy(getUserInfoReq, self(), nullptr, [this](const RequestResult& r, const std::optional<fnd::Error>& error) {
        auto reply = r.as<KXGetPersonResponse>();
        // A reply of the wrong type, or with a status other than 200, becomes a null record. That
        // is the sole sign of failure updateViewWithDataError looks at; it leaves the error
        // argument unused.
        auto info = reply && reply->status == 200 ? reply->userInfo : nullptr;
        // A record with texts no member has is a bad reply: stored, every later read would decode it.
        if (info && !mineRecordTextsBounded(info->toDictionary())) info = nullptr;
        updateViewWithDataError(info, error);
    });
}

void KXMineInfoViewController::updateViewWithDataError(const std::shared_ptr<KXUserInfo>& info,
                                                       const std::optional<fnd::Error>&) {
    // On failure the user sees a toast and the record already held stays in place, so the header
    // keeps its last content.
    if (!info) {
        ui::Hud::showToast("获取个人信息失败");
        return;
    }
    // Must come before the reload: the header cell is filled from the stored record through
    // KXUserInfo::getUserInfo(), not from the userInfo field set below.
    info->updateUserInfo();
    userInfo = info;
    tableView->reloadData();
}

// Sends two independent requests, one for each balance. Either may finish first, and each reply
// redraws the table on its own, so one balance can show while the other is still missing.
void KXMineInfoViewController::updateUserAccount() {
    if (!signedIn()) return;
    auto weak = weakSelf<KXMineInfoViewController>();
    if (virtualAccountRequest) virtualAccountRequest->cancel();
    virtualAccountRequest = KXUserVirtualAccountInfoRequest::create();
    virtualAccountRequest->sendReuqest([weak](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto self = weak.lock();
        if (!self) return;
        auto reply = r.as<KXUserVirtualAccountResponse>();
        // Without a usable reply the account becomes null and the wallet gets no balance, unlike
        // the member record, which keeps its old value after a failed fetch.
        self->virtualAccount = reply ? reply->accountInfo : nullptr;
        self->tableView->reloadData();
    });
    if (cashAccountRequest) cashAccountRequest->cancel();
    cashAccountRequest = KXUserCashAccountInfoRequest::create();
    cashAccountRequest->sendReuqest([weak](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto self = weak.lock();
        if (!self) return;
        auto reply = r.as<KXUserCashAccountInfoResponse>();
        self->cashAccount = reply ? reply->cashAccountInfo : nullptr;
        self->tableView->reloadData();
    });
}

// Red packets

void KXMineInfoViewController::updateViewWithRedpacketCount(int64_t count) {
    // The count is stored as well as turned into the flag that shouldShowRedTag reads. Zero clears
    // the flag; one or more sets it.
    fnd::UserDefaults::standard().setInteger(kRedpacketCount, count);
    hasNewRedPacket = count > 0;
    tableView->reloadData();
}

// While the stored flag is false the dot shows whatever the count is. Once it is true, the dot
// follows hasNewRedPacket.
bool KXMineInfoViewController::shouldShowRedTag() const {
    if (!fnd::UserDefaults::standard().boolean(kIsShowRedpacket)) return true;
    return hasNewRedPacket;
}

void KXMineInfoViewController::getRedpacketCount() {
    if (!isLogin) return;
    if (getRedpacketReq) getRedpacketReq->cancel();
    getRedpacketReq = KXGetRedpacketCountReq::create();
    getRedpacketReq->sendReuqest(
        [weak = weakSelf<KXMineInfoViewController>()](const RequestResult& r, const std::optional<fnd::Error>& error) {
            auto self = weak.lock();
            auto reply = r.as<KXGetRedpacketCountResp>();
            // A failed request changes nothing, so the zero written by updatetabbarItem just
            // before stands until a later fetch succeeds.
            if (self && !error && reply) self->updateViewWithRedpacketCount(reply->count);
        });
}

void KXMineInfoViewController::updatetabbarItem() {
    if (!isLogin) return;
    // Resets the old count at once, which also reloads the table and so draws the stored record
    // loaded in viewWillAppear. The server's count replaces the zero when it arrives.
    updateViewWithRedpacketCount(0);
    // The count the red-packet dot follows comes from the server.
    getRedpacketCount();
}

// Table

int KXMineInfoViewController::numberOfRowsInSection(ui::TableView&, int section) {
    switch (section) {
        case 3:
            // One heading row plus the eight entries of kOrderKinds. The difference between 9 and
            // 1 has to equal the number of rows didSelectRowAtIndexPath inserts or deletes.
            return showOrderCells ? 9 : 1;
        case 5:
            return 6;
        default:
            return 1;
    }
}

double KXMineInfoViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    switch (ip.section) {
        case 0:
            return KXMineInfoHeadCell::kHeight;
        case 1:
            return 60;
        case 4:
            return 55;
        default:
            return 50;
    }
}

double KXMineInfoViewController::heightForHeaderInSection(ui::TableView&, int section) {
    // The gap goes above sections 3, 4 and 5, the same range viewForHeaderInSection tests; change
    // one and the other must follow.
    return section >= 3 && section <= 5 ? 10 : 0;
}

std::shared_ptr<ui::View> KXMineInfoViewController::viewForHeaderInSection(ui::TableView&, int section) {
    if (section < 3 || section > 5) return nullptr;
    auto space = ui::ImageView::create(gfx::imageNamed("ticket_bg_gray_g5").stretchable(2, 4));
    space->setFrame({0, 0, MainScreen::bounds().width(), 10});
    return space;
}

// Sections 0, 1 and 6 have cells of their own and return early. The rest share KXMineInfoCell:
// each branch picks a Row and its extras, and the lines at the end write the common text and
// image.
std::shared_ptr<ui::TableViewCell> KXMineInfoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& ip) {
    auto weakThis = weakSelf<KXMineInfoViewController>();
    if (ip.section == 0) {
        auto cell = std::dynamic_pointer_cast<KXMineInfoHeadCell>(table.dequeueReusableCell("headCell"));
        cell->setIsLogin(isLogin);
        // Reads the stored record at each draw, and passes null when signed out so that no member
        // data reaches the signed-out header.
        cell->setUserinfo(isLogin ? KXUserInfo::getUserInfo() : nullptr);
        cell->delegate = weakThis;
        return cell;
    }
    if (ip.section == 1) {
        auto cell = std::dynamic_pointer_cast<KXMineInfoWalletCell>(table.dequeueReusableCell("pocketCell"));
        if (!cell) cell = KXMineInfoWalletCell::create("pocketCell");
        cell->delegate = weakThis;
        // A missing account is passed as no value rather than as zero, so the cell can tell an
        // unknown balance from an empty one.
        cell->setVirtualBalance(virtualAccount ? virtualAccount->balance : std::nullopt);
        cell->setCashBalance(cashAccount ? cashAccount->balance : std::nullopt);
        return cell;
    }
    if (ip.section == 6) {
        auto cell = std::dynamic_pointer_cast<KXMineInfoServiceCell>(table.dequeueReusableCell("service"));
        if (!cell) cell = KXMineInfoServiceCell::create("service");
        cell->delegate = weakThis;
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXMineInfoCell>(table.dequeueReusableCell(kMineCellIdentifier));
    if (!cell) cell = KXMineInfoCell::create(ui::TableViewCellStyle::Value1, kMineCellIdentifier);
    const Row* row = nullptr;
    std::string detail;
    if (ip.section == 2) {
        // Static because row still points at it after this block has ended; a plain local would be
        // gone by the time the title is read below.
        static constexpr Row share{"分享赚现金券", "icon_share1", nullptr};
        row = &share;
    } else if (ip.section == 3) {
        static constexpr Row orders{"我的订单", "icon_order", "查看全部订单"};
        // Row 0 is the heading that opens and closes the list, so the kinds are shifted by one:
        // row 1 is entry 0, 商城订单, and row 8 is entry 7, 车险订单.
        row = ip.row == 0 ? &orders : &kOrderKinds[ip.row - 1];
        cell->setIntent(ip.row > 0);
        if (ip.row == 0) cell->setExpand(showOrderCells);
    } else if (ip.section == 4) {
        static constexpr Row cart{"购物车", "icon_mine_cart", nullptr};
        row = &cart;
        cell->setRedCount(cartCount);
    } else {
        row = &kMemberRows[ip.row];
        if (ip.row == 0) cell->setHasNew(shouldShowRedTag());
    }
    cell->textLabel()->setText(row->title);
    cell->imageView()->setImage(gfx::imageNamed(row->image));
    cell->detailTextLabel()->setText(row->detail ? row->detail : "");
    cell->testId = std::string("mine-row-") + row->title;
    return cell;
}

// The last row of a section gets a full-width separator and the others one inset by 20. In section
// 5 that means rows 0 to 4 are inset and row 5 is not. Cells not built on KXBaseLineCell are left
// alone.
void KXMineInfoViewController::willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& ip) {
    if (auto line = dynamic_cast<KXBaseLineCell*>(&cell))
        line->setSeparatorLeftInset(ip.row + 1 == table.numberOfRowsInSection(ip.section) ? 0 : 20);
}

// Sections 0, 1 and 6 fall to the default, as their cells report taps through the delegate methods
// further down. The cart opens without a sign-in check, while sharing and the member rows ask for
// login first.
void KXMineInfoViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    switch (ip.section) {
        case 2:
            if (!isLogin) return loginEvent();
            push(KXShareGetPointViewController::create());
            return;
        case 3: {
            if (ip.row > 0) return switchOrderListWithIndex(ip.row - 1);
            // Flip the state before changing the rows: the table asks numberOfRowsInSection again
            // during the update, and the new answer must differ from the old by exactly the rows
            // given. Opening goes from 1 to 9 with eight inserted, closing from 9 to 1 with eight
            // deleted.
            showOrderCells = !showOrderCells;
            // The heading cell is updated directly because the insert and delete calls below name
            // only rows 1 to 8. The lookup gives nothing if the row is not on screen.
            if (auto cell = std::dynamic_pointer_cast<KXMineInfoCell>(table.cellForRowAtIndexPath(ip)))
                cell->setExpand(showOrderCells);
            std::vector<ui::IndexPath> rows;
            for (int r = 1; r <= 8; ++r) rows.push_back({3, r});
            if (showOrderCells)
                table.insertRowsAtIndexPaths(rows, ui::TableViewRowAnimation::Top);
            else
                table.deleteRowsAtIndexPaths(rows, ui::TableViewRowAnimation::Top);
            return;
        }
        case 4:
            push(KXMallCartViewController::create());
            return;
        case 5:
            if (!isLogin) return loginEvent();
            openMemberRow(ip.row);
            return;
        default:
            return;
    }
}

// The caller has already dealt with the signed-out case, so these pages open without a further
// check.
void KXMineInfoViewController::openMemberRow(int row) {
    switch (row) {
        case 0: {
            auto member = KXUserInfo::getUserInfo();
            // The red-packet page needs a level above 0. A member at level 0, or one with no
            // stored record, is taken to the upgrade prompt instead.
            if (member && member->userLevel > 0) {
                auto home = KXRedpacketsHomeViewController::create();
                home->setTitle("现金券红包");
                push(home);
            } else {
                auto prompt = KXVipUpdateViewController::create();
                prompt->canContinue = false;
                prompt->delegate = weakSelf<KXMineInfoViewController>();
                push(prompt);
            }
            return;
        }
        case 1:
            return push(KXMyDesirePoolViewController::create());
        case 2:
            return push(KXMallFavoritesViewController::create());
        case 3: {
            auto security = KXAccoutSecurityViewController::create();
            security->mineVC = weakSelf<KXMineInfoViewController>();
            return push(security);
        }
        case 4:
            return push(KXAfterSaleViewController::create());
        case 5: {
            auto notices = KXMessageViewController::create();
            notices->setTitle("官方公告");
            return push(notices);
        }
        default:
            return;
    }
}

// Takes the zero-based position in kOrderKinds, not the table row. The sign-in check sits here, so
// the list of kinds can be opened while signed out but choosing a kind leads to login.
void KXMineInfoViewController::switchOrderListWithIndex(int64_t index) {
    if (!isLogin) return loginEvent();
    // Held by the shared base type so that each case can set the title and, where needed, hand on
    // this page's navbarTheme before the single push at the end.
    std::shared_ptr<KXCustomNavItemViewController> list;
    switch (index) {
        case 0:
            list = KXMallOrderListViewController::create();
            list->setTitle("商城订单");
            break;
        case 1:
            list = OrderGroupViewController::create();
            break;
        case 2:
            list = KXHotelOrderListViewController::create();
            list->setTitle("酒店订单");
            break;
        case 3:
            list = KXFlightOrderListViewController::create();
            list->setTitle("机票订单");
            break;
        case 4:
            list = KXTaxiOrderListViewController::create();
            list->navbarTheme = navbarTheme;
            list->setTitle("打车订单");
            break;
        case 5:
            list = KXFlowerOrderListViewController::create();
            list->navbarTheme = navbarTheme;
            list->setTitle("鲜花订单");
            break;
        case 6:
            list = KXMeituanOrderListViewController::create();
            list->navbarTheme = navbarTheme;
            list->setTitle("团购订单");
            break;
        case 7:
            list = KXCIOrderListViewController::create();
            list->navbarTheme = navbarTheme;
            list->setTitle("车险订单");
            break;
        default:
            return;
    }
    push(list);
}

// Header, wallet and service cells

void KXMineInfoViewController::headCellDidClickLogin() { loginEvent(); }
// Starts the avatar path: getImage lets the user pick a picture, uploadImage sends it, and
// updateUserInfo then fetches the record again to redraw the header.
void KXMineInfoViewController::headCellDidClickPhoto() { getImage(); }

void KXMineInfoViewController::headCellDidClickUserName() {
    auto form = KXMyInformationViewController::create();
    form->userInfo = KXUserInfo::getUserInfo();
    push(form);
}

// The tags have to match those the header cell gives its menu buttons. A tag outside 1000 to 1004
// opens nothing.
void KXMineInfoViewController::headCellDidClickWithMenuType(int64_t tag) {
    switch (tag) {
        case 1000:
            return push(KXMineCardViewController::create());
        case 1001:
            return push(KXInsuranceViewController::create());
        case 1002:
            return push(KXBenefitViewController::create());
        case 1003:
            return push(KXUpdateToOfficialUserViewController::create());
        case 1004:
            return push(KXEmployeesListViewController::create());
        default:
            return;
    }
}

void KXMineInfoViewController::didClickBalanceButton() {
    // The wallet row is in the table even when signed out, so its buttons have to check for
    // sign-in themselves.
    if (!isLogin) return loginEvent();
    push(KXAccountBalanceViewController::create());
}

void KXMineInfoViewController::didClickPointsButton() {
    if (!isLogin) return loginEvent();
    push(KXCoinAccoutViewController::create());
}

void KXMineInfoViewController::didSelectUpgrad() { push(KXUpdateToOfficialUserViewController::create()); }

std::string KXMineInfoViewController::hotlineText() {
    std::string digits = kCustomerServiceHotline();
    // Groups the digits as three, three and the rest, so 0123456789 becomes 012-345-6789. Shorter
    // numbers come back unchanged, which also keeps substr(6) from throwing on a text of fewer
    // than six characters.
    if (digits.size() < 8) return digits;
    return digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6);
}

void KXMineInfoViewController::didClickPhone() {
    auto sheet = ui::ActionSheet::createWith("锦葵坊客服竭诚为您服务", weakSelf<KXMineInfoViewController>(),
                                             localizedString("cancel"), "拨打电话 " + hotlineText());
    // The sheet goes into the view two levels above the page's own when there is one; otherwise it
    // chooses its own place.
    auto parent = view()->superview();
    if (parent && parent->superview())
        sheet->showInView(parent->superview());
    else
        sheet->show();
}

void KXMineInfoViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    // The sheet is created with a single button besides cancel, so any other index counts as the
    // call button. The number dialled is the raw one, without the dashes hotlineText adds for
    // display.
    if (index == sheet.cancelButtonIndex) return;
    ui::Application::shared().openURL("telprompt://" + kCustomerServiceHotline());
}

void KXMineInfoViewController::didClickQQ() {
    // A chat request handed to the QQ app with the customer-service number.
    ui::Application::shared().openURL("mqqwpa://im/chat?chat_type=wpa&uin=" + kCustomerServiceQQMine() +
                                      "&version=1&src_type=web");
}

// Avatar

void KXMineInfoViewController::getImage() {
    auto window = ui::Application::shared().keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    // The picker needs a view to appear in and takes the root view of the key window; without a
    // window or root controller the tap does nothing.
    if (!root) return;
    KXImageUtilGetter::sharedImageGetter()->getImageInViewCallback(
        root->view(), [weak = weakSelf<KXMineInfoViewController>()](const gfx::Image& image) {
            auto self = weak.lock();
            // A null image means there is nothing to send, so no upload starts and the current
            // avatar stays.
            if (self && !image.isNull()) self->uploadImage(image);
        });
}

void KXMineInfoViewController::uploadImage(const gfx::Image& image) {
    // A newer picture replaces an upload still under way.
    if (portraitRequest) portraitRequest->cancel();
    portraitRequest = KXUserPortraitRequest::create();
    // With no record loaded the request goes out without a user id.
    portraitRequest->user_id = userInfo ? userInfo->userId : std::nullopt;
    portraitRequest->portrait = image;
    // Whatever the upload gave, the header shows the record as the server now has it.
    sendBusy(
        portraitRequest, self(), nullptr,
        [this](const RequestResult&, const std::optional<fnd::Error>&) { updateUserInfo(); },
        BusyOptions{.showLoading = false});
}
