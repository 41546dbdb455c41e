/*
 * Shows a member's orders page by page, or a single message in place of the list. relaodData()
 * starts over at page 1 and queryGroupOrder() sends the request; the answer goes to
 * updateTableviewWithHotelOrders(), which appends to orderArray, and scrolling to the end asks for
 * the next page through reloadMoreData(). When nobody is signed in, askForSignIn() swaps the table
 * for a message and sets waitingForSignIn_; the login notification or the next appearance of the
 * page then calls relaodData(), which rebuilds the table.
 */
#include "shops/KXMeituanOrderListViewController.h"

#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "kit/AppShell.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "shops/KXMeituanOrderListCell.h"

namespace {
// Reduces a displayed number to what the dial address takes: "12-34 5" becomes "12345". A plus
// sign is dropped too.
std::string digitsOf(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}
}  // namespace

KXMeituanOrderListViewController::~KXMeituanOrderListViewController() {
    if (orderListReq) orderListReq->cancel();
}

void KXMeituanOrderListViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
}

void KXMeituanOrderListViewController::viewDidLoad() {
    KXCustomNavItemViewController::viewDidLoad();
    pageName = "PageKXMeituanOrderListViewController";
    if (title().empty()) setTitle("团购订单");
    auto v = view();
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->setDataSource(weakSelf<KXMeituanOrderListViewController>());
    tableView->setDelegate(weakSelf<KXMeituanOrderListViewController>());
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->setBackgroundView(nullptr);
    footer = KXTableViewFooterView::create(gfx::Rect{0, 0, 320, 48});
    tableView->setTableFooterView(footer);
    v->addSubview(tableView);
    // Signed out, this call already takes the table away again, so tableView may be null from here
    // on. customerView does not exist yet, hence the null check on it in showEmpty().
    relaodData();

    auto phone = ui::Button::createWithType(ui::ButtonType::Custom);
    phone->setFrame({0, 0, 48, 30});
    phone->setImageForState(kitImage("ico_phone"), ui::ControlStateBit::Normal);
    phone->setImageForState(kitImage("ico_phone_pressed"), ui::ControlStateBit::Highlighted);
    phone->adjustsImageWhenHighlighted = false;
    phone->testId = "group-orders-phone";
    auto weak = weakSelf<KXMeituanOrderListViewController>();
    // The page holds the button, so the action holds the page weakly; a strong reference would
    // keep both alive.
    phone->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->connectMeituan();
    });
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(phone));

    customerView = KXCustomerServiceCell::create();
    customerView->setFrame({0, v->bounds().height() - 44, v->bounds().width(), 44});
    customerView->selectionStyle = ui::TableViewCellSelectionStyle::None;
    customerView->delegate = std::weak_ptr<KXCustomerServiceCellDelegate>(self<KXMeituanOrderListViewController>());
    v->addSubview(customerView);

    // Sign-in can be noticed here or in viewWillAppear(); whichever comes first clears
    // waitingForSignIn_ in relaodData(), so the other does not ask for the list a second time.
    fnd::NotificationCenter::defaultCenter().addObserver(
        self(), kLoginSuccNotification, [weak](const fnd::Notification&) {
            auto self = weak.lock();
            if (self && self->waitingForSignIn_ && fnd::UserDefaults::standard().boolean(kIsLogin)) self->relaodData();
        });
}

void KXMeituanOrderListViewController::viewWillAppear(bool animated) {
    KXCustomNavItemViewController::viewWillAppear(animated);
    if (waitingForSignIn_ && fnd::UserDefaults::standard().boolean(kIsLogin)) relaodData();
}

void KXMeituanOrderListViewController::viewWillDisappear(bool animated) {
    KXCustomNavItemViewController::viewWillDisappear(animated);
    // Leaving the page gives up a running request; its silent end then puts the page number back.
    if (orderListReq && isLoading) orderListReq->cancel();
}

void KXMeituanOrderListViewController::viewDidLayoutSubviews() {
    KXCustomNavItemViewController::viewDidLayoutSubviews();
    if (customerView) customerView->setFrame({0, view()->bounds().height() - 44, view()->bounds().width(), 44});
}

