// The billiards road: the table page and its opening, the table in use with its drinks and
// closing, the drinks list over several pages, the table order payment and its roads.
#include "HttpKit/Local/BilliardsOpenTableRequest.h"
#include "HttpKit/Local/BilliardsTableInfoRequest.h"
#include "HttpKit/Local/BuyGoodsRequest.h"
#include "HttpKit/Local/CheckCardStatusReqeust.h"
#include "HttpKit/Local/CloseTableRequest.h"
#include "HttpKit/Local/LocalReply.h"
#include "HttpKit/Local/MemberCardPayRequest.h"
#include "LocalTestEnv.h"
#include "account/KXSiRedPacketsViewController.h"
#include "account/membership/KXUpdateToOfficialUserViewController.h"
#include "core/Constants.h"
#include "kit/PlaceholderScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/KXLoadHubView.h"
#include "local/billiards/BilliardsScanInfoViewController.h"
#include "local/billiards/DrinksListCell.h"
#include "local/billiards/DrinksListViewController.h"
#include "local/billiards/KXBuyDrinksViewController.h"
#include "local/billiards/KXOrderPayViewController.h"
#include "local/billiards/KXPayTypeTableViewCell.h"
#include "local/billiards/TablePayChoiceAlert.h"
#include "local/order/PaySuccessViewController.h"
#include "payment/KXPaymentViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Hud.h"
#include "platform/ui/RefreshFooter.h"
#include "sandbox/lib/Scripted.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/routes/AccountState.h"
#include "sandbox/lib/routes/Payment.h"

namespace billiardsroad {

constexpr const char* kOpenPath = "/o2o/billiards/Share/OpenBallTable";
constexpr const char* kOrderPath = "/o2o/billiards/Share/GetOrderByOrId";
constexpr const char* kDrinksPath = "/o2o/billiards/Share/GetGoodsList";
constexpr const char* kBuyPath = "/o2o/billiards/Share/BuyGoods";
constexpr const char* kCardPath = "/o2o/billiards/share/GetCouponCard";
constexpr const char* kSettlePath = "/o2o/billiards/Share/PaySettle";
constexpr const char* kCreatePath = "/o2o/billiards/Share/CreateOrder";

class CouponShortage : public PlaceholderScreen {
public:
    CouponShortage() : PlaceholderScreen("现金券不足") {}
};

class BilliardsRoadTest : public LocalTestEnv {
protected:
    std::shared_ptr<ui::ViewController> root = ui::ViewController::create();

    void SetUp() override {
        LocalTestEnv::SetUp();
        signInHere("100861");
        defaults().setBool(kIsLogin, true);
        ScreenRegistry::shared().add(screens::kNormalLeak,
                                     [](const fnd::Value&) { return std::make_shared<CouponShortage>(); });
        show(root);
    }

    // The member's table, opened as the table page opens it; its record afterwards.
    std::shared_ptr<BilliardsTableInfo> openTable(const std::string& btId) {
        auto req = BilliardsOpenTableRequest::create();
        local::prepareEnvelope(*req, BilliardsOpenTableRequest::url());
        req->uId = "100861";
        req->merId = "9001";
        req->btId = btId;
        req->mobile = "13800138000";
        EXPECT_TRUE(local::envelopeSucceeded(replyOf(req)));
        return tableInfo(btId);
    }
    void buy(const std::string& orderId, std::vector<BuyGoodsRequest::BuyLine> lines) {
        auto req = BuyGoodsRequest::create();
        local::prepareEnvelope(*req, BuyGoodsRequest::url());
        req->merId = "9001";
        req->uId = "100861";
        req->orderId = orderId;
        req->buyList = std::move(lines);
        EXPECT_TRUE(local::envelopeSucceeded(replyOf(req)));
    }
    void closeTable(const BilliardsTableInfo& t) {
        auto req = CloseTableRequest::create();
        local::prepareEnvelope(*req, CloseTableRequest::url());
        req->uId = "100861";
        req->merId = "9001";
        req->btId = *t.TableId;
        req->orId = *t.OrderId;
        EXPECT_TRUE(local::envelopeSucceeded(replyOf(req)));
    }
    void later(double seconds) { clock->set(clock->now() + seconds); }

    // Drawn whole and not covered.
    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v) && driver().drawnTextFault(text).empty();
    }
    std::shared_ptr<KXOrderPayViewController> payScreen(const nlohmann::ordered_json& order) {
        server->script(kOrderPath, sandbox::Scripted::withJson({{"code", 0}, {"msg", "成功"}, {"data", order}}));
        auto pay = KXOrderPayViewController::create();
        auto info = std::make_shared<BilliardsTableInfo>();
        info->MerchantId = "9001";
        info->OrderId = "BT9";
        info->MerchantName = "星牌台球会所(车公庙店)";
        pay->setBilliardsTableInfo(info);
        nav->pushViewController(pay, false);
        EXPECT_TRUE(untilSettled([&] { return pay->myOrderInfo && loadingDone(); }));
        return pay;
    }
    static nlohmann::ordered_json order(const std::string& amount, const std::string& coupons,
                                        const std::string& status = "0") {
        return {{"MerchantName", "星牌台球会所(车公庙店)"},
                {"TableName", "1号台"},
                {"StartTime", "2026-01-01 08:00:00"},
                {"EndTime", "2026-01-01 09:00:00"},
                {"RateByHour", "12"},
                {"RateCoupon", "0"},
                {"MasterFee", "0.00"},
                {"RateAmount", amount},
                {"RateTableCoupon", coupons},
                {"OrderAmount", amount},
                {"OrderCoupon", coupons},
                {"OrderStatus", status},
                {"DrinksList", nlohmann::ordered_json::array()},
                {"DrinkAmount", "0.00"},
                {"DrinkCoupon", "0"}};
    }
};

