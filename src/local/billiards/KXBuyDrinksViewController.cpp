/*
 * Shows a table's running order and leads from it to buying drinks or to closing the table and
 * paying. Each appearance takes the ids from the order or the table it was opened with and asks
 * for the order again; the answer fills the header texts and goodsList, and the table reloads from
 * them. Closing runs through a confirmation, a short delay and a request whose answer is handled
 * even after the screen has gone. The helpers in the billiards namespace turn drinks lines into
 * row texts and add the total as a last line.
 */
#include "local/billiards/KXBuyDrinksViewController.h"

#include <cstdio>

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "kit/KitImages.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "local/billiards/BilliardsOrderAsk.h"
#include "local/billiards/BilliardsSectionHeader.h"
#include "local/billiards/BilliardsTexts.h"
#include "local/billiards/DrinksListViewController.h"
#include "local/billiards/KXBuyDrinksTableViewCell.h"
#include "local/billiards/KXOrderPayViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Queue.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"

namespace billiards {

// The drinks lines of an order and, when there is one, the total line after them.
std::vector<std::shared_ptr<GNBuyModelListInfo>> drinksWithTotal(const GNBilliardsOrderInfo& order) {
    // The vector is copied, so the added total stays out of the order's own DrinksList. An order
    // without drinks returns an empty list with no total, and the table then drops the whole
    // drinks section.
    std::vector<std::shared_ptr<GNBuyModelListInfo>> lines = order.DrinksList;
    if (!lines.empty()) {
        auto total = std::make_shared<GNBuyModelListInfo>();
        total->GoodsName = "酒水费用：";
        total->PayAmount = order.DrinkAmount;
        total->Coupon = order.DrinkCoupon;
        lines.push_back(total);
    }
    return lines;
}

// "￥12.00" or "￥12.00+3现金券".
std::string drinkPrice(const GNBuyModelListInfo& line) {
    const std::string money = "￥" + Money::leading(line.PayAmount).text();
    // The coupon part appears only from one whole unit upwards and uses the received text
    // unchanged, while the money is written anew through Money.
    return Money::leading(line.Coupon).wholeUnits() > 0 ? money + "+" + *line.Coupon + "现金券" : money;
}

std::string drinkTitle(const GNBuyModelListInfo& line) {
    return textOr(line.GoodsName) + "×" + std::to_string(line.Num);
}

}  // namespace billiards

KXBuyDrinksViewController::KXBuyDrinksViewController() { pageName = "PageKXBuyDrinksViewController"; }

KXBuyDrinksViewController::~KXBuyDrinksViewController() {
    // Only the order query is cancelled. The close request is left alone, because its reply
    // handler has a branch for a screen that no longer exists.
    if (orderListRequest) orderListRequest->cancel();
    // The table exists only once viewDidLoad has run; a screen that was created but never shown
    // has nothing to detach.
    if (bdTableView) {
        bdTableView->setDataSource({});
        bdTableView->setDelegate({});
    }
}

void KXBuyDrinksViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("购买&结单");
    auto v = view();
    const double w = v->bounds().width(), h = v->bounds().height();
    // The bottom 49 points are left to the two buttons. With a view of 320 by 568 the table ends
    // at 519, and each button below it is 160 wide.
    bdTableView = ui::TableView::create(gfx::Rect{0, 0, w, h - 49}, ui::TableViewStyle::Grouped);
    bdTableView->setBackgroundColor(gfx::Color::whiteLevel(0.9));
    bdTableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    bdTableView->setDataSource(weakSelf<KXBuyDrinksViewController>());
    bdTableView->setDelegate(weakSelf<KXBuyDrinksViewController>());
    bdTableView->testId = "buyDrinks.table";
    v->addSubview(bdTableView);
    waitBut = button("购买酒水", "bgsettlementorange.png", &KXBuyDrinksViewController::bdPendingClick);
    waitBut->setFrame({0, h - 49, w / 2, 49});
    startBut = button("关灯买单", "bgsettlementred.png", &KXBuyDrinksViewController::bdCheckOutClick);
    startBut->setFrame({w / 2, h - 49, w / 2, 49});
}