// Returns true when the caller has to stop. The login flag is read anew at each call, so a
// sign-out between two pages is caught by queryGroupOrder() as well.
bool KXMeituanOrderListViewController::askForSignIn() {
    if (fnd::UserDefaults::standard().boolean(kIsLogin)) return false;
    waitingForSignIn_ = true;
    showEmpty("登录后可查看您的团购订单，点击登录", true);
    return true;
}

void KXMeituanOrderListViewController::showEmpty(const std::string& text, bool touchable) {
    // The table is dropped, not hidden: scroll events and reloads then meet a null tableView, and
    // relaodData() makes a new one after sign-in.
    if (tableView) {
        tableView->removeFromSuperview();
        tableView = nullptr;
    }
    if (!nullView) {
        auto f = view()->frame();
        // 45 points stay free at the bottom for the customer service row, which is 44 high.
        nullView = KXNullView::create(gfx::Rect{f.x(), 0, f.width(), f.height() - 45});
        auto weak = weakSelf<KXMeituanOrderListViewController>();
        // The view is kept for later messages, so the tap checks waitingForSignIn_ each time
        // instead of relying on the message it was created for.
        nullView->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            auto self = weak.lock();
            if (self && self->waitingForSignIn_) AppShell::shared().loadLoginView();
        });
        view()->addSubview(nullView);
        if (customerView) view()->bringSubviewToFront(customerView.get());
    }
    nullView->setDescInfo(text);
    nullView->setNeedTouch(touchable);
}

void KXMeituanOrderListViewController::relaodData() {
    if (askForSignIn()) return;
    if (waitingForSignIn_) {
        // Signed in since: the list comes back in place of the request to sign in.
        waitingForSignIn_ = false;
        if (nullView) {
            nullView->removeFromSuperview();
            nullView = nullptr;
        }
        if (!tableView) {
            tableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
            tableView->setDataSource(weakSelf<KXMeituanOrderListViewController>());
            tableView->setDelegate(weakSelf<KXMeituanOrderListViewController>());
            tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
            tableView->setBackgroundColor(std::nullopt);
            tableView->setTableFooterView(footer);
            view()->addSubview(tableView);
            if (customerView) view()->bringSubviewToFront(customerView.get());
        }
    }
    // Page number, end mark and records are reset together: old records kept with page 1 would
    // show up twice once the first page is appended.
    pageNumber = 1;
    loadFinish = false;
    orderArray.clear();
    if (tableView) tableView->reloadData();
    queryGroupOrder();
}

void KXMeituanOrderListViewController::queryGroupOrder() {
    if (isLoading) return;
    if (askForSignIn()) return;
    orderListReq = KXGetGroupOrderListReq::create();
    orderListReq->page = pageNumber;
    if (auto user = KXUserInfo::getUserInfo()) orderListReq->buyerId = user->userId;
    sendBusy(
        orderListReq, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXGetGroupOrderListResq>();
            if (!error && reply)
                updateTableviewWithHotelOrders(reply->orderList, error);
            else
                updateTableviewWithHotelOrders(std::nullopt, error);
        });
    // A page that ended without an answer (cancelled, or handled by the app) is asked for again by
    // the next scroll.
    auto busyEnd = orderListReq->endedSilently;
    auto weak = weakSelf<KXMeituanOrderListViewController>();
    int64_t asked = pageNumber;
    // Any handler found on the request after sendBusy() is run first, so this must stay behind
    // that call. If page 3 was asked for and ends silently, pageNumber goes back to 2 and the next
    // scroll asks for 3 again; a number reset to 1 in the meantime no longer equals asked and is
    // left alone.
    orderListReq->endedSilently = [busyEnd, weak, asked](SilentEnd why, int64_t status) {
        if (busyEnd) busyEnd(why, status);
        auto self = weak.lock();
        if (!self) return;
        if (self->pageNumber == asked && asked > 1) self->pageNumber = asked - 1;
        if (self->footer) self->footer->stopLoadMore();
    };
}

