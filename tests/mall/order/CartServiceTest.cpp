/*
 * Tests the service that carries the cart's calls to the server, using the sandbox and a real cart
 * model. A test loads the cart into the model, starts a call, waits for its block and then checks
 * three sides: what was sent, what the server's cart now holds and what was written to the model.
 * Pricing is the call that changes the model itself; quantity, SKU and deletion calls change only
 * the server, so the model is stale until it is loaded again.
 */
#include "support/AppTestEnv.h"

#include "mall/order/KXMallCartService.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"

namespace {

using namespace std::chrono_literals;

// Member 100861's cart in the fixtures: 2 of SKU 100005001 (with a quantity discount from 2 on)
// and 1 of SKU 100003003, in two stores.
class CartServiceTest : public AppTestEnv {
protected:
    // The sign-in comes before the first request because the member's id is sent with it.
    void SetUp() override {
        AppTestEnv::SetUp();
        signIn("100861");
        service = KXMallCartService::create();
        model = KXMallCartModel::create();
    }
    // The service is released while the base environment still stands, since that environment is
    // taken down next.
    void TearDown() override {
        service.reset();
        AppTestEnv::TearDown();
    }

    // Loads the cart into the model, as the cart screen does.
    void load() {
        bool done = false;
        service->getProductList([&](std::optional<KXMallCartService::ShopList> stores, std::optional<fnd::Error> e) {
            EXPECT_FALSE(e);
            // An empty cart answers without a store list and without an error, in which case the
            // model keeps what it had.
            if (stores) model->updateWithNewShopList(*stores);
            done = true;
        });
        ASSERT_TRUE(until([&] { return done; }));
    }
    // Prices the ticked lines; answers (success, message).
    std::pair<bool, std::optional<std::string>> price() {
        // The outer optional tells "not answered yet" from an answer of failure, so the wait ends
        // on either outcome.
        std::optional<std::pair<bool, std::optional<std::string>>> out;
        service->getSpareInfoWithProductListCallback(
            model, [&](bool ok, std::optional<std::string> m) { out = std::make_pair(ok, m); });
        EXPECT_TRUE(until([&] { return out.has_value(); }));
        // A helper that returns a value cannot use a fatal assertion. When no answer comes, the
        // failed expectation is recorded and the caller gets a plain failure instead of an empty
        // optional.
        return out.value_or(std::make_pair(false, std::nullopt));
    }
    // Takes the call as a function that is handed the block, so that changes and deletions share
    // one way of waiting. The result is the block's success flag and message.
    std::pair<bool, std::optional<std::string>> result(
        const std::function<void(KXMallCartService::ResultBlock)>& start) {
        std::optional<std::pair<bool, std::optional<std::string>>> out;
        start([&](bool ok, std::optional<std::string> m) { out = std::make_pair(ok, m); });
        EXPECT_TRUE(until([&] { return out.has_value(); }));
        return out.value_or(std::make_pair(false, std::nullopt));
    }
    // Writes each entry as SKU, x and quantity, in the order of the server's cart: two pieces of
    // 100005001 become "100005001x2". One comparison thus covers lines, order and quantities.
    std::vector<std::string> cartSkus() {
        std::vector<std::string> out;
        for (const auto& e : server->mallState().cart("100861"))
            out.push_back(e.skuId + "x" + std::to_string(e.quantity));
        return out;
    }