// Creates a bottom button, adds it to the view and returns it without a frame, which the caller
// sets. The action is a member function pointer, so both buttons share this code.
std::shared_ptr<ui::Button> KXBuyDrinksViewController::button(const std::string& title, const std::string& image,
                                                              void (KXBuyDrinksViewController::*action)()) {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setFont(gfx::Font::system(17));
    b->setTitleForState(title, ui::ControlStateBit::Normal);
    b->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    // The fallback colour is chosen by the picture's file name: the orange picture gives orange,
    // and any other name gives red.
    auto picture = kitImage(image);
    // Without its picture the button keeps a colour of its own, so the title stays readable.
    b->setBackgroundColor(image == "bgsettlementorange.png" ? gfx::Color::rgb255(240, 130, 40)
                                                            : gfx::Color::rgb255(184, 0, 0));
    if (!picture.isNull()) b->setBackgroundImageForState(picture, ui::ControlStateBit::Normal);
    // The flexible top margin keeps the button at the bottom edge when the view's height changes.
    b->autoresizingMask = ui::Autoresizing::FlexibleTopMargin;
    // The screen holds the button and the button holds this handler, so a strong pointer here
    // would close a cycle and keep the screen alive.
    std::weak_ptr<KXBuyDrinksViewController> weak = weakSelf<KXBuyDrinksViewController>();
    b->addAction(ui::ControlEvent::TouchUpInside, [weak, action](ui::Control&) {
        if (auto me = weak.lock()) ((*me).*action)();
    });
    view()->addSubview(b);
    return b;
}

// Also runs on the way back from the drinks list, so drinks bought there show up through the new
// query.
void KXBuyDrinksViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // The order wins when both sources are set. With neither, the ids keep their earlier values.
    if (orderInfo) {
        merID = billiards::textOr(orderInfo->MerchantId);
        btId = billiards::textOr(orderInfo->BallTableId);
        orderID = billiards::textOr(orderInfo->OrderId);
    } else if (billiardsTableInfo) {
        merID = billiards::textOr(billiardsTableInfo->MerchantId);
        btId = billiards::textOr(billiardsTableInfo->TableId);
        orderID = billiards::textOr(billiardsTableInfo->OrderId);
    }
    loadData();
}

// Needs merID and orderID, which viewWillAppear fills just before the call.
void KXBuyDrinksViewController::loadData() {
    billiards::askOrderInfo(orderListRequest, self(), merID, orderID,
                            [this](std::shared_ptr<GNBilliardsOrderInfo> info) {
                                myOrderInfo = info;
                                // Both arrays are indexed by section: entry 0 heads the table's
                                // details and entry 1 the drinks.
                                headArr = {billiards::textOr(info->MerchantName), "酒水清单"};
                                headImgArr = {"store.png", "shoppingcart.png"};
                                goodsList = billiards::drinksWithTotal(*info);
                                // The reload comes last because the section count, the rows and
                                // the headers all read the fields set above.
                                bdTableView->reloadData();
                            });
}

void KXBuyDrinksViewController::bdPendingClick() {
    auto drinks = DrinksListViewController::create();
    drinks->setMerId(merID);
    drinks->setOrderId(orderID);
    if (auto nav = navigationController()) nav->pushViewController(drinks, true);
}

void KXBuyDrinksViewController::bdCheckOutClick() {
    auto alert = ui::AlertView::createWith("温馨提示", "确认后将停止计费并关闭球台灯控 随后将进入支付页面", {}, "取消",
                                           {"确定关灯买单"});
    std::weak_ptr<KXBuyDrinksViewController> weak = weakSelf<KXBuyDrinksViewController>();
    alert->showWithCompletion([weak](ui::AlertView& a, int index) {
        auto me = weak.lock();
        // Cancelling, or a screen that went away while the alert was open, ends here with nothing
        // sent.
        if (!me || index == a.cancelButtonIndex) return;
        me->isGoPay = true;
        // The screen can also go during the 0.3 seconds, so the weak pointer is locked a second
        // time before the table is closed.
        fnd::Queue::main().after(0.3, [weak] {
            if (auto again = weak.lock()) again->confirmCloseTable();
        });
    });
}