TEST_F(BilliardsRoadTest, AFreeTableOpensAndTheTipReturnsHome) {
    nav->pushViewController(ui::ViewController::create(), false);  // the reader
    auto page = BilliardsScanInfoViewController::create();
    page->type = 1;
    page->merId = "9001";
    page->btId = "900102";
    page->billiardsTableInfo = tableInfo("900102");
    nav->pushViewController(page, false);
    driver().wait(0.5);
    EXPECT_EQ(page->title(), "星牌台球会所(车公庙店)");
    for (const char* text : {"2号台", "收费标准", "￥58.80 + 20现金券/小时", "确认开台"})
        EXPECT_TRUE(seen(text)) << text;
    shot("table-open.png");
    ASSERT_TRUE(tapText("确认开台"));
    ASSERT_TRUE(until([&] { return page->billiardTisView && loadingDone(); }));
    EXPECT_EQ(sent(kOpenPath, "data"), R"({"uId":"100861","merId":"9001","btId":"900102","mobile":"13800138000"})");
    driver().wait(0.5);
    for (const char* text : {"成功开台", "再次扫码二维码即可购买酒水或者收台"}) EXPECT_TRUE(seen(text)) << text;
    // The tip's three lines, each whole, one under the other and all on its white card.
    auto tip = page->billiardTisView;
    const gfx::Rect card = tip->bgView->bounds();
    double above = 0;
    for (const auto& line : {tip->titleLabel, tip->subTitleLabel, tip->desLabel}) {
        SCOPED_TRACE(line->text());
        EXPECT_EQ(driver().checkDrawnText(*line), "");
        const gfx::Rect drawn = line->convertRectTo(line->drawnTextRect(), tip->bgView.get());
        EXPECT_GE(drawn.minY(), above);
        EXPECT_TRUE(card.contains(drawn));
        above = drawn.maxY();
    }
    // The 5-second return, untouched.
    driver().wait(5);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_FALSE(driver().findByText("成功开台"));
    EXPECT_EQ(tableInfo("900102")->TableStatus, "2");
}

TEST_F(BilliardsRoadTest, TheTablePageShowsWhyATableCannotBeOpened) {
    struct Case {
        int64_t type;
        const char* title;
        const char* reason;
    } cases[] = {
        {2, "球台信息", "此球台正被使用"}, {3, "球台信息", "此球台已禁用"}, {4, "二维码已失效", "此球台二维码已失效"}};
    for (const auto& c : cases) {
        auto page = BilliardsScanInfoViewController::create();
        page->type = c.type;
        nav->pushViewController(page, false);
        driver().wait(0.5);
        EXPECT_EQ(page->title(), c.title);
        EXPECT_TRUE(driver().findByTextContaining(c.reason)) << c.reason;
        EXPECT_FALSE(driver().findByText("确认开台"));
        nav->popToRootViewController(false);
    }
    // A free table whose rates are both 0 shows no rate at all.
    auto info = tableInfo("900101");
    info->RateByHour = "0";
    info->RateCoupon = "0";
    auto page = BilliardsScanInfoViewController::create();
    page->type = 1;
    page->billiardsTableInfo = info;
    nav->pushViewController(page, false);
    driver().wait(0.5);
    EXPECT_FALSE(driver().findByText("收费标准"));
}

TEST_F(BilliardsRoadTest, ARefusedOpeningKeepsThePageUsable) {
    auto page = BilliardsScanInfoViewController::create();
    page->type = 1;
    page->merId = "9001";
    page->btId = "900101";
    page->billiardsTableInfo = tableInfo("900101");
    nav->pushViewController(page, false);
    driver().wait(0.5);
    struct Case {
        sandbox::Scripted reply;
        const char* toast;
    } cases[] = {{sandbox::Scripted::withJson({{"code", 1}}), "获取球台信息失败"},
                 {sandbox::Scripted::withJson({{"code", 1}, {"msg", "此球台正被使用"}}), "此球台正被使用"},
                 {sandbox::Scripted::drop(), "无法连接服务器"},
                 {sandbox::Scripted::http(500), "无法连接服务器"}};
    for (auto& c : cases) {
        server->script(kOpenPath, c.reply, 1);
        ASSERT_TRUE(tapText("确认开台"));
        ASSERT_TRUE(until([&] { return toastText() == c.toast && loadingDone(); })) << c.toast;
        EXPECT_TRUE(page->openBtn->isEnabled());
        EXPECT_FALSE(page->billiardTisView);
        ui::Hud::hideAll();
    }
    EXPECT_FALSE(hubShowing());
}

// Another table while an earlier one is unpaid: the refusal stays long enough to read, then goes.
TEST_F(BilliardsRoadTest, TheRefusalForAnUnpaidTableStaysLongEnoughToRead) {
    openTable("900103");
    auto page = BilliardsScanInfoViewController::create();
    page->type = 1;
    page->merId = "9001";
    page->btId = "900102";
    page->billiardsTableInfo = tableInfo("900102");
    nav->pushViewController(page, false);
    driver().wait(0.5);
    ASSERT_TRUE(tapText("确认开台"));
    ASSERT_TRUE(driver().waitForText("您还有未支付的球台订单，请先支付"));
    EXPECT_TRUE(loadingDone());
    driver().wait(2.0);
    EXPECT_EQ(driver().drawnTextFault("您还有未支付的球台订单，请先支付"), "") << "gone before a member read it";
    EXPECT_TRUE(driver().waitForTextGone("您还有未支付的球台订单，请先支付", 4.0));
    EXPECT_TRUE(page->openBtn->isEnabled());
    EXPECT_FALSE(page->billiardTisView);
    EXPECT_EQ(tableInfo("900102")->TableStatus, "1");
}

