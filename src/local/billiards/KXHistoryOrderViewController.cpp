/*
 * Shows a paid order in three groups: its total and payment method, the table's times and fees,
 * and the drinks. Opening the screen starts the query; a good answer is kept in myOrderInfo, and
 * bindData turns it into the arrays that the table callbacks index by section and row. A failed
 * query shows a toast and leaves those arrays as they were. The drinks list ends with an added
 * total line, which is told apart only by being last.
 */
#include "local/billiards/KXHistoryOrderViewController.h"

#include <cstdio>

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/KXUserInfo.h"
#include "kit/loading/BusyRequest.h"
#include "local/billiards/BilliardsOrderCell.h"
#include "local/billiards/KXBuyDrinksTableViewCell.h"
#include "local/common/HexColor.h"
#include "local/order/LocalOrderSupport.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// A drinks line's amount: "￥12.00", or "￥12.00+2现金券" when it carries coupons.
std::string drinkAmountText(const GNBuyModelListInfo& line) {
    const std::string money = "￥" + localorders::amountOf(line.PayAmount).text();
    const Money coupons = localorders::amountOf(line.Coupon);
    // Less than one whole coupon counts as none, so a line with "0" shows the money alone.
    if (coupons.wholeUnits() <= 0) return money;
    return money + "+" + line.Coupon.value_or("") + "现金券";
}

std::string zeroOr(const std::string& text) { return text.empty() ? "0" : text; }

}  // namespace

KXHistoryOrderViewController::KXHistoryOrderViewController() { pageName = "PageKXHistoryOrderViewController"; }

KXHistoryOrderViewController::~KXHistoryOrderViewController() {
    // Cancelling ends the busy exchange, which takes the indicator away once.
    if (orderListRequest) orderListRequest->cancel();
    // The table is null if the view was never loaded.
    if (hsTableView) {
        hsTableView->setDelegate({});
        hsTableView->setDataSource({});
    }
}

void KXHistoryOrderViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    loadData();
    setTitle("历史订单详情");
    hsTableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    hsTableView->setBackgroundColor(gfx::Color::whiteLevel(0.9));
    hsTableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    hsTableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    hsTableView->setDataSource(weakSelf<KXHistoryOrderViewController>());
    hsTableView->setDelegate(weakSelf<KXHistoryOrderViewController>());
    hsTableView->testId = "billiards.detail";
    view()->addSubview(hsTableView);
}

void KXHistoryOrderViewController::loadData() {
    // Drops an earlier query, so a reload does not leave two answers competing to fill the screen.
    if (orderListRequest) orderListRequest->cancel();
    orderListRequest = BuyDrinksRequest::create();
    local::prepareEnvelope(*orderListRequest, BuyDrinksRequest::url());
    // Without an order both ids are sent as empty strings; likewise the user id below when no user
    // is stored.
    orderListRequest->merId = billiardsOrderInfo ? billiardsOrderInfo->MerchantId.value_or("") : "";
    orderListRequest->orId = billiardsOrderInfo ? billiardsOrderInfo->OrderId.value_or("") : "";
    auto user = KXUserInfo::getUserInfo();
    orderListRequest->uId = user && user->userId ? *user->userId : std::string();
    // The handler holds the screen weakly and does nothing if it has gone by the time of the
    // answer.
    std::weak_ptr<KXHistoryOrderViewController> weak = weakSelf<KXHistoryOrderViewController>();
    sendBusy(orderListRequest, self(), nullptr, [weak](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto me = weak.lock();
        if (!me) return;
        if (!r.response) {
            ui::Hud::showToast("无法连接服务器");
            return;
        }
        if (!local::envelopeSucceeded(r.response->jsonDic)) {
            ui::Hud::showToast(local::envelopeMessage(r.response->jsonDic).value_or("获取订单失败"));
            return;
        }
        // A reply can report success and still lack a usable "data" object. That ends in the same
        // toast as a refusal without a message, instead of binding a null order.
        const fnd::Value* data = local::objectAt(r.response->jsonDic, "data");
        auto order = data ? GNBilliardsOrderInfo::fromDictionary(*data) : nullptr;
        if (!order) {
            ui::Hud::showToast("获取订单失败");
            return;
        }
        // Set only after every check has passed, so a failure keeps the order already shown.
        // bindData reads this field and must come after it.
        me->myOrderInfo = order;
        me->bindData();
    });
}

void KXHistoryOrderViewController::bindData() {
    if (!myOrderInfo) return;
    const auto& o = *myOrderInfo;
    // Starting again from the order's own list keeps a second bind from stacking another total
    // behind the first.
    goodsList = o.DrinksList;
    // An order without drinks gets no total line either.
    if (!goodsList.empty()) {
        auto total = std::make_shared<GNBuyModelListInfo>();
        total->GoodsName = "酒水费用：";
        total->PayAmount = o.DrinkAmount;
        total->Coupon = o.DrinkCoupon;
        goodsList.push_back(total);
    }
    // The six entries follow the rows of the second section: table name, start, end, hourly rate,
    // master fee and table charge. The order must match billiardTitles, and the last entry is the
    // one drawn in red.
    billiardDetails = {
        o.TableName.value_or(""),        o.StartTime.value_or(""),
        o.EndTime.value_or(""),          zeroOr(BilliardsOrderCell::priceText(o.RateByHour, o.RateCoupon, "/小时")),
        "￥" + o.MasterFee.value_or(""), zeroOr(BilliardsOrderCell::priceText(o.RateAmount, o.RateTableCoupon))};
    // One entry per section, in step with the pictures below.
    headArr = {"订单信息", o.MerchantName.value_or(""), "酒水清单"};
    headImgArr = {"order.png", "store.png", "shoppingcart.png"};
    hsTableView->reloadData();
}