    std::shared_ptr<KXMallCartService> service;
    std::shared_ptr<KXMallCartModel> model;
};

TEST_F(CartServiceTest, LoadsTheCartGroupedByStore) {
    load();
    ASSERT_EQ(model->storeCount(), 2);
    auto first = model->productForIndexPath(0, 0);
    EXPECT_EQ(*first->productSKUId, "100005001");
    EXPECT_EQ(*first->quantity, "2");
    EXPECT_FALSE(first->isSelect);
    // The picture's address is complete, with the server's base in front of the path, so a view
    // can load it as it is.
    EXPECT_EQ(*first->productSKUPicUrl, server->baseUrl() + "/img/p/100005-1.jpg");
    // The cart reply's own promotion: the quantity discount of two pieces.
    EXPECT_LT(Money::leading(first->subPromotionAmount), Money::leading(first->subTotal));
    EXPECT_EQ(sent("/cart/queryUserCart.action", "userId"), "100861");
    EXPECT_EQ(sent("/cart/queryUserCart.action", "productServiceVersion"), "1.0.0");

    // Empties the cart on the server while the model is still filled; the reply is then read
    // straight from the block, without going through the model.
    server->mallState().replaceCart("100861", {});
    bool done = false;
    service->getProductList([&](std::optional<KXMallCartService::ShopList> stores, std::optional<fnd::Error> e) {
        EXPECT_FALSE(stores);
        EXPECT_FALSE(e);  // an empty cart is not a failure
        done = true;
    });
    ASSERT_TRUE(until([&] { return done; }));
}

TEST_F(CartServiceTest, LoadFailuresReportTheError) {
    // The cases cover a refusal inside a valid reply, an HTTP failure, a body that cannot be
    // parsed and a lost connection. All of them must reach the block as an error without stores,
    // never as an empty cart.
    struct Case {
        const char* name;
        sandbox::Scripted scripted;
    } cases[] = {
        {"status 500", sandbox::Scripted::reply("500", "系统繁忙")},
        {"HTTP 500", sandbox::Scripted::http(500)},
        {"not JSON", sandbox::Scripted::raw("<html>")},
        {"dropped", sandbox::Scripted::drop()},
    };
    for (auto& c : cases) {
        // Scripted for one request, so a fault cannot leak into the next case.
        server->script("/cart/queryUserCart.action", c.scripted, 1);
        bool done = false;
        service->getProductList([&](std::optional<KXMallCartService::ShopList> stores, std::optional<fnd::Error> e) {
            EXPECT_FALSE(stores) << c.name;
            EXPECT_TRUE(e) << c.name;
            done = true;
        });
        ASSERT_TRUE(until([&] { return done; })) << c.name;
    }
}

TEST_F(CartServiceTest, PricingWritesTheAnswerIntoModelAndLines) {
    load();
    model->setAllProductIsSelect(true);
    auto [ok, message] = price();
    EXPECT_TRUE(ok);
    auto rec = server->lastRequest("/promotion/productSpareAmount.action");
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->data["settleType"], 2);
    EXPECT_EQ(rec->data["userId"], "100861");
    ASSERT_EQ(rec->data["productSKUArray"].size(), 2u);
    EXPECT_EQ(rec->data["productSKUArray"][0]["quantity"], "2");  // the line's text, not a number
    EXPECT_FALSE(rec->hasField("businessType"));

    auto discounted = model->productForIndexPath(0, 0);
    // The expected price is taken from the catalogue for two pieces, because the discount depends
    // on the quantity.
    auto expected = server->catalogue().priceFor("100005001", 2);
    ASSERT_TRUE(expected);
    // On the line, amountAfterSpare is the price of one piece; on the model, the field of the same
    // name is the total over the priced lines.
    EXPECT_EQ(*discounted->amountAfterSpare, sandbox::moneyText(expected->unitAmount));
    auto other = server->catalogue().priceFor("100003003", 1);
    EXPECT_EQ(*model->amountAfterSpare, sandbox::moneyText(expected->totalAmount + other->totalAmount));
    Money footer;
    // Outputs the caller does not need may be null.
    model->getPricePointSpare(&footer, nullptr, nullptr);
    EXPECT_EQ(footer.cents(), expected->totalAmount + other->totalAmount);

    // One line ticked and priced: the other has no promotion values, unless an answer names its
    // SKU anyway.
    model->setGoodsAtPathIsSelect(1, 0, false);
    EXPECT_TRUE(price().first);
    EXPECT_FALSE(model->productForIndexPath(1, 0)->amountAfterSpare);
    server->script("/promotion/productSpareAmount.action",
                   sandbox::Scripted::withJson({{"status", "200"},
                                                {"data",
                                                 {{"totalAmount", "1.00"},
                                                  {"totalSpareAmount", "0"},
                                                  {"totalPoints", "1"},
                                                  {"productSKUArray",
                                                   {{{"productSKUId", "100003003"}, {"amount", "9.99"}},
                                                    {{"productSKUId", "100003003"}, {"amount", "8.88"}}}}}}}),
                   1);
    EXPECT_TRUE(price().first);
    EXPECT_EQ(*model->productForIndexPath(1, 0)->amountAfterSpare, "8.88");  // the last matching entry counts
    // This line is ticked and was sent, but the answer does not name it, so it ends without a
    // promotion price. Values follow the SKUs in the answer, not the ticks.
    EXPECT_FALSE(model->productForIndexPath(0, 0)->amountAfterSpare);
}