// Opened, before any quantity is touched, the total line and the column headings stand in their
// places, each drawn whole and apart from the others.
TEST_F(BilliardsRoadTest, TheDrinksListOpensWithItsTotalAndHeadingsInPlace) {
    auto table = openTable("900103");
    auto drinks = DrinksListViewController::create();
    drinks->setMerId("9001");
    drinks->setOrderId(*table->OrderId);
    nav->pushViewController(drinks, true);
    ASSERT_TRUE(untilSettled([&] { return drinks->dataSource.size() == 20 && loadingDone(); }));
    for (const char* text : {"会员价总计：", "￥0.00+0", "现金券", "商品名称", "原价", "会员价", "数量"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
    // The total on the right of its line, the headings in a row under it.
    auto at = [&](const char* text) {
        auto v = driver().findByText(text);
        return v ? v->convertRectTo(v->bounds(), nullptr) : gfx::Rect{};
    };
    EXPECT_NEAR(at("现金券").maxX(), 310, 1);
    EXPECT_LT(at("会员价总计：").maxX(), at("￥0.00+0").x() + 1);
    EXPECT_GT(at("商品名称").y(), at("会员价总计：").maxY());
    EXPECT_EQ(at("商品名称").y(), at("数量").y());
    EXPECT_LT(at("原价").maxX(), at("会员价").x() + 1);
}

TEST_F(BilliardsRoadTest, DrinksChosenOnEarlierPagesKeepTheirQuantitiesAndTheTotal) {
    auto table = openTable("900101");
    ASSERT_TRUE(table && table->OrderId);
    auto drinks = DrinksListViewController::create();
    drinks->setMerId("9001");
    drinks->setOrderId(*table->OrderId);
    nav->pushViewController(drinks, false);
    ASSERT_TRUE(untilSettled([&] { return drinks->dataSource.size() == 20 && loadingDone(); }));
    EXPECT_EQ(sent(kDrinksPath, "data"), R"({"merId":"9001","pageSize":20,"pageIndex":1})");
    EXPECT_TRUE(seen("酒水列表"));
    EXPECT_TRUE(seen("￥7.5+2现金券"));
    auto cell = std::dynamic_pointer_cast<DrinksListCell>(drinks->drinks->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(driver().tap(*cell->countSteper->plusBtn));
    ASSERT_TRUE(driver().tap(*cell->countSteper->plusBtn));
    EXPECT_EQ(drinks->myHeaderView->totalPrice->text(), "￥15.00+4");
    shot("drinks.png");

    // Slow drags to the end: the footer asks for page 2.
    for (int i = 0; i < 20 && requestCount(kDrinksPath) < 2; ++i) driver().scroll(*drinks->drinks, 0, 400);
    ASSERT_TRUE(untilSettled([&] { return drinks->dataSource.size() == 40 && loadingDone(); }));
    EXPECT_EQ(sent(kDrinksPath, "data"), R"({"merId":"9001","pageSize":20,"pageIndex":2})");
    EXPECT_EQ(drinks->dataSource[2]->buyAmount, 2);
    EXPECT_EQ(drinks->myHeaderView->totalPrice->text(), "￥15.00+4");
    drinks->drinks->scrollToRowAtIndexPath({0, 21}, ui::TableViewScrollPosition::Middle, false);
    driver().wait(0.3);
    auto second = std::dynamic_pointer_cast<DrinksListCell>(drinks->drinks->cellForRowAtIndexPath({0, 21}));
    ASSERT_TRUE(second);
    ASSERT_TRUE(driver().tap(*second->countSteper->plusBtn));
    EXPECT_EQ(drinks->myHeaderView->totalPrice->text(), "￥19.50+5");
    // A row scrolled back into view shows the quantity it kept.
    drinks->drinks->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Top, false);
    driver().wait(0.3);
    auto again = std::dynamic_pointer_cast<DrinksListCell>(drinks->drinks->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->countSteper->countLabel->text(), "2");

    ASSERT_TRUE(tapId("drinks.confirm"));
    ASSERT_TRUE(until([&] { return toastText() == "购买商品成功"; }));
    EXPECT_EQ(sent(kBuyPath, "data"), R"({"merId":"9001","uId":"100861","orId":")" + *table->OrderId +
                                          R"(","BuyList":[{"goId":"G900103","num":2},{"goId":"G900122","num":1}]})");
    driver().wait(1);  // back to the table 0.65 s after the toast
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(BilliardsRoadTest, NothingChosenBuysNothingAndARefusalKeepsTheChoice) {
    auto table = openTable("900103");
    auto drinks = DrinksListViewController::create();
    drinks->setMerId("9001");
    drinks->setOrderId(*table->OrderId);
    nav->pushViewController(drinks, false);
    ASSERT_TRUE(untilSettled([&] { return drinks->dataSource.size() == 20 && loadingDone(); }));
    ASSERT_TRUE(tapId("drinks.confirm"));
    EXPECT_EQ(toastText(), "请选择需要购买的商品");
    EXPECT_EQ(requestCount(kBuyPath), 0u);
    ui::Hud::hideAll();
    drinks->quantityChanged({0, 0}, 2);
    drinks->quantityChanged({0, 0}, 0);
    drinks->quantityChanged({0, 1}, 1);
    server->script(kBuyPath, sandbox::Scripted::withJson({{"code", 1}}), 1);
    ASSERT_TRUE(tapId("drinks.confirm"));
    ASSERT_TRUE(until([&] { return toastText() == "购买商品失败" && loadingDone(); }));
    EXPECT_TRUE(drinks->buyBtn->isEnabled());
    EXPECT_EQ(drinks->goodsInfos.size(), 1u);
    EXPECT_EQ(drinks->myHeaderView->totalPrice->text(), "￥4.00+1");
    // Dragged to its end: pages 2 and 3 (45 drinks), then an empty page says so and ends the list.
    const size_t before = requestCount(kDrinksPath);
    std::string told;  // while it shows
    EXPECT_EQ(scrollToEnd(
                  *drinks->drinks, kDrinksPath, [&] { return loadingDone() && !drinks->orderListRequest->inFlight(); },
                  [&] {
                      const bool ended = drinks->loadMoreFooter->state() == ui::RefreshState::NoMoreData;
                      if (ended && told.empty()) told = toastText();
                      return ended;
                  }),
              3u);
    const auto all = server->requestsTo(kDrinksPath);
    std::vector<int> asked;
    for (size_t i = before; i < all.size(); ++i)
        asked.push_back(nlohmann::json::parse(all[i].field("data"), nullptr, false).value("pageIndex", 0));
    EXPECT_EQ(asked, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(drinks->dataSource.size(), 45u);
    EXPECT_EQ(told, "已显示全部商品");
    EXPECT_EQ(drinks->goodsInfos.size(), 1u) << "the choice stays";
}

TEST_F(BilliardsRoadTest, APageOfRefusedDrinksEndsTheListInsteadOfAskingOnAndOn) {
    auto table = openTable("900104");
    auto drinks = DrinksListViewController::create();
    drinks->setMerId("9001");
    drinks->setOrderId(*table->OrderId);
    nav->pushViewController(drinks, false);
    ASSERT_TRUE(untilSettled([&] { return drinks->dataSource.size() == 20 && loadingDone(); }));
    // Every later page holds only rows no drink can be made of: a name, an id or a merchant that
    // is a list or a dictionary.
    nlohmann::ordered_json good = {{"MerId", "9001"}, {"Name", "红牛 250ml"}, {"SalePrice", "6.00"},
                                   {"Rmb", "4.00"},   {"TeBi", "1"},          {"Gid", "G900103"}};
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const char* key : {"Name", "Gid", "MerId"}) {
        auto row = good;
        row[key] = {{"zh", "红牛"}};
        rows.push_back(row);
        row[key] = nlohmann::ordered_json::array({"G900103"});
        rows.push_back(row);
    }
    server->script(kDrinksPath, sandbox::Scripted::withJson({{"code", 0}, {"msg", "成功"}, {"data", rows}}));
    // The member stays at the bottom of the list, where the footer asks by itself.
    auto& table_ = *drinks->drinks;
    for (int i = 0; i < 5; ++i) {
        table_.setContentOffset({0, table_.contentSize().height - table_.bounds().height() + 60});
        driver().wait(0.5);
    }
    ASSERT_TRUE(untilSettled([&] { return loadingDone() && !drinks->orderListRequest->inFlight(); }));
    EXPECT_LE(requestCount(kDrinksPath), 3u);
    EXPECT_EQ(drinks->dataSource.size(), 20u);
    EXPECT_EQ(toastText(), "已显示全部商品");
}

TEST_F(BilliardsRoadTest, TheTableInUseShowsItsDrinksAndClosesOnToPayment) {
    auto table = openTable("900104");
    buy(*table->OrderId, {{"G900103", 2}, {"G900122", 1}});
    later(2400);  // 40 minutes at the table (and the two seconds the steps below take)
    nav->pushViewController(ui::ViewController::create(), false);  // the reader
    auto inUse = KXBuyDrinksViewController::create();
    inUse->setBilliardsTableInfo(tableInfo("900104"));
    nav->pushViewController(inUse, false);
    ASSERT_TRUE(untilSettled([&] { return inUse->myOrderInfo && loadingDone(); }));
    EXPECT_EQ(inUse->title(), "购买&结单");
    for (const char* text : {"4号台", "￥45 + 15现金券/小时", "酒水清单", "红牛 250ml×2", "￥15.00+4现金券",
                             "加多宝 310ml×1", "酒水费用：", "￥19.50+5现金券", "购买酒水", "关灯买单"})
        EXPECT_TRUE(driver().findByText(text)) << text;
    ASSERT_TRUE(tapText("关灯买单"));
    EXPECT_EQ(alertMessage(), "确认后将停止计费并关闭球台灯控 随后将进入支付页面");
    ASSERT_TRUE(driver().answerAlert("取消"));
    driver().wait(0.5);
    EXPECT_EQ(tableInfo("900104")->EndTime, "");

    ASSERT_TRUE(tapText("关灯买单"));
    ASSERT_TRUE(driver().answerAlert("确定关灯买单"));
    driver().wait(1);  // the close goes 0.3 s after the answer
    ASSERT_TRUE(untilSettled([&] {
        auto pay = top<KXOrderPayViewController>();
        return pay && pay->myOrderInfo && loadingDone();
    }));
    auto pay = top<KXOrderPayViewController>();
    EXPECT_EQ(pay->goodsList.size(), 3u);
    EXPECT_EQ(pay->bdMoney->text(), "￥64.50");  // the hour begun and the drinks
    EXPECT_EQ(pay->bdCash->text(), "20");
    EXPECT_TRUE(pay->orderBut->isEnabled());
    shot("table-pay.png");
    // The recharge card pays it.
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(until([&] { return !ui::AlertView::visibleAlerts().empty() && loadingDone(); }));
    EXPECT_EQ(sent(kCardPath, "data"), R"({"cardno":"8800100861"})");
    ASSERT_TRUE(tapText("充值卡支付(余额：￥500.00)"));
    driver().wait(1);  // the payment starts 0.3 s after the choice
    ASSERT_TRUE(untilSettled([&] { return top<PaySuccessViewController>() && loadingDone(); }));
    auto result = top<PaySuccessViewController>();
    EXPECT_TRUE(result->memberPay);
    EXPECT_EQ(result->payType, 3);
    EXPECT_EQ(result->money, "64.50");
    EXPECT_EQ(result->coupon, "20");
    EXPECT_EQ(result->storeName, "星牌台球会所(车公庙店)");
    EXPECT_EQ(result->O2O_OrderNo, table->OrderId);
    EXPECT_EQ(result->orderType, "1");
    // Paid: scanning the table again finds a free table.
    EXPECT_EQ(tableInfo("900104")->OrderId, "");
}

// The lit mark, the amounts at the bottom and what is charged are one choice, also once the price rows
// went out of view and came back in cells that showed the other row before.
TEST_F(BilliardsRoadTest, TheTickedPriceIsTheOneShownAndCharged) {
    struct Case {
        const char* chosen;
        const char* other;
        const char* money;
        bool couponsShown;
    } cases[] = {
        {"会员价：", "原价：", "￥64.50", true},
        {"原价：", "会员价：", "￥84.50", false},
    };
    // Whether the row titled text shows its mark lit: the red disc, as drawn on the screen.
    auto lit = [&](const std::string& text) {
        auto label = driver().findByText(text);
        if (!label) return false;
        auto cell = std::dynamic_pointer_cast<KXPayTypeTableViewCell>(label->superview()->superview());
        if (!cell) return false;
        auto mark = cell->selectImg->convertRectTo(cell->selectImg->bounds(), nullptr);
        auto picture = driver().snapshot();
        auto c = picture.pixel(static_cast<int>(mark.midX() * picture.scale()),
                               static_cast<int>((mark.y() + mark.height() * 0.25) * picture.scale()));
        return c.r > 0.6 && c.g < 0.3 && c.b < 0.3;
    };
    for (const auto& c : cases) {
        // The same table each time: paid, it is free again.
        auto table = openTable("900104");
        buy(*table->OrderId, {{"G900103", 2}, {"G900122", 1}});
        later(2400);
        closeTable(*table);
        auto pay = KXOrderPayViewController::create();
        pay->setBilliardsTableInfo(tableInfo("900104"));
        nav->pushViewController(pay, false);
        ASSERT_TRUE(untilSettled([&] { return pay->myOrderInfo && loadingDone(); }));
        auto& rows = *pay->bdPayTableView;
        rows.scrollToRowAtIndexPath({2, 1}, ui::TableViewScrollPosition::Bottom, false);
        ASSERT_TRUE(driver().waitIdle());
        ASSERT_TRUE(tapText("原价："));  // the choice is changed at least once
        ASSERT_TRUE(tapText(c.chosen));
        // Out of view and back: the rows are made again from the cells they left.
        for (int i = 0; i < 2; ++i) {
            rows.scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Top, false);
            ASSERT_TRUE(driver().waitIdle());
            rows.scrollToRowAtIndexPath({2, 1}, ui::TableViewScrollPosition::Bottom, false);
            ASSERT_TRUE(driver().waitIdle());
            EXPECT_TRUE(lit(c.chosen)) << c.chosen;
            EXPECT_FALSE(lit(c.other)) << c.chosen;
        }
        EXPECT_TRUE(seen(c.money)) << c.chosen;
        EXPECT_EQ(seen("20"), c.couponsShown) << c.chosen;
        const size_t cardChecks = requestCount(kCardPath);
        ASSERT_TRUE(tapText("确认支付"));
        if (c.couponsShown) {
            // The member price goes to the card, which pays the money and the coupons.
            ASSERT_TRUE(until([&] { return !ui::AlertView::visibleAlerts().empty() && loadingDone(); }));
            ASSERT_TRUE(tapText("充值卡支付(余额：￥500.00)"));
            driver().wait(1);  // the payment starts 0.3 s after the choice
            ASSERT_TRUE(untilSettled([&] { return top<PaySuccessViewController>() && loadingDone(); }));
            EXPECT_EQ(top<PaySuccessViewController>()->money, "64.50");
            EXPECT_EQ(top<PaySuccessViewController>()->coupon, "20");
            auto check = CheckCardStatusReqeust::create();
            local::prepareEnvelope(*check, CheckCardStatusReqeust::url());
            check->cardNo = "8800100861";
            auto reply = replyOf(check);
            auto data = local::objectAt(reply, "data");
            ASSERT_TRUE(data);
            EXPECT_EQ(local::textOf(*data, "card"), "435.50");
        } else {
            // The full price goes online, every coupon counted as a yuan.
            ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() && loadingDone(); }));
            EXPECT_EQ(requestCount(kCardPath), cardChecks);
            EXPECT_NE(sent(kCreatePath, "data").find(R"("isPayCoupon":0)"), std::string::npos);
            EXPECT_EQ(top<KXPaymentViewController>()->amountMoney, Money::fromCents(8450));
            EXPECT_TRUE(top<KXPaymentViewController>()->point.isZero());
        }
        nav->popToRootViewController(false);
        ASSERT_TRUE(driver().waitIdle());
    }
}

