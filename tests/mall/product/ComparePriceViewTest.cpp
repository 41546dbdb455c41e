/*
 * Shows the price comparison panel over a plain screen, fills it from a real request and checks
 * its rows, its empty view and the ways it closes. `open` follows the order of the product detail:
 * the panel appears first and gets its data when the reply is there. A recording delegate notes
 * what the panel hands back, and a last test checks the address filter and the price rounding
 * without any screen.
 */
#include <gtest/gtest.h>

#include "HttpKit/Product/KXComparePriceRequest.h"
#include "mall/product/KXComparePriceCell.h"
#include "mall/product/KXComparePriceNullView.h"
#include "mall/product/KXProductComparePriceView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "support/AppTestEnv.h"

namespace {

// Says yes to taking over the purchase and writes down each call, so a test can see that the panel
// passed it on exactly once.
struct RecordingTool : KXProductDetailToolViewDelegate {
    std::vector<std::string> calls;
    bool answersBuyNow() const override { return true; }
    void buyNow() override { calls.push_back("buyNow"); }
};

class ComparePriceViewTest : public AppTestEnv {
protected:
    std::shared_ptr<RecordingTool> caller = std::make_shared<RecordingTool>();
    std::shared_ptr<KXProductComparePriceView> panel;

    // The panel over a plain screen, filled as the product detail fills it.
    void open(const std::string& productId) {
        show(ui::ViewController::create());
        panel = KXProductComparePriceView::instanceView();
        panel->delegate = caller;
        panel->show();
        auto req = KXComparePriceRequest::create();
        req->productId = productId;
        auto out = sendAndWait(req);
        auto reply = out->result.as<KXComparePriceResponse>();
        ASSERT_TRUE(reply && !out->error);
        panel->setData(reply->comparePriceModel);
        driver().wait(0.5);
    }
};

TEST_F(ComparePriceViewTest, OffersShowInTheServersOrderAndOpenInTheBrowser) {
    open("100115");
    const auto* goods = server->catalogue().goodsById("100115");
    // The expected rows are read from the sandbox's catalogue, with addresses resolved against the
    // running server, so the test follows the data instead of fixed values.
    const auto offers = sandbox::Catalogue::resolve(goods->record()["productSKUWebPriceArray"], server->baseUrl());
    ASSERT_GT(offers.size(), 0u);
    ASSERT_EQ(panel->tableView->numberOfRowsInSection(0), static_cast<int>(offers.size()));
    auto first = std::dynamic_pointer_cast<KXComparePriceCell>(panel->tableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    // The price arrives as text and the row shows it with one decimal. The expectation uses the
    // cell's own helper, whose rounding the last test checks with fixed numbers.
    const std::string price = offers[0]["price"].get<std::string>();
    EXPECT_EQ(first->price->text(),
              offers[0]["typeName"].get<std::string>() + " ￥" + KXComparePriceCell::oneDecimal(price));
    EXPECT_TRUE(driver().findByText(offers[0]["title"].get<std::string>()));
    EXPECT_TRUE(panel->nullView->isHidden());
    shot("product-compare.png");

    ASSERT_TRUE(driver().tap(*first));
    // Stops the test here if no address was opened, since `back()` on an empty list is undefined.
    ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), offers[0]["compareUrl"].get<std::string>());

    // A tap inside the panel keeps it; "立即购买" closes it and starts the detail's buy-now.
    driver().tap(*panel->comparePrice);
    driver().wait(0.5);
    EXPECT_TRUE(panel->superview());
    ASSERT_TRUE(tapText("立即购买"));
    driver().wait(0.5);
    EXPECT_FALSE(panel->superview());
    EXPECT_EQ(caller->calls, std::vector<std::string>{"buyNow"});
}

TEST_F(ComparePriceViewTest, NothingToCompareShowsTheEmptyView) {
    // A product the server knows no other shop for: the panel decides on its own that it is empty.
    server->script("/product/productSKUCompare.action",
                   sandbox::Scripted::withJson(
                       {{"status", "200"}, {"data", {{"productSKUWebPriceArray", nlohmann::ordered_json::array()}}}}),
                   1);
    // An empty list with status 200 is a successful reply, so the checks inside `open` still pass
    // and the emptiness is left to the panel.
    open("100115");
    EXPECT_FALSE(panel->nullView->isHidden());
    EXPECT_TRUE(driver().findByText("抱歉,平台数据正在完善中"));
    EXPECT_FALSE(hubShowing());
    // The background closes it.
    driver().tapAt({20, 80});
    driver().wait(0.5);
    EXPECT_FALSE(panel->superview());
}

// Only http and https addresses may leave the app; a script, another app's scheme, a local file
// and an empty address are all refused.
TEST(ComparePriceCell, OnlyWebAddressesOpenAndPricesKeepOneDecimal) {
    struct Case {
        const char* address;
        bool opens;
    };
    for (const auto& c : {Case{"https://item.example.com/1.html", true}, Case{"http://a.b/c?d=1", true},
                          Case{"javascript:alert(1)", false}, Case{"taobao://item?id=1", false},
                          Case{"file:///etc/passwd", false}, Case{"", false}})
        EXPECT_EQ(KXProductComparePriceView::opensOffer(c.address), c.opens) << c.address;
    // Prices are rounded, not cut: 1299.95 carries up to 1300.0, 0.04 drops to 0.0, and a whole 99
    // gains a zero.
    EXPECT_EQ(KXComparePriceCell::oneDecimal("99"), "99.0");
    EXPECT_EQ(KXComparePriceCell::oneDecimal("1299.95"), "1300.0");
    EXPECT_EQ(KXComparePriceCell::oneDecimal("0.04"), "0.0");
}

}  // namespace