TEST_F(CartServiceTest, AFailedPricingClearsTheTotalsWithTheLines) {
    load();
    model->setAllProductIsSelect(true);
    ASSERT_TRUE(price().first);
    // Makes sure there is an earlier total to clear; otherwise the checks after the failed pricing
    // would pass on a model that never had one.
    ASSERT_TRUE(model->spareAmount);
    // The ticks now differ from those the earlier answer priced, which makes a leftover total
    // visible in the footer.
    model->setGoodsAtPathIsSelect(0, 0, false);
    server->script("/promotion/productSpareAmount.action",
                   sandbox::Scripted::withJson({{"status", "500"}, {"suggestMsg", "活动太火爆了"}}), 1);
    auto [ok, message] = price();
    EXPECT_FALSE(ok);
    EXPECT_EQ(message.value_or(""), "活动太火爆了");
    // All three totals have to go together, because any one left over would mix the earlier answer
    // with the current ticks.
    EXPECT_FALSE(model->spareAmount || model->amountAfterSpare || model->pointAfterSpare);
    EXPECT_FALSE(model->productForIndexPath(1, 0)->amountAfterSpare);
    // The footer now sums the ticks that are, not the earlier answer.
    Money footer;
    model->getPricePointSpare(&footer, nullptr, nullptr);
    EXPECT_EQ(footer, Money::leading(model->productForIndexPath(1, 0)->salePrice));

    // A lost connection has no message from the server to rely on, but it must still answer the
    // block with a failure.
    server->script("/promotion/productSpareAmount.action", sandbox::Scripted::drop(), 1);
    EXPECT_FALSE(price().first);
}

TEST_F(CartServiceTest, NothingTickedSendsNothingAndClears) {
    load();
    // Plants leftover values on the model and on a line, so that the checks below can tell
    // clearing from never having been set.
    model->spareAmount = "3";
    model->productForIndexPath(0, 0)->amountAfterSpare = "1";
    // Forgets the requests made so far, so the count of 0 at the end speaks for this pricing
    // alone.
    server->clearRequests();
    auto [ok, message] = price();  // answered at once
    EXPECT_TRUE(ok);
    EXPECT_FALSE(model->spareAmount);
    EXPECT_FALSE(model->productForIndexPath(0, 0)->amountAfterSpare);
    EXPECT_EQ(requestCount("/promotion/productSpareAmount.action"), 0u);
}

TEST_F(CartServiceTest, ASecondCallOfAKindCancelsTheFirst) {
    load();
    model->setAllProductIsSelect(true);
    int first = 0, second = 0;
    // Pricing the cart and asking for one SKU's promotion go to the same path and count as one
    // kind, so the second call takes the place of the first.
    service->getSpareInfoWithProductListCallback(model, [&](bool, std::optional<std::string>) { ++first; });
    service->getPromotionInfoWithSKUQuantityCallback("100003003", 4, [&](std::shared_ptr<KXProductSpareAmount> s) {
        ++second;
        ASSERT_TRUE(s);
        // The answer gives the quantity as text although the request sent it as a number.
        EXPECT_EQ(*s->productSKUArray.at(0)->quantity, "4");
    });
    ASSERT_TRUE(until([&] { return second > 0; }));
    // Leaves time for a late answer to the cancelled call, so that the count of 0 is not just read
    // too early.
    driver().wait(0.2);
    EXPECT_EQ(first, 0);
    auto rec = server->lastRequest("/promotion/productSpareAmount.action");
    EXPECT_EQ(rec->data["productSKUArray"][0]["quantity"], 4);  // one SKU: a number

    // An empty SKU and a missing one are both dropped without calling the block, so the counter
    // stays at 1 from the call before.
    service->getPromotionInfoWithSKUQuantityCallback(std::string(), 1, [&](auto) { ++second; });
    service->getPromotionInfoWithSKUQuantityCallback(std::nullopt, 1, [&](auto) { ++second; });
    driver().wait(0.2);
    EXPECT_EQ(second, 1);
}