void KXBuyDrinksViewController::confirmCloseTable() {
    // A close already on its way is not sent twice.
    if (closeTableRequest && closeTableRequest->inFlight()) return;
    closeTableRequest = CloseTableRequest::create();
    local::prepareEnvelope(*closeTableRequest, CloseTableRequest::url());
    closeTableRequest->uId = billiards::memberId();
    closeTableRequest->merId = merID;
    closeTableRequest->btId = btId;
    closeTableRequest->orId = orderID;
    // The answer is handled also when the screen has gone: the order list hears of the close.
    KXLoadHubView::show();
    std::weak_ptr<KXBuyDrinksViewController> weak = weakSelf<KXBuyDrinksViewController>();
    // The indicator shown above is taken away here or at the end of the reply handler; without
    // this line a request that ends silently would leave it on screen.
    closeTableRequest->endedSilently = [](SilentEnd, int64_t) { KXLoadHubView::dismiss(); };
    closeTableRequest->sendReuqest([weak](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto me = weak.lock();
        // Both failures are reported before the screen is looked at, so their toasts appear even
        // when it has gone.
        if (!r.response) {
            ui::Hud::showToast("无法连接服务器");
        } else if (!local::envelopeSucceeded(r.response->jsonDic)) {
            // The server's own message is preferred, and the fixed text is used only when the
            // reply carries none.
            ui::Hud::showToast(local::envelopeMessage(r.response->jsonDic).value_or("收台失败,请稍后重试"));
        } else if (me) {
            auto pay = KXOrderPayViewController::create();
            // This list already ends with the total line that drinksWithTotal added, so the
            // receiver must not count that line as a drink.
            pay->setGoodsList(me->goodsList);
            // The same preference as in viewWillAppear: the order if there is one, otherwise the
            // table.
            if (me->orderInfo)
                pay->setOrderInfo(me->orderInfo);
            else
                pay->setBilliardsTableInfo(me->billiardsTableInfo);
            pay->setBackRefresh(me->backRefresh);
            if (auto nav = me->navigationController()) nav->pushViewController(pay, true);
        } else {
            // The table is closed but no screen is left to push the payment from, so listeners are
            // told by notification and the member by a toast.
            fnd::NotificationCenter::defaultCenter().post(kNotificationWithBilliardsCloseTable);
            ui::Hud::showToast("收台成功");
        }
        KXLoadHubView::dismiss();
    });
}

void KXBuyDrinksViewController::backToRootViewController() {
    auto nav = navigationController();
    if (!nav) return;
    // With backRefresh set, going back leads one screen up; otherwise it clears the stack down to
    // its root.
    if (backRefresh)
        nav->popViewController(true);
    else
        nav->popToRootViewController(true);
}

// The drinks section exists only while goodsList has lines. Two drinks give two sections, the
// second with three rows including the total.
int KXBuyDrinksViewController::numberOfSectionsInTableView(ui::TableView&) { return goodsList.empty() ? 1 : 2; }

int KXBuyDrinksViewController::numberOfRowsInSection(ui::TableView&, int section) {
    return section == 0 ? static_cast<int>(billiardTitles.size()) : static_cast<int>(goodsList.size());
}

std::shared_ptr<ui::TableViewCell> KXBuyDrinksViewController::cellForRowAtIndexPath(ui::TableView& tv,
                                                                                    const ui::IndexPath& ip) {
    auto cell = KXBuyDrinksTableViewCell::initBuyDrinksTableView(tv);
    if (ip.section == 0) {
        std::string value;
        // The titles are shown before the first answer arrives, with empty values beside them.
        if (myOrderInfo) {
            if (ip.row == 0) value = billiards::textOr(myOrderInfo->TableName);
            if (ip.row == 1) value = billiards::textOr(myOrderInfo->StartTime);
            if (ip.row == 2) {
                value = billiards::rateText(myOrderInfo->RateByHour, myOrderInfo->RateCoupon);
                // An hourly rate with neither money nor coupons to show appears as "0" rather than
                // a blank.
                if (value.empty()) value = "0";
            }
        }
        cell->show(billiardTitles[static_cast<size_t>(ip.row)], value, gfx::Color::black());
        return cell;
    }
    const auto& line = *goodsList[static_cast<size_t>(ip.row)];
    // The total is recognised by position alone: of three lines, row 2 is the total. Anything
    // appended after it would take over its red colour and lose its quantity.
    const bool total = static_cast<size_t>(ip.row) + 1 == goodsList.size();
    // The total skips drinkTitle, which would put "×" and a number behind its name.
    cell->show(total ? billiards::textOr(line.GoodsName) : billiards::drinkTitle(line), billiards::drinkPrice(line),
               total ? billiards::totalRed() : gfx::Color::black());
    return cell;
}

std::shared_ptr<ui::View> KXBuyDrinksViewController::viewForHeaderInSection(ui::TableView& tv, int section) {
    const auto s = static_cast<size_t>(section);
    // The header arrays stay empty until an order has arrived, so a section without an entry gets
    // empty strings.
    return billiards::sectionHeader(tv.bounds().width(), s < headImgArr.size() ? headImgArr[s] : "",
                                    s < headArr.size() ? headArr[s] : "", gfx::Color::whiteLevel(0.95));
}
