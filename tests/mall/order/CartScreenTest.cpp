/*
 * Drives the cart screen against the sandbox server: it opens the screen, taps or calls its
 * handlers, waits for the requests to end, and compares the drawn text with the server's own cart.
 * A change made on the screen goes to the server and is followed by a reload, and ticking is
 * followed by a pricing request, so a test has to settle before it reads totals or rows. Faults
 * are scripted per path for a single request, after which the sandbox answers normally again; this
 * is how the tests show that the screen recovers.
 */
#include <algorithm>

#include "sandbox/lib/mall/Catalogue.h"
#include "support/AppTestEnv.h"

#include "core/Constants.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "kit/widgets/KXQuantityControl.h"
#include "mall/order/KXMallCartViewController.h"
#include "mall/order/KXMallFullOrderViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/Scripted.h"
#include "sandbox/lib/mall/MallState.h"

namespace {

// The paths serve both to script the sandbox's answers and to count or read what the screen sent,
// so they must match the requests the cart service makes.
constexpr const char* kCartListPath = "/cart/queryUserCart.action";
constexpr const char* kCartEditPath = "/cart/editUserCart.action";
constexpr const char* kCartDropPath = "/cart/deleteUserCart.action";
constexpr const char* kWaterSku = "100343001";
constexpr const char* kWipesSku = "100257001";

// Member 100861 with 3 bottles of water (store 2024, a discount from two on) and 2 packs of wipes
// (store 2019).
class CartScreenTest : public AppTestEnv {
protected:
    std::shared_ptr<KXMallCartViewController> cart;