TEST_F(CartServiceTest, ChangesAndDeletesReachTheServersCart) {
    load();
    auto line = model->productForIndexPath(0, 0);
    // Without a new SKU this is a plain change of quantity, and editType is left out altogether.
    auto r = result([&](auto b) { service->updateProductWithQuantityNewSKUCallback(line, 3, std::nullopt, b); });
    EXPECT_TRUE(r.first);
    EXPECT_FALSE(sentHas("/cart/editUserCart.action", "editType"));
    EXPECT_EQ(sent("/cart/editUserCart.action", "quantity"), "3");
    EXPECT_EQ(cartSkus(), (std::vector<std::string>{"100005001x3", "100003003x1"}));

    // With a new SKU the line is replaced, not joined by a second one: the 3 pieces of 100005001
    // become 1 piece of 100005002 in the same place.
    r = result([&](auto b) { service->updateProductWithQuantityNewSKUCallback(line, 1, "100005002", b); });
    EXPECT_TRUE(r.first);
    EXPECT_EQ(sent("/cart/editUserCart.action", "editType"), "02");
    EXPECT_EQ(sent("/cart/editUserCart.action", "newProductSKUId"), "100005002");
    EXPECT_EQ(cartSkus(), (std::vector<std::string>{"100005002x1", "100003003x1"}));

    // Another product's SKU is refused with the server's message.
    line->productSKUId = "100005002";
    // The model was not loaded again, so the line had to be given the SKU the server now holds;
    // with the old one, the refusal would not be about the new SKU.
    r = result([&](auto b) { service->updateProductWithQuantityNewSKUCallback(line, 1, "100003003", b); });
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second.value_or(""), "只能更换同一商品的规格");

    auto gone = model->productForIndexPath(1, 0);
    r = result([&](auto b) { service->dropProductCallback(gone, b); });
    EXPECT_TRUE(r.first);
    // The SKU travels as the text of a JSON array, even when a single line is deleted.
    EXPECT_EQ(sent("/cart/deleteUserCart.action", "productSKUId"), "[\"100003003\"]");
    EXPECT_EQ(cartSkus(), (std::vector<std::string>{"100005002x1"}));
    // Deleting the same line again reaches the server, whose refusal comes back as the message.
    r = result([&](auto b) { service->dropProductCallback(gone, b); });
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second.value_or(""), "购物车中没有该商品");
    // When no reply arrives, the message is the client's own general one for network trouble.
    server->script("/cart/deleteUserCart.action", sandbox::Scripted::drop(), 1);
    r = result([&](auto b) { service->dropProductCallback(gone, b); });
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second.value_or(""), "网络请求出现异常");
}

TEST_F(CartServiceTest, CountsThePiecesOfTheCart) {
    // Falls back to -1 when no answer comes, which cannot be mistaken for the 0 that a failed
    // count gives.
    auto count = [&] {
        std::optional<int64_t> out;
        service->getCartCount([&](int64_t n) { out = n; });
        EXPECT_TRUE(until([&] { return out.has_value(); }));
        return out.value_or(-1);
    };
    // Pieces are counted, not lines: 2 + 1 = 3 here, and 4 more of the second SKU make 2 + 5 = 7.
    EXPECT_EQ(count(), 3);
    server->mallState().addToCart("100861", "100003003", 4);
    EXPECT_EQ(count(), 7);
    // A reply without data and a refusal both count as 0, so the caller always gets a number and
    // no error.
    server->script("/cart/countUserCartQuantity.action", sandbox::Scripted::withJson({{"status", "200"}}), 1);
    EXPECT_EQ(count(), 0);
    server->script("/cart/countUserCartQuantity.action", sandbox::Scripted::reply("500", "系统繁忙"), 1);
    EXPECT_EQ(count(), 0);
}

TEST_F(CartServiceTest, ProductDetailForTheSizeSheetKeepsTheIndicatorPaired) {
    load();
    server->script("/product/getProductInfo.action",
                   sandbox::Scripted::withJson({{"status", "200"}, {"data", {{"productId", "100005"}}}}), 1);
    // The outer optional says whether the block was called at all, the inner pointer whether it
    // brought details.
    std::optional<std::shared_ptr<KXMallGoodsDetail>> got;
    service->getProductDetailCartProductCallback(model->productForIndexPath(0, 0),
                                                 [&](std::shared_ptr<KXMallGoodsDetail> d, auto) { got = d; });
    // The indicator goes up within the call itself, before any answer can have arrived.
    EXPECT_TRUE(KXLoadHubView::isShowing());
    ASSERT_TRUE(until([&] { return got.has_value(); }));
    ASSERT_TRUE(*got);
    EXPECT_EQ(*(*got)->productId, "100005");
    EXPECT_EQ(sent("/product/getProductInfo.action", "productId"), "100005");
    EXPECT_FALSE(hubShowing());

    // Cancelled with the service: no block, and the indicator goes down all the same.
    int calls = 0;
    // The long delay guarantees that the request is still on its way when the service is cancelled
    // right after.
    server->script("/product/getProductInfo.action", sandbox::Scripted::delayed(2000ms), 1);
    service->getProductDetailCartProductCallback(model->productForIndexPath(0, 0), [&](auto, auto) { ++calls; });
    service->cancel();
    EXPECT_FALSE(hubShowing());
    EXPECT_EQ(calls, 0);
}

}  // namespace