TEST_F(BilliardsRoadTest, TheFullPriceCountsEveryCouponAsOneYuanExactly) {
    auto pay = payScreen(order("30", "2.5"));
    EXPECT_EQ(pay->bdMoney->text(), "￥30.00");
    EXPECT_EQ(pay->bdCash->text(), "2.5");
    for (const char* text :
         {"星牌台球会所(车公庙店)", "支付类型", "会员价：", "原价：", "￥12/小时", "￥30 + 2.5现金券"})
        EXPECT_TRUE(driver().findByText(text)) << text;
    EXPECT_FALSE(driver().findByText("酒水清单"));
    ASSERT_TRUE(tapText("原价："));
    EXPECT_EQ(pay->bdMoney->text(), "￥32.50");
    EXPECT_TRUE(pay->bdCash->isHidden());
    EXPECT_TRUE(pay->bdCashLable->isHidden());
    ASSERT_TRUE(tapText("会员价："));
    EXPECT_EQ(pay->bdMoney->text(), "￥30.00");
    EXPECT_FALSE(pay->bdCash->isHidden());
    // The full price goes online without a card check, with no coupons.
    ASSERT_TRUE(tapText("原价："));
    server->script(
        kCreatePath,
        sandbox::Scripted::withJson(
            {{"code", 0}, {"data", {{"o2o_trade_no", "O2O88"}, {"c2b_trade_no", "C2B88"}, {"c2b_order_id", "P88"}}}}));
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr; }));
    EXPECT_EQ(requestCount(kCardPath), 0u);
    EXPECT_NE(sent(kCreatePath, "data").find(R"("isPayCoupon":0)"), std::string::npos);
    auto cashier = top<KXPaymentViewController>();
    EXPECT_EQ(cashier->amountMoney, Money::fromCents(3250));
    EXPECT_TRUE(cashier->point.isZero());
    EXPECT_EQ(cashier->orderCode, "C2B88");
    EXPECT_EQ(cashier->orderID, "P88");
    EXPECT_EQ(cashier->type, 8);
    EXPECT_EQ(cashier->O2OpayType, 3);
    ASSERT_TRUE(cashier->businessPaymentSuccess);
    cashier->businessPaymentSuccess(3);
    ASSERT_TRUE(untilSettled([&] { return top<PaySuccessViewController>() != nullptr; }));
    EXPECT_EQ(top<PaySuccessViewController>()->O2O_OrderNo, "O2O88");
    EXPECT_EQ(top<PaySuccessViewController>()->money, "32.50");
}