std::string KXHistoryOrderViewController::totalText() const {
    if (!myOrderInfo) return "";
    const std::string t = BilliardsOrderCell::priceText(myOrderInfo->OrderAmount, myOrderInfo->OrderCoupon);
    // An order without any amount or coupons to show reads "￥0", while one not yet loaded gives an
    // empty text.
    return t.empty() ? "￥0" : t;
}

int KXHistoryOrderViewController::numberOfRowsInSection(ui::TableView&, int section) {
    // The first two sections have fixed counts, so their titles stand there before the order
    // arrives. The 6 must stay equal to the entries bindData writes.
    if (section == 0) return 2;
    if (section == 1) return 6;
    return static_cast<int>(goodsList.size());
}

std::shared_ptr<ui::TableViewCell> KXHistoryOrderViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& ip) {
    auto cell = KXBuyDrinksTableViewCell::initBuyDrinksTableView(table);
    std::string left, right;
    bool red = false;
    if (ip.section == 0) {
        // The titles do not depend on the answer; only the values wait for myOrderInfo.
        left = ip.row == 0 ? "订单总额：" : "支付方式：";
        if (myOrderInfo) right = ip.row == 0 ? totalText() : myOrderInfo->PayType.value_or("");
    } else if (ip.section == 1) {
        left = billiardTitles[static_cast<size_t>(ip.row)];
        // The details may still be missing when the table is first drawn, so the row then keeps an
        // empty value.
        if (static_cast<size_t>(ip.row) < billiardDetails.size()) right = billiardDetails[static_cast<size_t>(ip.row)];
        // Row 5 is the table charge, the last of the six details, and is highlighted like the
        // drinks total.
        red = ip.row == 5;
    } else if (static_cast<size_t>(ip.row) < goodsList.size()) {
        const auto& line = *goodsList[static_cast<size_t>(ip.row)];
        // With two drinks the list has three lines, and row 2 is the total: red, and without the
        // "×" quantity.
        const bool last = static_cast<size_t>(ip.row) + 1 == goodsList.size();
        left = last ? line.GoodsName.value_or("") : line.GoodsName.value_or("") + "×" + std::to_string(line.Num);
        right = drinkAmountText(line);
        red = last;
    }
    const gfx::Color colour = red ? colorFromHexText("B80000") : gfx::Color::black();
    cell->left->setText(left);
    // Rows are recycled, so the colour is written every time; otherwise a row once used for a
    // total would stay red under an ordinary line.
    cell->left->setTextColor(colour);
    cell->right->setText(right);
    cell->right->setTextColor(colour);
    return cell;
}

std::shared_ptr<ui::View> KXHistoryOrderViewController::viewForHeaderInSection(ui::TableView& table, int section) {
    const double w = table.bounds().width();
    auto bar = ui::View::create(gfx::Rect{0, 0, w, 44});
    bar->setBackgroundColor(gfx::Color::whiteLevel(0.95));
    const size_t s = static_cast<size_t>(section);
    // Before bindData has run there is no entry for the section, and the header is drawn with an
    // empty picture and text.
    std::string image = s < headImgArr.size() ? headImgArr[s] : "";
    // The picture is looked up by its name without the extension, so "store.png" becomes "store".
    // The length test comes first because size() - 4 would wrap around for shorter names.
    if (image.size() > 4 && image.compare(image.size() - 4, 4, ".png") == 0) image.resize(image.size() - 4);
    auto icon = ui::ImageView::create(image.empty() ? gfx::Image() : gfx::imageNamed(image));
    icon->setFrame({10, 12, 20, 20});
    bar->addSubview(icon);
    // Only the first header keeps room for "已付款" at its right end: the hall's name has the rest.
    auto text = ui::Label::create(gfx::Rect{35, 0, section == 0 ? w - 140 : w - 45, 44});
    // Two lines, so that a long hall name can wrap inside the 44-point bar.
    text->setNumberOfLines(2);
    text->setFont(gfx::Font::system(15));
    text->setText(s < headArr.size() ? headArr[s] : "");
    bar->addSubview(text);
    // The paid mark is fixed text and does not depend on the answer. It ends 10 points from the
    // right edge: on a 320-point table it spans 210 to 310.
    if (section == 0) {
        auto paid = ui::Label::create(gfx::Rect{w - 110, 0, 100, 44});
        paid->setFont(gfx::Font::system(15));
        paid->setTextColor(colorFromHexText("B80000"));
        paid->setTextAlignment(gfx::TextAlignment::Right);
        paid->setText("已付款");
        bar->addSubview(paid);
    }
    return bar;
}