    // The cart is put in place before a screen opens, so the first load already finds these lines.
    // Tests that need other goods replace it again before they call open.
    void SetUp() override {
        AppTestEnv::SetUp();
        server->mallState().replaceCart("100861", {{kWaterSku, 3}, {kWipesSku, 2}});
    }
    // Signed out, no list request is expected, so there is nothing to wait for. Signed in, waiting
    // for the request count first keeps the wait from ending before the load has even begun.
    void open(bool signedIn = true) {
        cart = KXMallCartViewController::create();
        show(cart);
        if (signedIn) ASSERT_TRUE(untilSettled([&] { return requestCount(kCartListPath) > 0 && loadingDone(); }));
    }
    // Both conditions are needed: the indicator can be down while the screen still counts itself
    // as loading, and a handler called in that state would be ignored.
    void settle() {
        ASSERT_TRUE(untilSettled([&] { return loadingDone() && !cart->loading; }));
    }
    // Gives an empty string when the label has no attributed text yet, so a comparison fails
    // instead of reading through a null pointer.
    std::string footerText() {
        auto text = cart->footerView->totalPriceLab->attributedText();
        return text ? text->text : "";
    }
    // Reads the server's cart rather than the screen, so it shows whether a change really arrived.
    // A SKU that is not in the cart counts as 0, which is how the tests recognise a deletion.
    int64_t pieces(const std::string& sku) {
        for (const auto& e : server->mallState().cart("100861"))
            if (e.skuId == sku) return e.quantity;
        return 0;
    }
};

TEST_F(CartScreenTest, SignedOutShowsOnlyTheSignInMessage) {
    // The flag is set beforehand so that finding it false afterwards proves the screen cleared it.
    defaults().setBool(kShoppingCarHasNew, true);
    open(false);
    // The driver answers with a description of what is wrong with the drawn text, so an empty
    // answer is the passing one.
    EXPECT_EQ(driver().drawnTextFault("您还没有登录，请先登录"), "");
    EXPECT_TRUE(cart->tableView->isHidden());
    EXPECT_TRUE(cart->footerView->isHidden());
    EXPECT_FALSE(defaults().boolean(kShoppingCarHasNew));
    EXPECT_EQ(requestCount(kCartListPath), 0u);
}

TEST_F(CartScreenTest, ShowsStoresLinesAndExactTotalsOfTheTickedLines) {
    signIn("100861");
    open();
    settle();
    EXPECT_EQ(cart->title(), "购物车");
    ASSERT_EQ(cart->tableView->numberOfSections(), 2);
    EXPECT_TRUE(defaults().boolean(kShoppingCarHasNew));
    EXPECT_EQ(driver().drawnTextFault("合计:¥0.00+0现金券"), "");
    // Without a ticked line there is nothing to settle, and the button stays disabled until the
    // check-all tap below.
    EXPECT_FALSE(cart->footerView->buyBtn->isEnabled());

    ASSERT_TRUE(tapId("cart-check-all"));
    settle();
    // 3 x 38.90 + 2 x 54.90, to the cent: the footer never drops the cents.
    EXPECT_EQ(footerText().substr(0, std::string("合计:¥226.50").size()), "合计:¥226.50");
    EXPECT_EQ(driver().drawnTextFault(footerText()), "");
    EXPECT_TRUE(cart->footerView->buyBtn->isEnabled());
    // The same 3 x 38.90 that counts as 116.70 in the footer is written here without its trailing
    // zero.
    EXPECT_EQ(driver().drawnTextFault("¥116.7+3现金券"), "");

    // Unticking a line takes it out of the total.
    ASSERT_TRUE(tapId(std::string("cart-check-") + kWipesSku));
    settle();
    EXPECT_EQ(footerText().substr(0, std::string("合计:¥116.70").size()), "合计:¥116.70");
    // One unticked line is enough to take the tick off the footer's check-all button.
    EXPECT_FALSE(cart->footerView->checkBtn->isSelected());
}

// A tick shows on the rows and store heads in view at once; the pricing's answer then prices them.
TEST_F(CartScreenTest, TicksShowAtOnceAndThePricingsAnswerPricesTheRows) {
    signIn("100861");
    open();
    settle();
    // The delay opens a window between the tap and the pricing's answer; without it the ticks
    // could be read after the answer and would prove nothing about showing at once.
    server->script("/promotion/productSpareAmount.action", sandbox::Scripted::delayed(std::chrono::milliseconds(500)),
                   1);
    ASSERT_TRUE(tapId("cart-check-all"));
    // The request has to be on its way, not merely planned, so that the ticks checked next are
    // known to precede the answer.
    ASSERT_TRUE(
        until([&] { return cart->cartService->promoteRequest && cart->cartService->promoteRequest->inFlight(); }));
    for (const std::string& id : {std::string("cart-check-") + kWaterSku, std::string("cart-check-") + kWipesSku,
                                  std::string("cart-store-check-2024"), std::string("cart-store-check-2019")}) {
        auto tick = std::dynamic_pointer_cast<ui::Button>(driver().findByTestId(id));
        ASSERT_TRUE(tick) << id;
        EXPECT_TRUE(tick->isSelected()) << id;
    }
    settle();
    EXPECT_EQ(footerText().substr(0, std::string("合计:¥226.50").size()), "合计:¥226.50");
    EXPECT_EQ(driver().drawnTextFault("¥116.7+3现金券"), "");
}

TEST_F(CartScreenTest, EachLoadShowsTheIndicatorOnceAndTakesItDownOnce) {
    signIn("100861");
    open();
    settle();
    auto hub = KXLoadHubView::sharedView();
    // Equal counts mean that each showing was matched by one dismissal. Checking visibility alone
    // would miss a second dismissal or a showing left open underneath.
    EXPECT_EQ(hub->showCount, hub->dismissCount);
    cart->reloadCart();
    settle();
    EXPECT_EQ(hub->showCount, hub->dismissCount);
    EXPECT_FALSE(hubShowing());
    // A load cancelled on its way (sign-out cancels every request) leaves nothing busy either.
    server->script(kCartListPath, sandbox::Scripted::delayed(std::chrono::milliseconds(500)), 1);
    cart->reloadCart();
    ASSERT_TRUE(hubShowing());
    // Cancelling has to clean up at once: the checks that follow run without another wait, so they
    // would catch an indicator or loading flag that is left for a later turn of the run loop.
    cart->cartService->shopcarListRequest->cancel();
    EXPECT_FALSE(hubShowing());
    EXPECT_FALSE(cart->loading);
    EXPECT_EQ(hub->showCount, hub->dismissCount);
}

TEST_F(CartScreenTest, LoadFaultsShowTheFailureAndARetryLoads) {
    signIn("100861");
    struct Case {
        const char* name;
        sandbox::Scripted script;
    } cases[] = {
        {"HTTP 500", sandbox::Scripted::http(500)},
        {"not JSON", sandbox::Scripted::raw("<html>")},
        {"refused", sandbox::Scripted::reply("500", "系统繁忙")},
        {"dropped", sandbox::Scripted::drop()},
    };
    // Each round scripts its fault for one request and opens a new screen. The second showing then
    // gets the normal reply, so a missing section or a visible failure view points at the retry
    // itself.
    for (auto& c : cases) {
        server->script(kCartListPath, c.script, 1);
        open();
        settle();
        EXPECT_EQ(driver().drawnTextFault("购物车查询失败，请稍后再试"), "") << c.name;
        EXPECT_FALSE(hubShowing()) << c.name;
        // Shown again, the cart loads.
        cart->viewWillAppear(false);
        settle();
        EXPECT_EQ(cart->tableView->numberOfSections(), 2) << c.name;
        EXPECT_TRUE(cart->nullView->isHidden()) << c.name;
    }
}

TEST_F(CartScreenTest, TicksOutliveAFailedOrEmptyLoad) {
    signIn("100861");
    open();
    settle();
    ASSERT_TRUE(tapId(std::string("cart-check-") + kWaterSku));
    settle();
    EXPECT_EQ(footerText().substr(0, std::string("合计:¥116.70").size()), "合计:¥116.70");
    // One fault is a broken connection; the other is a valid reply with no stores. The second is
    // the harder case, because it looks like a cart that really is empty, and yet the tick must
    // come back with the line.
    const sandbox::Scripted faults[] = {
        sandbox::Scripted::drop(),
        sandbox::Scripted::withJson(
            {{"status", "200"},
             {"data", {{"productStoreArray", nlohmann::ordered_json::array()}, {"totalQuantity", "0"}}}}),
    };
    for (const auto& fault : faults) {
        server->script(kCartListPath, fault, 1);
        cart->reloadCart();
        settle();
        // Confirms that the fault was really shown, so the reload after it starts from a hidden
        // table and not from the old rows.
        EXPECT_TRUE(cart->tableView->isHidden());
        cart->reloadCart();
        settle();
        ASSERT_EQ(cart->tableView->numberOfSections(), 2);
        // Still the water alone, as the member ticked it.
        EXPECT_EQ(footerText().substr(0, std::string("合计:¥116.70").size()), "合计:¥116.70");
        EXPECT_EQ(driver().drawnTextFault(footerText()), "");
    }
}

TEST_F(CartScreenTest, QuantityChangesOneAtATimeAndTheStepperWaitsForTheReload) {
    signIn("100861");
    open();
    settle();
    EXPECT_EQ(driver().drawnTextFault("全球好酒进口馆(3)"), "");
    // The delay keeps the first change in flight long enough for the second one to meet a loading
    // screen.
    server->script(kCartEditPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    auto stepper =
        std::dynamic_pointer_cast<KXQuantityControl>(driver().findByTestId(std::string("cart-quantity-") + kWaterSku));
    ASSERT_TRUE(stepper);
    // The handler is called directly with the new quantity, as the cell would do it. The path is
    // given as row and then section; store 2024 comes first, so its water is row 0 of section 0.
    cart->cartCellDidEditQuantity(
        *std::dynamic_pointer_cast<KXMallCartCell>(cart->tableView->cellForRowAtIndexPath(ui::IndexPath::make(0, 0))),
        4);
    EXPECT_TRUE(cart->loading);
    // A second change while the first is on its way is ignored.
    cart->cartCellDidEditQuantity(
        *std::dynamic_pointer_cast<KXMallCartCell>(cart->tableView->cellForRowAtIndexPath(ui::IndexPath::make(0, 0))),
        5);
    settle();
    // The count and the server's quantity together show that the change to 5 was dropped, not
    // queued: one request went out, and it carried 4.
    EXPECT_EQ(requestCount(kCartEditPath), 1u);
    EXPECT_EQ(pieces(kWaterSku), 4);
    // The reload may show the line in another (reused) row.
    stepper =
        std::dynamic_pointer_cast<KXQuantityControl>(driver().findByTestId(std::string("cart-quantity-") + kWaterSku));
    ASSERT_TRUE(stepper);
    EXPECT_EQ(stepper->quantity(), 4u);
    // The store's head, kept across reloads, counts the pieces anew.
    EXPECT_EQ(driver().drawnTextFault("全球好酒进口馆(4)"), "");

    // A refusal is told as a toast.
    server->script(kCartEditPath, sandbox::Scripted::reply("400", "库存不足"), 1);
    cart->cartCellDidEditQuantity(
        *std::dynamic_pointer_cast<KXMallCartCell>(cart->tableView->cellForRowAtIndexPath(ui::IndexPath::make(0, 0))),
        9);
    ASSERT_TRUE(until([&] { return !cart->loading; }));
    EXPECT_EQ(toastText(), "库存不足");
    // The refused 9 left the server at the 4 that the accepted change had set.
    EXPECT_EQ(pieces(kWaterSku), 4);
}

TEST_F(CartScreenTest, DeletingTheLastLinesEmptiesTheCartAndClearsTheDot) {
    signIn("100861");
    open();
    settle();
    // A line's delete button is used with its store in edit mode, which is switched per store.
    // That is why store 2024 gets its own tap further down.
    ASSERT_TRUE(tapId(std::string("cart-store-edit-") + "2019"));
    driver().wait(0.5);
    EXPECT_EQ(driver().drawnTextFault("完成"), "");
    ASSERT_TRUE(tapId(std::string("cart-delete-") + kWipesSku));
    ASSERT_TRUE(until([&] { return toastText() == "删除成功!"; }));
    settle();
    // The other store is still there, so the screen shows one section; the empty message may
    // appear only after the last line is gone.
    EXPECT_EQ(cart->tableView->numberOfSections(), 1);
    EXPECT_EQ(pieces(kWipesSku), 0);

    ASSERT_TRUE(tapId(std::string("cart-store-edit-") + "2024"));
    driver().wait(0.5);
    ASSERT_TRUE(tapId(std::string("cart-delete-") + kWaterSku));
    settle();
    EXPECT_EQ(driver().drawnTextFault("购物车中没有添加任何商品"), "");
    EXPECT_FALSE(defaults().boolean(kShoppingCarHasNew));
}

TEST_F(CartScreenTest, TheSizeSheetReplacesTheLinesSku) {
    signIn("100861");
    // Replaces the two default lines by one whose product has several SKUs, since the sheet needs
    // another one to choose.
    server->mallState().replaceCart("100861", {{"100005001", 1}});
    const auto* goods = server->catalogue().goodsById("100005");
    ASSERT_TRUE(goods && goods->skus.size() > 1);
    std::string other = goods->skus[1].productSKUId;
    open();
    settle();
    ASSERT_TRUE(tapId("cart-store-edit-2004"));
    driver().wait(0.5);
    ASSERT_TRUE(tapId("cart-size-100005001"));
    // The sheet is usable once its view, the line being edited and the product's details are all
    // there; choosing a SKU earlier would have no details to set it on.
    ASSERT_TRUE(untilSettled([&] { return cart->skuSelectView && cart->editProduct && loadingDone(); }));
    cart->skuSelectView->goodsDetail()->setCurrentSKUWithSKUId(other);
    cart->didFinishedSelectSKUToAddShoppingCar(true);
    settle();
    // The type 02 goes with the new SKU and marks a replacement, as opposed to a change of
    // quantity.
    EXPECT_EQ(sent(kCartEditPath, "editType"), "02");
    EXPECT_EQ(sent(kCartEditPath, "newProductSKUId"), other);
    EXPECT_EQ(pieces(other), 1);
    EXPECT_FALSE(cart->cartModel->shopForIndex(0)->isEdit);
}

TEST_F(CartScreenTest, SettleHandsTheTickedLinesToTheOrderConfirmation) {
    signIn("100861");
    open();
    settle();
    // The button is disabled while nothing is ticked, so a tap would not get through; calling the
    // handler checks its own guard and the message it gives.
    cart->footerViewDidClickBuyButton();
    EXPECT_EQ(alertMessage(), "请选择要结算的商品");
    closeAlert();

    ASSERT_TRUE(tapId(std::string("cart-check-") + kWipesSku));
    settle();
    ASSERT_TRUE(tapText("去结算"));
    ASSERT_TRUE(untilSettled([&] { return top<KXMallFullOrderViewController>() != nullptr; }));
    auto order = top<KXMallFullOrderViewController>();
    ASSERT_EQ(order->storeList.size(), 1u);
    // Compares pointers, not contents: the confirmation works on the cart's own line object. The
    // wipes are row 0 of the second section.
    EXPECT_EQ(order->storeList[0]->goods[0], cart->cartModel->productForIndexPath(1, 0));
}

}  // namespace

// The statuses -1 and 918 are handled by the app as a whole instead of by the screen. For loading,
// quantity, deletion and size in turn, the first call gets such an answer and must leave the
// server's cart untouched and the screen no longer loading; the same call is then repeated and
// must succeed. A loading flag left set would make the repeat fail.
TEST_F(CartScreenTest, CallsAnsweredByTheAppLeaveTheCartAsItWasAndUsable) {
    signIn("100861");
    server->mallState().replaceCart("100861", {{kWaterSku, 3}, {kWipesSku, 2}, {"100005001", 1}});
    const auto* goods = server->catalogue().goodsById("100005");
    ASSERT_TRUE(goods && goods->skus.size() > 1);
    const std::string other = goods->skus[1].productSKUId;
    auto line = [&](int section, int row) {
        return std::dynamic_pointer_cast<KXMallCartCell>(
            cart->tableView->cellForRowAtIndexPath(ui::IndexPath::make(row, section)));
    };
    // Finds the section by store, because the position of a store in the list is not something
    // this test fixes. A missing store gives -1, which the assertions after each call catch.
    auto sectionOf = [&](const std::string& storeId) {
        for (int s = 0; s < cart->tableView->numberOfSections(); ++s)
            if (auto shop = cart->cartModel->shopForIndex(s); shop && shop->store_id == storeId) return s;
        return -1;
    };
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        // The load: nothing shown is lost, and the next showing loads.
        server->script(kCartListPath, sandbox::Scripted::reply(status, "x"), 1);
        // Old entries would satisfy the wait for "dismiss" below before this round's load was
        // answered.
        seam->calls.clear();
        cart = KXMallCartViewController::create();
        show(cart);
        // Handled by the app as a whole, which takes the indicator down itself (the recording seam
        // stands in for it).
        auto answered = [&] {
            return std::find(seam->calls.begin(), seam->calls.end(), "dismiss") != seam->calls.end();
        };
        ASSERT_TRUE(untilSettled([&] { return answered() && !cart->loading; }));
        // The seam only records the dismissal, so the indicator is still up. It has to be reset by
        // hand here and after each later answer of this kind, or settle would wait in vain.
        KXLoadHubView::reset();
        cart->viewWillAppear(false);
        settle();
        ASSERT_EQ(cart->tableView->numberOfSections(), 3);
        // The quantity: unchanged, and the next change goes through.
        const int water = sectionOf("2024");
        ASSERT_GE(water, 0);
        server->script(kCartEditPath, sandbox::Scripted::reply(status, "x"), 1);
        cart->cartCellDidEditQuantity(*line(water, 0), 4);
        ASSERT_TRUE(untilSettled([&] { return !cart->loading; }));
        KXLoadHubView::reset();
        EXPECT_EQ(pieces(kWaterSku), 3);
        cart->cartCellDidEditQuantity(*line(water, 0), 4);
        settle();
        EXPECT_EQ(pieces(kWaterSku), 4);
        // The deletion: kept, and the next tap deletes.
        const int wipes = sectionOf("2019");
        ASSERT_GE(wipes, 0);
        server->script(kCartDropPath, sandbox::Scripted::reply(status, "x"), 1);
        cart->cartCellDidClickDeleteButton(*line(wipes, 0));
        ASSERT_TRUE(untilSettled([&] { return !cart->loading; }));
        KXLoadHubView::reset();
        EXPECT_EQ(pieces(kWipesSku), 2);
        cart->cartCellDidClickDeleteButton(*line(wipes, 0));
        settle();
        EXPECT_EQ(pieces(kWipesSku), 0);
        // The size: the line keeps its SKU, and the next choice replaces it.
        const int phone = sectionOf("2004");
        ASSERT_GE(phone, 0);
        cart->cartCellDidClickEditButton(*line(phone, 0));
        ASSERT_TRUE(untilSettled([&] { return cart->skuSelectView && cart->editProduct && loadingDone(); }));
        cart->skuSelectView->goodsDetail()->setCurrentSKUWithSKUId(other);
        server->script(kCartEditPath, sandbox::Scripted::reply(status, "x"), 1);
        cart->didFinishedSelectSKUToAddShoppingCar(true);
        ASSERT_TRUE(untilSettled([&] { return !cart->loading; }));
        KXLoadHubView::reset();
        EXPECT_EQ(pieces("100005001"), 1);
        EXPECT_EQ(pieces(other), 0);
        // The sheet still holds the chosen SKU after the first answer, so finishing again sends
        // the same choice without picking it anew.
        cart->didFinishedSelectSKUToAddShoppingCar(true);
        settle();
        EXPECT_EQ(pieces(other), 1);
        // Alerts and the indicator outlive a single round, so they are removed before the next
        // status starts with a fresh cart.
        ui::AlertView::removeAll();
        KXLoadHubView::reset();
        server->mallState().replaceCart("100861", {{kWaterSku, 3}, {kWipesSku, 2}, {"100005001", 1}});
    }
}