TEST_F(BilliardsRoadTest, ThePayButtonChoosesItsRoadByTheAmounts) {
    {  // nothing to pay
        auto pay = payScreen(order("0", "0"));
        ASSERT_TRUE(tapText("确认支付"));
        EXPECT_EQ(toastText(), "无效支付金额");
        ui::Hud::hideAll();
        nav->popToRootViewController(false);
    }
    {  // coupons only: the order is made and the result opens without the cashier
        auto pay = payScreen(order("0", "20"));
        server->script(
            kCreatePath,
            sandbox::Scripted::withJson(
                {{"code", 0}, {"data", {{"o2o_trade_no", "O2O9"}, {"c2b_trade_no", "C9"}, {"c2b_order_id", "P9"}}}}),
            1);
        ASSERT_TRUE(tapText("确认支付"));
        ASSERT_TRUE(untilSettled([&] { return top<PaySuccessViewController>() && loadingDone(); }));
        EXPECT_EQ(requestCount(kCardPath), 0u);
        EXPECT_NE(sent(kCreatePath, "data").find(R"("isPayCoupon":1)"), std::string::npos);
        EXPECT_EQ(top<PaySuccessViewController>()->coupon, "20");
        EXPECT_FALSE(top<PaySuccessViewController>()->memberPay);
        nav->popToRootViewController(false);
    }
    {  // too few cash coupons: the shortage page, no payment
        auto pay = payScreen(order("60", "20"));
        server->script(kCardPath,
                       sandbox::Scripted::withJson({{"code", 0}, {"data", {{"card", "500.00"}, {"coupon", "10"}}}}), 1);
        ASSERT_TRUE(tapText("确认支付"));
        ASSERT_TRUE(untilSettled([&] { return top<CouponShortage>() && loadingDone(); }));
        EXPECT_EQ(requestCount(kSettlePath) + requestCount(kCreatePath), 1u);  // only the order above
        nav->popToRootViewController(false);
    }
    {  // a card short of the money: straight to the online order, which the host refuses for coupons
        auto pay = payScreen(order("60", "20"));
        server->script(kCardPath,
                       sandbox::Scripted::withJson({{"code", 0}, {"data", {{"card", "30"}, {"coupon", "100"}}}}), 1);
        server->script(kCreatePath, sandbox::Scripted::withJson({{"code", 1}, {"msg", "现金券不足"}}), 1);
        ASSERT_TRUE(tapText("确认支付"));
        ASSERT_TRUE(untilSettled([&] { return top<CouponShortage>() && loadingDone(); }));
        EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
        EXPECT_FALSE(hubShowing());
        nav->popToRootViewController(false);
    }
    {  // a paid order cannot be paid again
        auto pay = payScreen(order("60", "20", "2"));
        EXPECT_FALSE(pay->orderBut->isEnabled());
    }
}