void KXMeituanOrderListViewController::updateTableviewWithHotelOrders(
    const std::optional<std::vector<std::shared_ptr<KXGroupOrderInfo>>>& orders,
    const std::optional<fnd::Error>& error) {
    isLoading = false;
    // An error, a missing list and an empty list all count as no records; each sets loadFinish,
    // and reloadMoreData() then stays idle until relaodData() clears it.
    bool came = orders && !orders->empty();
    loadFinish = !came;
    // Only a page that brought records moves the list on.
    if (!came && pageNumber > 1) --pageNumber;
    footer->stopLoadMore();
    if (came) {
        orderArray.insert(orderArray.end(), orders->begin(), orders->end());
        if (tableView) tableView->reloadData();
        return;
    }
    // With earlier orders on screen a later page without records leaves them there; the message is
    // for a list with no orders at all.
    if (!orderArray.empty()) return;
    showEmpty(error ? "团购订单查询失败，请稍后再试" : "您暂无团购订单", false);
}

void KXMeituanOrderListViewController::reloadMoreData() {
    // Scrolling near the end calls this many times, so both flags are tested before the number
    // moves on: an extra step would skip a page.
    if (isLoading || loadFinish) return;
    footer->startLoadMore();
    if (!orderArray.empty()) {
        ++pageNumber;
        queryGroupOrder();
    }
}

int KXMeituanOrderListViewController::numberOfSectionsInTableView(ui::TableView&) {
    // One section per order, so that the section footer of 10 points forms the gap between cards;
    // an order is therefore looked up by section, not by row.
    return static_cast<int>(orderArray.size());
}

std::shared_ptr<ui::TableViewCell> KXMeituanOrderListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXMeituanOrderListCell>(
        table.dequeueReusableCell(KXMeituanOrderListCell::kIdentifier));
    if (!cell) cell = KXMeituanOrderListCell::create();
    if (ip.section >= 0 && ip.section < static_cast<int>(orderArray.size()))
        cell->setOrderInfo(orderArray[static_cast<size_t>(ip.section)]);
    return cell;
}

void KXMeituanOrderListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
}

void KXMeituanOrderListViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    // Scrolls of a table that has since been replaced are ignored.
    if (!tableView || &scroll != tableView.get()) return;
    auto offset = static_cast<float>(scroll.contentOffset().y);
    // With 2018 points of content in a table 504 high, loading starts at offset 1514. Content
    // shorter than the table gives a negative end, so a scroll event at offset 0 already asks for
    // more.
    auto end = static_cast<float>(scroll.contentSize().height - scroll.frame().height());
    if (offset >= end) reloadMoreData();
}

// The call button takes the sheet's destructive slot, so that index is the one that dials and
// cancelling does nothing. The sheet shows the number as written, while the address gets its
// digits alone.
void KXMeituanOrderListViewController::openDialSheet(const std::string& title, const std::string& number) {
    auto sheet = ui::ActionSheet::createWith(title, {}, localizedString("cancel"), "拨打电话" + number);
    std::string digits = digitsOf(number);
    sheet->completion = [digits](ui::ActionSheet& s, int index) {
        if (index != s.destructiveButtonIndex) return;
        ui::Application::shared().openURL("telprompt://" + digits);
    };
    sheet->showInView(view());
}

void KXMeituanOrderListViewController::connectMeituan() {
    openDialSheet("如有疑问请拨打美团客服电话", fnd::Settings::shared().text("groupBuyPartnerHotline"));
}

void KXMeituanOrderListViewController::callCustomnerService() {
    openDialSheet("锦葵坊客服竭诚为您服务", kCustomerServiceHotline());
}

void KXMeituanOrderListViewController::connectOnlineCustomnerService() {
    ui::Application::shared().openURL("mqqwpa://im/chat?chat_type=wpa&uin=" + kCustomerServiceQQGroupBuy() +
                                      "&version=1&src_type=web");
}

// 1 opens the chat and 2 the call sheet; other values are ignored.
void KXMeituanOrderListViewController::didConnectCustomerServiceWithTpye(int32_t type) {
    if (type == 1)
        connectOnlineCustomnerService();
    else if (type == 2)
        callCustomnerService();
}
