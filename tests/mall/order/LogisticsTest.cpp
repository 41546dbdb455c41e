/*
 * Opens the parcel tracking screen for orders in different states and checks what the member is
 * told in each. An order is placed in the sandbox, shipped there a given number of hours ago, and
 * its code handed to openTrack, which waits until the screen stops loading. The checks then read
 * the request that was sent, the texts on screen and the table rows. Every openTrack call builds a
 * new controller, so nothing carries over from the order shown before.
 */
#include "kit/loading/KXNullView.h"
#include "mall/order/KXMallLogisticsTrackCell.h"
#include "mall/order/KXMallLogisticsTrackViewController.h"
#include "mall/order/MallOrdersTestEnv.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kExpressPath = "/order/getOrderExpress.action";
}

class LogisticsTest : public MallOrdersTestEnv {
protected:
    std::shared_ptr<KXMallLogisticsTrackViewController> track;

    void SetUp() override {
        MallOrdersTestEnv::SetUp();
        signIn(kMember);
    }
    void openTrack(const std::optional<std::string>& code) {
        track = KXMallLogisticsTrackViewController::create();
        track->setOrderCode(code);
        show(track);
        ASSERT_TRUE(settledUntil([&] { return !track->isLoading; }));
    }
    // Places and pays for a one-line order, ships its only store order through the sandbox's own
    // endpoint and returns that store order's code. The age given in hoursAgo decides how much
    // trace there is: 30 gives five lines, 0 gives none.
    std::string shipped(int hoursAgo) {
        auto order = placeOrder({{"100136001", 1}});
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(server->mallState().markPaid(order.orderCode));
        net::HttpRequest req;
        req.method = "POST";
        req.url = server->baseUrl() + "/sandbox/mall/orders/ship?orderCode=" + order.children[0].orderCode +
                  "&hoursAgo=" + std::to_string(hoursAgo);
        bool done = false;
        // Success and failure both end the wait, so a refused request does not hold the test until
        // the time limit.
        net::HttpClient::shared().start(
            req, [&](const net::HttpResponse&) { done = true; }, [&](const fnd::Error&) { done = true; });
        EXPECT_TRUE(until([&] { return done; }));
        return order.children[0].orderCode;
    }
};

TEST_F(LogisticsTest, AParcelOnItsWayShowsCarrierWaybillAndTheNewestLineInGreen) {
    auto code = shipped(30);
    openTrack(code);
    EXPECT_EQ(track->title(), "查看物流");
    EXPECT_EQ(sent(kExpressPath, "orderCode"), code);
    EXPECT_EQ(sent(kExpressPath, "userId"), kMember);
    EXPECT_FALSE(sentHas(kExpressPath, "data"));
    EXPECT_TRUE(seen("快递公司: 顺丰速运"));
    EXPECT_TRUE(driver().findByTextContaining("快递单号: SF"));
    ASSERT_TRUE(track->logistics);
    ASSERT_EQ(track->logistics->trackList.size(), 5u);
    auto first = std::dynamic_pointer_cast<KXMallLogisticsTrackCell>(
        track->tableView->cellForRowAtIndexPath(ui::IndexPath{0, 0}));
    auto second = std::dynamic_pointer_cast<KXMallLogisticsTrackCell>(
        track->tableView->cellForRowAtIndexPath(ui::IndexPath{0, 1}));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->textLabel()->textColor(), gfx::Color::rgb255(37, 163, 79));
    EXPECT_EQ(second->textLabel()->textColor(), gfx::Color::whiteLevel(0.2));
    // The newest line first, as the carrier sends it.
    EXPECT_NE(first->textLabel()->text().find("派送"), std::string::npos);
    // A long line is cut after two lines while the row follows its measured height.
    EXPECT_LE(first->textLabel()->frame().height(), track->logistics->trackList[0]->contentHeight() + 2);
    // The row is the measured text plus 40, so a content height of 50 would need a row of 90.
    EXPECT_DOUBLE_EQ(track->tableView->rectForRowAtIndexPath(ui::IndexPath{0, 0}).height(),
                     track->logistics->trackList[0]->contentHeight() + 40);
}

TEST_F(LogisticsTest, NoTraceYetOrNoParcelTellsWhy) {
    // Shipped just now: the carrier is already known, but there is no trace line, so the table
    // gives way to the notice.
    auto code = shipped(0);
    openTrack(code);
    EXPECT_TRUE(seen("快递公司: 顺丰速运"));
    EXPECT_TRUE(seen("暂无物流追踪记录"));
    EXPECT_TRUE(track->tableView->isHidden());

    auto unshipped = placeOrder({{"100016001", 1}});
    openTrack(unshipped.orderCode);
    EXPECT_TRUE(seen("订单尚未发货，暂无物流信息"));
    EXPECT_EQ(track->companyLab->text(), "");

    // Another member's order is none of this member's business.
    auto foreign = placeOrder({{"100016001", 1}}, 40, kOther);
    openTrack(foreign.orderCode);
    EXPECT_TRUE(seen("订单不存在"));

    // Reuses the code that loaded well above, so the error text is down to the dropped connection.
    server->script(kExpressPath, sandbox::Scripted::drop(), 1);
    openTrack(code);
    EXPECT_TRUE(seen("网络请求出现异常"));
    EXPECT_FALSE(track->isLoading);

    // Without a code the parameter is left out of the request altogether, not sent as an empty
    // string.
    openTrack(std::nullopt);
    EXPECT_FALSE(sentHas(kExpressPath, "orderCode"));
}