// A card that covers the money offers the choice: three dark red buttons stacked on the tiled
// separator background, each doing its own thing.
TEST_F(BilliardsRoadTest, TheCardChoiceOffersThreeDarkRedButtons) {
    const auto wallet = nlohmann::ordered_json{{"code", 0}, {"data", {{"card", "500.00"}, {"coupon", "100"}}}};
    const char* titles[] = {"充值卡支付(余额：￥500.00)", "锦葵坊会员支付", "取消返回"};
    auto pay = payScreen(order("60", "20"));
    server->script(kCardPath, sandbox::Scripted::withJson(wallet), 1);
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(untilSettled([&] { return !ui::AlertView::visibleAlerts().empty() && loadingDone(); }));
    auto sheet = std::dynamic_pointer_cast<TablePayChoiceAlert>(ui::AlertView::visibleAlerts().back());
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->buttons().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(sheet->buttonTitleAtIndex(static_cast<int>(i)), titles[i]);
        EXPECT_EQ(driver().drawnTextFault(titles[i]), "");
        EXPECT_EQ(sheet->buttons()[i]->titleColorForState(ui::ControlStateBit::Normal), gfx::Color::rgb255(128, 0, 0));
        if (i > 0) EXPECT_GT(sheet->buttons()[i]->frame().y(), sheet->buttons()[i - 1]->frame().y());
    }
    EXPECT_TRUE(sheet->title.empty());
    EXPECT_TRUE(sheet->message.empty());
    // The box is drawn from the tile: its pale band, and its line where two buttons meet.
    const auto box = sheet->box()->convertRectTo(sheet->box()->bounds(), nullptr);
    const auto picture = driver().snapshot();
    const double k = picture.pixelWidth() / driver().window().bounds().width();
    auto at = [&](double x, double y) {
        auto c = picture.pixel(static_cast<int>(x * k), static_cast<int>(y * k));
        return std::vector<int>{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                                static_cast<int>(std::lround(c.b * 255))};
    };
    EXPECT_EQ(at(box.x() + 12, box.y() + 6), (std::vector<int>{0xF7, 0xF4, 0xF0}));
    EXPECT_EQ(at(box.x() + 12, box.y() + 43.75), (std::vector<int>{0xD9, 0xD0, 0xC8}));

    // "取消返回" closes it and pays nothing.
    const size_t settles = requestCount(kSettlePath), creates = requestCount(kCreatePath);
    ASSERT_TRUE(tapText("取消返回"));
    driver().wait(1);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_EQ(requestCount(kSettlePath), settles);
    EXPECT_EQ(requestCount(kCreatePath), creates);
    EXPECT_EQ(top<KXOrderPayViewController>(), pay);

    // "锦葵坊会员支付" makes the online order a moment after the choice.
    server->script(kCardPath, sandbox::Scripted::withJson(wallet), 1);
    server->script(
        kCreatePath,
        sandbox::Scripted::withJson(
            {{"code", 0}, {"data", {{"o2o_trade_no", "O2O7"}, {"c2b_trade_no", "C2B7"}, {"c2b_order_id", "P7"}}}}),
        1);
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(untilSettled([&] { return !ui::AlertView::visibleAlerts().empty() && loadingDone(); }));
    ASSERT_TRUE(tapText("锦葵坊会员支付"));
    driver().wait(1);  // the order goes 0.3 s after the choice
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr; }));
    EXPECT_EQ(requestCount(kSettlePath), settles);
    EXPECT_EQ(top<KXPaymentViewController>()->orderCode, "C2B7");
}

TEST_F(BilliardsRoadTest, TheHostRefusesACardThatIsNotTheMembersOwn) {
    auto table = openTable("900104");
    closeTable(*table);
    auto settle = MemberCardPayRequest::create();
    local::prepareEnvelope(*settle, MemberCardPayRequest::url());
    settle->merId = "9001";
    settle->payType = "0";
    settle->cardNo = "8800200501";  // another member's card, with money on it
    settle->orId = *table->OrderId;
    auto reply = replyOf(settle);
    EXPECT_EQ(text(reply, "code"), "403");
    EXPECT_EQ(text(reply, "msg"), "该会员卡不属于当前用户");
    auto check = CheckCardStatusReqeust::create();
    local::prepareEnvelope(*check, CheckCardStatusReqeust::url());
    check->cardNo = "8800200501";
    EXPECT_EQ(text(replyOf(check), "msg"), "该会员卡不属于当前用户");
    // The order stays unpaid and the other card untouched.
    EXPECT_EQ(tableInfo("900104")->OrderStatus, "0");
}

TEST_F(BilliardsRoadTest, AFailedReloadSaysSoAndKeepsThePayButtonOff) {
    struct Case {
        sandbox::Scripted reply;
        const char* toast;
    } cases[] = {{sandbox::Scripted::http(500), "无法连接服务器"},
                 {sandbox::Scripted::raw("not json"), "无法连接服务器"},
                 {sandbox::Scripted::withJson(nlohmann::ordered_json::array()), "无法连接服务器"},
                 {sandbox::Scripted::withJson({{"code", 1}, {"msg", "订单不存在"}}), "订单不存在"}};
    for (auto& c : cases) {
        server->script(kOrderPath, c.reply, 1);
        auto pay = KXOrderPayViewController::create();
        pay->setBilliardsTableInfo(tableInfo("900106"));
        nav->pushViewController(pay, false);
        ASSERT_TRUE(until([&] { return toastText() == c.toast && loadingDone(); })) << c.toast << " / " << toastText();
        EXPECT_FALSE(pay->orderBut->isEnabled());
        EXPECT_FALSE(pay->myOrderInfo);
        ui::Hud::hideAll();
        nav->popToRootViewController(false);
    }
    EXPECT_FALSE(hubShowing());
}

// Every fault of the card check, the card payment and the online order ends the busy state and
// leaves the unpaid order on screen; the next tap asks again.
TEST_F(BilliardsRoadTest, EveryFaultOfThePaymentRoadsLeavesTheOrderPayableAgain) {
    struct Road {
        const char* name;
        const char* path;
        const char* amount;  // the order's money; "0" pays by coupons alone, so straight to the order
    };
    const Road roads[] = {
        {"card check", kCardPath, "60"},
        {"card payment", kSettlePath, "60"},
        {"online order", kCreatePath, "0"},
    };
    struct Fault {
        const char* name;
        std::function<sandbox::Scripted(const std::string&)> script;
        const char* toast;  // nullptr: the shell handles the reply and hides the indicator
    };
    const Fault faults[] = {
        {"no reply", [](const std::string&) { return sandbox::Scripted::drop(); }, "无法连接服务器"},
        {"500", [](const std::string&) { return sandbox::Scripted::http(500); }, "无法连接服务器"},
        {"-1", [](const std::string&) { return sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"); }, nullptr},
        {"918", [](const std::string&) { return sandbox::Scripted::reply("918", "升级会员"); }, nullptr},
        {"time-out", [this](const std::string& p) { return timedOut(p); }, "无法连接服务器"},
    };
    const auto wallet = nlohmann::ordered_json{{"code", 0}, {"data", {{"card", "500.00"}, {"coupon", "100"}}}};
    for (const auto& road : roads)
        for (const auto& f : faults) {
            SCOPED_TRACE(std::string(road.name) + ": " + f.name);
            auto pay = payScreen(order(road.amount, "20"));
            if (std::string(road.path) != kCardPath) server->script(kCardPath, sandbox::Scripted::withJson(wallet), 1);
            server->script(road.path, f.script(road.path), 1);
            const size_t before = requestCount(road.path);
            seam->calls.clear();
            ui::Hud::hideAll();
            ASSERT_TRUE(tapText("确认支付"));
            if (std::string(road.path) == kSettlePath) {
                ASSERT_TRUE(until([&] { return !ui::AlertView::visibleAlerts().empty() && loadingDone(); }));
                ASSERT_TRUE(tapText("充值卡支付(余额：￥500.00)"));
                driver().wait(1);  // the payment starts 0.3 s after the choice
            }
            ASSERT_TRUE(untilSettled([&] { return requestCount(road.path) == before + 1 && !pay->paying; }));
            endTimeOuts();
            if (f.toast) {
                EXPECT_EQ(toastText(), f.toast);
            } else {
                // The shell hides the indicator of a reply it handles; the test's shell only records it.
                EXPECT_EQ(seam->calls.back(), "dismiss");
                KXLoadHubView::dismiss();
            }
            EXPECT_FALSE(hubShowing());
            EXPECT_EQ(top<KXOrderPayViewController>(), pay);
            EXPECT_TRUE(pay->orderBut->isEnabled());
            EXPECT_EQ(server->ledger().coupons("100861"), 1250);
            // The next tap asks again.
            ui::AlertView::removeAll();
            const size_t first = requestCount(std::string(road.path) == kCreatePath ? kCreatePath : kCardPath);
            ASSERT_TRUE(tapText("确认支付"));
            ASSERT_TRUE(untilSettled(
                [&] { return requestCount(std::string(road.path) == kCreatePath ? kCreatePath : kCardPath) > first; }));
            driver().wait(0.5);
            // The server counted the request; its answer reaches this screen before the next one opens,
            // where what it shows would lie over the next screen's button.
            ASSERT_TRUE(driver().waitIdle()) << driver().busyReason();
            ui::AlertView::removeAll();
            ui::Hud::hideAll();
            nav->popToRootViewController(false);
            driver().wait(0.3);
        }
}

// A member who became a paid member online has a card from then on, as her record says: her table's
// card check asks with it, the card holds nothing, so the cashier takes the bill from her wallet, the
// table is paid and free, she can open another, and her wallet's row names the table's order by its
// own code under the name the card's payment has too.
TEST_F(BilliardsRoadTest, AMemberWhoUpgradedOnlinePaysHerTableAndOpensAnother) {
    const std::string member = sandbox::acct::addMember(*server, sandbox::acct::newMemberRecord("13712340001"), "");
    signInHere(member);
    server->ledger().setWallet(member, 30000);
    ASSERT_FALSE(fnd::hasLength(KXUserInfo::getUserInfo()->number));

    // Upgraded without the gift insurance, paid from the wallet at the cashier.
    nav->pushViewController(KXUpdateToOfficialUserViewController::create(), false);
    ASSERT_TRUE(untilSettled([&] { return loadingDone(); }));
    ASSERT_TRUE(tapText("我不需要保险"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() && loadingDone(); }));
    ASSERT_TRUE(tapId("payment.checkOut"));
    ASSERT_TRUE(until([&] { return !ui::AlertView::visibleAlerts().empty() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "支付成功！");  // the wallet alone paid it
    closeAlert();
    // The gift page reads her record again: the card the server gave her is hers on the phone too.
    ASSERT_TRUE(untilSettled([&] {
        auto me = KXUserInfo::getUserInfo();
        return top<KXSiRedPacketsViewController>() && me && fnd::hasLength(me->number) && loadingDone();
    }));
    const std::string card = *KXUserInfo::getUserInfo()->number;
    EXPECT_EQ(card, server->member(member)->value("memberCardNumber", ""));
    nav->popToRootViewController(false);

    // Table 900104 played an hour, then closed and paid.
    auto ask = [&](const std::string& btId) {
        auto req = BilliardsTableInfoRequest::create();
        local::prepareEnvelope(*req, BilliardsTableInfoRequest::url());
        req->UId = member;
        req->merId = "9001";
        req->btId = btId;
        auto reply = replyOf(req);
        auto data = local::objectAt(reply, "data");
        return data ? BilliardsTableInfo::fromDictionary(*data) : nullptr;
    };
    auto open = [&](const std::string& btId) {
        auto req = BilliardsOpenTableRequest::create();
        local::prepareEnvelope(*req, BilliardsOpenTableRequest::url());
        req->uId = member;
        req->merId = "9001";
        req->btId = btId;
        req->mobile = "13712340001";
        return replyOf(req);
    };
    ASSERT_TRUE(local::envelopeSucceeded(open("900104")));
    auto table = ask("900104");
    ASSERT_TRUE(table && fnd::hasLength(table->OrderId));
    later(3600);
    auto close = CloseTableRequest::create();
    local::prepareEnvelope(*close, CloseTableRequest::url());
    close->uId = member;
    close->merId = "9001";
    close->btId = "900104";
    close->orId = *table->OrderId;
    ASSERT_TRUE(local::envelopeSucceeded(replyOf(close)));

    auto pay = KXOrderPayViewController::create();
    pay->setBilliardsTableInfo(ask("900104"));
    nav->pushViewController(pay, false);
    ASSERT_TRUE(untilSettled([&] { return pay->myOrderInfo && loadingDone(); }));
    EXPECT_EQ(pay->bdMoney->text(), "￥45.00");
    EXPECT_EQ(pay->bdCash->text(), "15");
    ASSERT_TRUE(tapText("确认支付"));
    // Her card holds nothing: straight on to the cashier, with no refusal of the card.
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() && loadingDone(); }));
    EXPECT_EQ(sent(kCardPath, "data"), R"({"cardno":")" + card + R"("})");
    ASSERT_TRUE(tapId("payment.checkOut"));
    ASSERT_TRUE(untilSettled([&] { return top<PaySuccessViewController>() && loadingDone(); }));
    EXPECT_EQ(sandbox::walletCents(*server, member), 15500);

    // Paid: the table is free, and another opens.
    EXPECT_EQ(ask("900104")->OrderId, "");
    EXPECT_TRUE(local::envelopeSucceeded(open("900101")));
    const auto rows = server->ledger().movements(member, false);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().note.description, "台球订单支付 " + *table->OrderId);
}

}  // namespace billiardsroad
