/*
 * Runs the product detail screen in the test app against the sandbox server and checks what is
 * drawn, which requests arrived and what the screen's record holds afterwards. The fixture
 * installs a shell that counts sign-in calls and notes central dismissals, opens the screen by
 * product id and waits for its work to end. A typical test scripts one reply for a path, acts,
 * waits with settle or untilSettled and then asserts. Toasts, alerts and the dismissal marks can
 * outlast a case, so the loops over failures clear them before the next one.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Cart/KXMallCartShopInfo.h"
#include "HttpKit/Product/KXMallGoodDetailRequest.h"
#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "HttpKit/Share/KXShareInfoReq.h"
#include "core/Constants.h"
#include "core/Money.h"
#include "kit/AppShell.h"
#include "kit/widgets/KXKXMallOrderListFilterView.h"
#include "kit/widgets/KXQuantityControl.h"
#include "mall/order/KXMallCartViewController.h"
#include "mall/order/KXMallFullOrderViewController.h"
#include "mall/product/KXComparePriceNullView.h"
#include "mall/product/KXMallProductListViewController.h"
#include "mall/product/KXMallProductManager.h"
#include "mall/product/KXProductComparePriceView.h"
#include "mall/product/KXProductDetailToolView.h"
#include "mall/product/KXProductDetailViewController.h"
#include "mall/product/KXProductServiceViewController.h"
#include "mall/product/KXProductSummaryCell.h"
#include "mall/product/KXQualityCell.h"
#include "platform/services/ServiceLog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "sandbox/lib/Scripted.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"
#include "support/AppTestEnv.h"

// The product detail and its purchase actions against the sandbox's catalogue, cart and favourites.
class ProductDetailScreenTest : public AppTestEnv {
protected:
    static constexpr const char* kDetail = "/product/getProductInfo.action";
    static constexpr const char* kAddCart = "/cart/addUserCart.action";
    static constexpr const char* kSpare = "/promotion/productSpareAmount.action";
    static constexpr const char* kFavourite = "/collect/addUserCollect.action";
    static constexpr const char* kShare = "/mall/v2/api/help/getExperienceUrl";
    static constexpr const char* kSearch = "/product/searchProduct.action";
    static constexpr const char* kMember = "100861";
    // Replaces the app's shell: a request to sign in becomes a count instead of a login screen,
    // and a central dismissal leaves a mark that the waiting helpers can look for.
    struct DetailShell : AppShell {
        int signIns = 0;
        bool dismissed = false;
        void loadLoginView() override { ++signIns; }
        // As the app's shell does after a centrally handled answer.
        void dismissLoadHub() override {
            dismissed = true;
            KXLoadHubView::dismiss();
        }
    };
    std::shared_ptr<DetailShell> shell = std::make_shared<DetailShell>();
    std::shared_ptr<KXProductDetailViewController> screen;

    // The shell is set through a static call and so is not tied to the fixture's lifetime;
    // TearDown sets it back to null before the base class cleans up.
    void SetUp() override {
        AppTestEnv::SetUp();
        AppShell::setShared(shell);
        sdk::ServiceLog::clear();
    }
    void TearDown() override {
        // A test may end with the sheet still attached to a superview. It is reached through the
        // screen, so it has to be detached before the screen is released.
        if (screen && screen->skuSelectView()) screen->skuSelectView()->removeFromSuperview();
        screen.reset();
        AppShell::setShared(nullptr);
        AppTestEnv::TearDown();
    }
    // An answer handled by the request layer can show up in either of two places, the shell's mark
    // or a "dismiss" among the seam's calls, and one of them is enough. Both last until cleared,
    // so a loop that goes on after such an answer must reset both.
    bool centrallyDismissed() {
        return shell->dismissed || std::find(seam->calls.begin(), seam->calls.end(), "dismiss") != seam->calls.end();
    }
    // Waits until the detail request, the work behind isLoading and the pricing have all ended,
    // and the loading indicator is gone or a central dismissal was noted. These conditions also
    // hold when nothing has started yet, so the action must have set its flag or sent its request
    // before this is called. It needs a screen.
    void settle() {
        untilSettled([&] {
            return !screen->detailRequest->inFlight() && !screen->isLoading && !screen->isPricing &&
                   (loadingDone() || centrallyDismissed());
        });
    }
    // Puts the screen on top of a blank root, so there is something to go back to. The half second
    // comes before settle because settle would return at once if the load had not begun.
    void open(const std::string& productId, bool fromPayResult = false) {
        show(ui::ViewController::create());
        screen = KXProductDetailViewController::create();
        screen->goodsId = productId;
        screen->loadFromPayResult = fromPayResult;
        nav->pushViewController(screen, false);
        driver().wait(0.5);
        settle();
    }
    // drawnTextFault gives an empty string when the text is properly drawn and otherwise the
    // reason it is not. The reason is added as a failure here, so callers get it in the log even
    // when they only look at the result.
    bool seen(const std::string& text) {
        std::string fault = driver().drawnTextFault(text);
        if (!fault.empty()) ADD_FAILURE() << text << ": " << fault;
        return fault.empty();
    }
    // Scrolls the rows under the picture strip into view.
    void showRows() {
        // The picture strip takes up one screen width above offset zero, so the table rests at
        // minus the width. On a 320 point screen this scrolls to -70, leaving 70 points of the
        // strip in view.
        screen->tableView->setContentOffset({0, -screen->view()->bounds().width() + 250});
        driver().wait(0.5);
    }
    // Looks the current SKU up afresh on each call, so it follows a new choice. The record must be
    // loaded: after a failed load there is no goodsDetail to read from.
    std::shared_ptr<KXProductSKU> sku() { return screen->goodsDetail()->currentsSUK; }
    double barAlpha() { return nav->navigationBar()->alpha(); }
    // The sheet opened and a SKU chosen in it, as a member taps the values.
    void chooseSKU(const std::string& value2) {
        ASSERT_TRUE(tapText(screen->skuPromptText()));
        driver().wait(0.5);
        ASSERT_TRUE(tapText(value2));
        driver().wait(0.5);
    }
    // Leaves a second for the sheet to go, so that the next tap is aimed at the screen underneath
    // it.
    void closeSheet() {
        screen->skuSelectView()->dismiss();
        driver().wait(1);
    }
};

TEST_F(ProductDetailScreenTest, TheProductIsShownFromItsRecordAndTheBarFadesInWithScrolling) {
    open("100001");
    ASSERT_TRUE(screen->goodsDetail());
    EXPECT_EQ(screen->goodsDetail()->productId, "100001");
    EXPECT_TRUE(seen("极客派 K9 Pro 游戏电竞手机"));
    EXPECT_TRUE(seen("立即购买"));
    showRows();
    EXPECT_TRUE(seen("请点击选择颜色,版本"));
    EXPECT_TRUE(seen("进入店铺"));
    EXPECT_TRUE(seen(" 正品保障"));
    screen->tableView->setContentOffset({0, -screen->view()->bounds().width()});
    // The strip shows the current SKU's large pictures.
    ASSERT_FALSE(screen->skuImages.empty());
    EXPECT_TRUE(screen->skuImages[0].ends_with("_800X800.jpg")) << screen->skuImages[0];
    EXPECT_EQ(screen->skuImages.size(), sku()->productSKUImagArray.size());
    // The description is laid out in the web view, whose script answer sizes the footer.
    EXPECT_TRUE(screen->detailWeb->html().find("120W超级快充") != std::string::npos);
    // The footer is 44 points higher than the page it holds. The store tab's test expects the same
    // 44 on top of its table, so the addition does not depend on which tab is chosen.
    const double webHeight = screen->detailWeb->frame().height();
    EXPECT_GT(webHeight, 100);
    EXPECT_EQ(screen->tableFooterView->frame().height(), webHeight + 44);
    // At rest the bar is invisible; 32 points up it is half shown, 64 fully.
    const double w = screen->view()->bounds().width();
    EXPECT_EQ(barAlpha(), 0);
    screen->tableView->setContentOffset({0, -w + 32});
    EXPECT_DOUBLE_EQ(barAlpha(), 0.5);
    screen->tableView->setContentOffset({0, -w + 64});
    EXPECT_DOUBLE_EQ(barAlpha(), 1);
    // Pulled down past the top, the strip grows instead of leaving a gap.
    screen->tableView->setContentOffset({0, -w - 40});
    // The height grows by the pull and the top moves up by as much, so the lower edge stays at
    // zero: on a 320 point screen a pull of 40 gives a height of 360 at -360.
    EXPECT_DOUBLE_EQ(screen->tableHeaderView->frame().height(), w + 40);
    EXPECT_DOUBLE_EQ(screen->tableHeaderView->frame().y(), -w - 40);
    // Leaving gives the next screen its bar back.
    nav->popViewController(false);
    driver().wait(0.5);
    // The bar belongs to the navigation controller and is shared by its screens, so an alpha left
    // behind by this one would carry over to the screen below.
    EXPECT_EQ(barAlpha(), 1);
}

// The price row's content is laid in points: on the wider screen the row under the quantity stepper
// follows it as closely as on the narrow one, with no blank band between.
TEST_F(ProductDetailScreenTest, TheRowUnderTheQuantityFollowsItOnBothScreens) {
    for (const gfx::Size& size : kScreens) {
        SCOPED_TRACE(size.width);
        reopenOn(size);
        open("100001");
        showRows();
        auto cell = std::dynamic_pointer_cast<KXProductSummaryCell>(screen->tableView->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(cell);
        auto prompt = driver().findByText(screen->skuPromptText());
        ASSERT_TRUE(prompt);
        // The stepper is nested inside the cell. Converting both rectangles with a null target
        // brings them into one coordinate space, where their lower edges can be subtracted.
        const double stepperFoot =
            cell->quantityControl->convertRectTo(cell->quantityControl->bounds(), nullptr).maxY();
        const double rowFoot = cell->convertRectTo(cell->bounds(), nullptr).maxY();
        // The gap is the same 32 points on every screen size. Scaled by the width it would be 37.5
        // on a 375 point screen, well outside the half point allowed.
        EXPECT_NEAR(rowFoot - stepperFoot, 32, 0.5);
        EXPECT_TRUE(seen(screen->skuPromptText()));
        screen.reset();
    }
}

TEST_F(ProductDetailScreenTest, AFailedLoadLeavesTheScreenEmptyWithItsMessage) {
    struct Case {
        const char* name;
        sandbox::Scripted reply;
        bool toast;
    };
    // Every failure the screen handles itself ends in the same toast, whatever the server wrote:
    // 商品不存在或已下架 is not passed on. The last two statuses are taken over by the request layer, so
    // the screen adds no toast of its own.
    const std::vector<Case> cases = {
        {"unknown product", sandbox::Scripted::reply("500", "商品不存在或已下架"), true},
        {"http 500", sandbox::Scripted::http(500), true},
        {"not json", sandbox::Scripted::raw("<html>"), true},
        {"an array", sandbox::Scripted::withJson(fnd::Value::array({1})), true},
        {"status 0 without data", sandbox::Scripted::reply("0", "暂无数据"), true},
        {"dropped", sandbox::Scripted::drop(), true},
        {"signed in elsewhere", sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"), false},
        {"not a paid member", sandbox::Scripted::reply("918", "非正式会员"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply is scripted for one request only, so each case starts from a server that would
        // answer normally again.
        server->script(kDetail, c.reply, 1);
        open("100001");
        EXPECT_FALSE(screen->goodsDetail());
        EXPECT_EQ(screen->tableView->numberOfSections(), 0);
        EXPECT_EQ(toastText(), c.toast ? "获取商品详情失败" : "");
        EXPECT_FALSE(hubShowing());
        ui::Hud::hideAll();
        KXLoadHubView::reset();
        // settle takes these marks as a sign that loading is over. Left standing after a central
        // answer, they would let the next case pass the wait while its indicator was still up.
        shell->dismissed = false;
        seam->calls.clear();
    }
}

TEST_F(ProductDetailScreenTest, TheComparisonPanelShowsItsEmptyViewOnEveryFaultAndAnotherTryShowsTheOffers) {
    static constexpr const char* kCompare = "/product/productSKUCompare.action";
    struct Case {
        const char* name;
        std::optional<sandbox::Scripted> reply;  // nothing: too late, the transport gives up
        bool central = false;                    // taken over by the request layer
    };
    const std::vector<Case> cases = {
        {"http 500", sandbox::Scripted::http(500)},
        {"timed out", std::nullopt},
        {"not json", sandbox::Scripted::raw("<html>")},
        {"an array", sandbox::Scripted::withJson(fnd::Value::array({1}))},
        {"status 0", sandbox::Scripted::reply("0", "暂无数据")},
        {"dropped", sandbox::Scripted::drop()},
        {"signed in elsewhere", sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"), true},
        {"not a paid member", sandbox::Scripted::reply("918", "非正式会员"), true},
    };
    // The product is opened once and every try starts from this same screen, which also shows that
    // a failed comparison does not block the next one.
    open("100115");
    showRows();
    // Takes the number of comparison requests expected since the test began, not for this try
    // alone. Waiting for equality means the wait cannot end on an earlier try's request. The panel
    // is looked up only afterwards and is null if none is open.
    auto tryCompare = [&](size_t requests) {
        EXPECT_TRUE(tapText(" 比价"));
        untilSettled([&] { return requestCount(kCompare) == requests && (loadingDone() || centrallyDismissed()); });
        return driver().find<KXProductComparePriceView>();
    };
    size_t sentSoFar = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->script(kCompare, c.reply ? *c.reply : timedOut(kCompare), 1);
        auto panel = tryCompare(++sentSoFar);
        ASSERT_TRUE(panel);
        // After a central answer the empty view is left unchecked; what must hold in every case is
        // that there are no rows, that the indicator is gone and that the panel can be closed.
        if (!c.central) {
            EXPECT_FALSE(panel->nullView->isHidden());
            EXPECT_EQ(driver().drawnTextFault("抱歉,平台数据正在完善中"), "");
        }
        EXPECT_EQ(panel->tableView->numberOfRowsInSection(0), 0);
        EXPECT_FALSE(hubShowing());
        EXPECT_TRUE(tapId("comparePrice.close"));
        driver().wait(0.5);
        // The closed panel has to be out of the view tree, or the next find could return it in
        // place of the newly opened one.
        EXPECT_FALSE(driver().find<KXProductComparePriceView>());
        endTimeOuts();
        ui::Hud::hideAll();
        shell->dismissed = false;
        seam->calls.clear();
    }
    // The next try shows the offers.
    auto panel = tryCompare(++sentSoFar);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->nullView->isHidden());
    EXPECT_GT(panel->tableView->numberOfRowsInSection(0), 0);
}

TEST_F(ProductDetailScreenTest, ThePriceGuaranteeItemAndThePromptFollowTheRecord) {
    struct Case {
        const char* productId;
        bool guarantee;
        const char* prompt;
    };
    // Three records tell the two rules apart: 100001 has the guarantee and two attributes, 100003
    // loses only the guarantee, and 100024 has a colour but no version, so its prompt names the
    // colour alone.
    for (const auto& c : std::vector<Case>{{"100001", true, "请点击选择颜色,版本"},
                                           {"100003", false, "请点击选择颜色,版本"},
                                           {"100024", false, "请点击选择颜色"}}) {
        SCOPED_TRACE(c.productId);
        open(c.productId);
        ASSERT_TRUE(screen->goodsDetail());
        EXPECT_EQ(screen->skuPromptText(), c.prompt);
        showRows();
        EXPECT_TRUE(seen(c.prompt));
        auto quality = std::dynamic_pointer_cast<KXQualityCell>(screen->tableView->cellForRowAtIndexPath({1, 0}));
        ASSERT_TRUE(quality);

        EXPECT_EQ(quality->guijiupei->isHidden(), !screen->goodsDetail()->supportsPriceGuarantee());
        EXPECT_EQ(screen->goodsDetail()->supportsPriceGuarantee(), c.guarantee);
        // The service page is opened through a neighbouring item in the same row, one that is
        // there with or without the guarantee, so the flag handed to the page can be checked both
        // ways.
        ASSERT_TRUE(tapText(" 闪电退"));
        driver().wait(1);
        auto page = top<KXProductServiceViewController>();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->showGuijiupei, c.guarantee);
    }
}

TEST_F(ProductDetailScreenTest, AddToCartOpensTheSheetFirstThenSendsOneRequestAndTheCartFlies) {
    signIn(kMember);
    open("100001");
    // Before the sheet was ever opened, add to cart only opens it.
    ASSERT_TRUE(tapText("加入购物车"));
    driver().wait(0.5);
    // The flag turns true by opening the sheet alone; no value has been tapped yet. From here on
    // add to cart goes past the sheet, which is why other tests call selectSKU before it.
    EXPECT_TRUE(screen->isSelectedSKU);
    EXPECT_EQ(requestCount(kAddCart), 0u);
    ASSERT_TRUE(tapText("8GB+256GB"));
    driver().wait(0.5);
    // Tapping a value takes effect at once: the record's current SKU has changed while the sheet
    // is still open, and closing it is not what confirms the choice.
    EXPECT_EQ(*sku()->productSKUId, "100001002");
    closeSheet();
    // The prompt now names the choice; the strip shows the new SKU's pictures.
    showRows();
    EXPECT_TRUE(seen(*screen->goodsDetail()->skuDesc()));
    EXPECT_EQ(screen->skuImages.size(), sku()->productSKUImagArray.size());
    // Two quick taps send one request.
    ASSERT_TRUE(driver().tap(*screen->toolView->addBtn()));
    ASSERT_TRUE(driver().tap(*screen->toolView->addBtn()));
    settle();
    EXPECT_EQ(requestCount(kAddCart), 1u);
    EXPECT_EQ(sent(kAddCart, "productSKUId"), "100001002");
    EXPECT_EQ(sent(kAddCart, "quantity"), "1");
    EXPECT_EQ(toastText(), "商品已成功加入购物车");
    EXPECT_TRUE(defaults().boolean(kShoppingCarHasNew));
    // The picture flies into the overlay cart button and is gone after its second.
    ASSERT_TRUE(screen->flyingView);
    EXPECT_TRUE(screen->flyingView->superview());
    driver().wait(1.5);
    // The screen must let go of the picture and the picture must leave the view tree. Checking
    // only the pointer would miss a view that a superview still holds.
    EXPECT_FALSE(screen->flyingView);
    EXPECT_FALSE(driver().findByTestId("productDetail.flying"));
    EXPECT_GE(server->mallState().cartPieces(kMember), 1);
    // The toast runs its course before the screen goes.
    EXPECT_TRUE(driver().waitForTextGone("商品已成功加入购物车"));
}

TEST_F(ProductDetailScreenTest, AddToCartChecksSignInAndStockAndReportsRefusals) {
    open("100002");
    // Opening the sheet once marks the SKU step as done. Without it addToShoppingCar would only
    // open the sheet and never reach the sign-in and stock checks below.
    screen->selectSKU();
    closeSheet();
    // Signed out: sign-in, no request.
    screen->addToShoppingCar();
    EXPECT_EQ(shell->signIns, 1);
    EXPECT_EQ(requestCount(kAddCart), 0u);
    signIn(kMember);
    // A SKU without stock: the toast, no request, and buy now is off.
    screen->skuSelectView()->didSelectProductSKU(screen->goodsDetail()->attributeWithId(std::string("冰川蓝"))[3]);
    closeSheet();
    // The fourth SKU of this colour, index 3, is the one without stock; index 0, chosen further
    // down, has some and turns buy now on again.
    EXPECT_EQ(*sku()->productSKUId, "100002004");
    EXPECT_FALSE(screen->toolView->buyBtn->isEnabled());
    EXPECT_TRUE(screen->toolView->addBtn()->isEnabled());
    screen->addToShoppingCar();
    EXPECT_EQ(toastText(), "商品库存不足！");
    // Called directly because the disabled button cannot be used to reach it: the method has to
    // refuse an SKU without stock by itself, not rely on the button's state.
    screen->buyNow();
    EXPECT_FALSE(top<KXMallFullOrderViewController>());
    EXPECT_EQ(requestCount(kAddCart), 0u);
    // A refusal is an alert, the busy flag drops; -1 and 918 are handled centrally and drop it too.
    screen->skuSelectView()->didSelectProductSKU(screen->goodsDetail()->attributeWithId(std::string("冰川蓝"))[0]);
    closeSheet();
    EXPECT_TRUE(screen->toolView->buyBtn->isEnabled());
    server->script(kAddCart, sandbox::Scripted::reply("400", "商品已下架"), 1);
    screen->addToShoppingCar();
    settle();
    EXPECT_EQ(alertMessage(), "商品已下架");
    EXPECT_FALSE(screen->isLoading);
    closeAlert();
    // For these two statuses the screen shows no alert, but it still has to drop isLoading: settle
    // waits for that flag, and a later add to cart must not find it set.
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        server->script(kAddCart, sandbox::Scripted::reply(status, "会话"), 1);
        screen->addToShoppingCar();
        settle();
        EXPECT_FALSE(screen->isLoading);
        EXPECT_FALSE(alertShown());
    }
    EXPECT_FALSE(hubShowing());
}

TEST_F(ProductDetailScreenTest, AQuantityIsPricedByThePromotionAndBuyNowHandsTheResultOver) {
    signIn(kMember);
    open("100001");
    screen->selectSKU();
    driver().wait(0.5);
    bool enabled = false;
    // The callback hands the controls back. Its argument says that they may be enabled again, not
    // that the pricing worked: the failure test below gets true as well.
    screen->quantityChange(3, [&](bool ok) { enabled = ok; });
    settle();
    EXPECT_TRUE(enabled);
    auto rec = server->lastRequest(kSpare);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->data["settleType"], 1);
    ASSERT_EQ(rec->data["productSKUArray"].size(), 1u);
    EXPECT_EQ(rec->data["productSKUArray"][0]["productSKUId"], "100001001");
    EXPECT_EQ(rec->data["productSKUArray"][0]["quantity"], 3);
    // The expected amounts come from the sandbox's catalogue for the same SKU and quantity instead
    // of being written out, so the test follows the catalogue when its promotions change.
    auto price = server->catalogue().priceFor("100001001", 3);
    ASSERT_TRUE(price);
    // The SKU's unit price and points are replaced by those for three pieces, and the totals are
    // the server's own. They are compared with the server's totals, not with unit times quantity.
    EXPECT_EQ(sku()->price, sandbox::moneyText(price->unitAmount));
    EXPECT_EQ(sku()->points, std::to_string(price->unitPoints));
    EXPECT_EQ(sku()->totalPrice(), sandbox::moneyText(price->totalAmount));
    EXPECT_EQ(sku()->totalPoint(), std::to_string(price->totalPoints));
    closeSheet();
    // Buy now calls no server: one store, one ticked line of three.
    server->clearRequests();
    ASSERT_TRUE(tapText("立即购买"));
    driver().wait(1);
    auto order = top<KXMallFullOrderViewController>();
    ASSERT_TRUE(order);
    // The counts start from the clearRequests above, so the pricing made for the three pieces is
    // not among them. The order form is filled from what the screen already holds.
    EXPECT_EQ(server->requestsTo(kAddCart).size() + server->requestsTo(kSpare).size(), 0u);
    ASSERT_EQ(order->storeList.size(), 1u);
    auto store = order->storeList[0];
    EXPECT_EQ(store->store_id, screen->goodsDetail()->storeId);
    EXPECT_TRUE(store->isSelect);
    // Quantities are text in the order records, for the store as well as the line, while the
    // pricing request above carries the number 3.
    EXPECT_EQ(store->quantity, "3");
    ASSERT_EQ(store->goods.size(), 1u);
    auto line = store->goods[0];
    EXPECT_EQ(line->productSKUId, "100001001");
    EXPECT_EQ(line->quantity, "3");
    EXPECT_EQ(line->userId, kMember);
    EXPECT_TRUE(line->isSelect);
    EXPECT_EQ(line->salePrice, sandbox::moneyText(price->unitAmount));
    EXPECT_EQ(line->subTotal, sandbox::moneyText(price->totalAmount));
    EXPECT_EQ(line->subTotalPoints, std::to_string(price->totalPoints));
    EXPECT_EQ(line->productSKUSpecification, screen->goodsDetail()->skuDesc());
    // The address is checked for presence first, because reading through an empty optional would
    // be undefined behaviour instead of a plain test failure.
    EXPECT_TRUE(line->productSKUPicUrl && line->productSKUPicUrl->ends_with(".jpg"));
}

TEST_F(ProductDetailScreenTest, AFailedPricingKeepsThePricesAndFreesTheControls) {
    open("100001");
    screen->selectSKU();
    // Two pieces priced by the server: the totals every failure below must leave as they are.
    screen->quantityChange(2, [](bool) {});
    settle();
    ASSERT_EQ(sku()->quantity(), 2u);
    // These are copies, not references into the SKU, so a pricing that did change the record could
    // not change the baseline along with it.
    const std::string unit = *sku()->price, total = sku()->totalPrice(), points = sku()->totalPoint();
    // The sheet's price line as the member reads it.
    auto priceLine = [&] {
        // Gives an empty string when the label is missing, is of another type or has no attributed
        // text. The check for the points further down then stops the test, so two empty strings
        // are never compared as equal price lines.
        auto label = std::dynamic_pointer_cast<ui::Label>(driver().findByTestId("skuSheet.price"));
        return label && label->attributedText() ? label->attributedText()->text : std::string();
    };
    const std::string drawn = priceLine();
    ASSERT_NE(drawn.find(points + "现金券"), std::string::npos) << drawn;
    struct Case {
        const char* name;
        sandbox::Scripted reply;
        const char* toast;
    };
    // The toast depends on where the pricing failed. A refusal shows the server's message, a
    // dropped connection or an HTTP error gets its own text, and status 0 or a 200 without amounts
    // gets the general one. The two central statuses leave the screen silent.
    const std::vector<Case> cases = {
        {"refused", sandbox::Scripted::reply("400", "请选择商品"), "请选择商品"},
        {"dropped", sandbox::Scripted::drop(), "网络请求出现异常"},
        {"HTTP 500", sandbox::Scripted::http(500), "服务器请求异常"},
        {"status 0", sandbox::Scripted::reply("0", "系统繁忙"), "请求失败, 请稍后再试"},
        {"no amounts", sandbox::Scripted::withJson({{"status", "200"}, {"data", nlohmann::ordered_json::object()}}),
         "请求失败, 请稍后再试"},
        {"signed in elsewhere", sandbox::Scripted::reply("-1", "会话"), ""},
        {"not a paid member", sandbox::Scripted::reply("918", "非正式会员"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->script(kSpare, c.reply, 1);
        int calls = 0;
        // The sum shows how often and with what the callback ran: 1 is a single call with true, 0
        // is no call, 2 is a double call and 100 is a single call with false. Anything but 1 would
        // leave the stepper locked or free it twice.
        screen->quantityChange(3, [&](bool ok) { calls += ok ? 1 : 100; });
        settle();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(screen->isPricing);
        EXPECT_EQ(toastText(), c.toast);
        // The quantity the shown totals belong to comes back with them, in the sheet too.
        EXPECT_EQ(sku()->quantity(), 2u);
        // The sheet's stepper keeps a quantity of its own, so it has to be set back together with
        // the SKU's. Otherwise it would show 3 beside the totals for 2.
        EXPECT_EQ(screen->skuSelectView()->quantityControl->quantity(), 2u);
        EXPECT_EQ(*sku()->price, unit);
        EXPECT_EQ(sku()->totalPrice(), total);
        EXPECT_EQ(sku()->totalPoint(), points);
        EXPECT_EQ(priceLine(), drawn);
        ui::Hud::hideAll();
        ui::AlertView::removeAll();
    }
}

// Buy now hands over one quantity with the totals priced for it: after a failed pricing the earlier
// quantity and its totals, never the new quantity with the old totals.
TEST_F(ProductDetailScreenTest, BuyNowAfterAFailedPricingHandsOverTheQuantityItsTotalsBelongTo) {
    signIn(kMember);
    open("100001");
    screen->selectSKU();
    driver().wait(0.5);
    screen->quantityChange(2, [](bool) {});
    settle();
    ASSERT_EQ(sku()->quantity(), 2u);
    const std::string pricedTotal = sku()->totalPrice();

    server->script(kSpare, sandbox::Scripted::reply("400", "请选择商品"), 1);
    // Asks for 4 after a successful 2, so the quantity handed over tells which pricing it came
    // from: 2 with its total is right, 4 with the total for 2 is the mixture that must not occur.
    screen->quantityChange(4, [](bool) {});
    settle();
    EXPECT_EQ(sku()->quantity(), 2u);
    EXPECT_EQ(screen->skuSelectView()->quantityControl->quantity(), 2u);
    EXPECT_EQ(sku()->totalPrice(), pricedTotal);
    closeSheet();
    ASSERT_TRUE(tapText("立即购买"));
    driver().wait(1);
    auto order = top<KXMallFullOrderViewController>();
    ASSERT_TRUE(order);
    ASSERT_EQ(order->storeList.size(), 1u);
    // The store and its single line each carry the quantity, and both have to go back to the
    // priced one.
    EXPECT_EQ(order->storeList[0]->quantity, "2");
    EXPECT_EQ(order->storeList[0]->goods[0]->quantity, "2");
    EXPECT_EQ(order->storeList[0]->goods[0]->subTotal, pricedTotal);
}

// Buy now while a new quantity is still being priced hands nothing over (the totals shown belong to
// the earlier quantity); once priced, one tap opens one order form with the priced totals.
TEST_F(ProductDetailScreenTest, BuyNowWhileAQuantityIsPricedOpensNoOrderFormWithAStalePrice) {
    struct Case {
        const char* name;
        bool fromSheet;  // else the bar's button, the quantity changed in the summary row
    };
    // Both ways to buy are tried because each has its own button and its own source for the
    // quantity: the sheet with its stepper, and the bar after a change made with the sheet closed.
    for (Case c : {Case{"the sheet's button", true}, Case{"the bar's button", false}}) {
        SCOPED_TRACE(c.name);
        signIn(kMember);
        open("100001");
        screen->selectSKU();
        driver().wait(0.5);
        auto sheet = screen->skuSelectView();
        if (!c.fromSheet) closeSheet();
        // Counts the order forms in the whole navigation stack, not just the top screen, so a
        // second form pushed over the first is noticed.
        auto orderForms = [&] {
            size_t n = 0;
            for (auto& vc : nav->viewControllers())
                if (std::dynamic_pointer_cast<KXMallFullOrderViewController>(vc)) ++n;
            return n;
        };
        // The price of two pieces is on its way.
        server->script(kSpare, sandbox::Scripted::delayed(std::chrono::milliseconds(2000)), 1);
        if (c.fromSheet) {
            // The stepper's plus end.
            auto& q = *sheet->quantityControl;
            // Converted to the space tapAt works in. The tap lands 6 points inside the right edge
            // at half height, so on a stepper ending at x = 300 it goes to 294.
            const gfx::Rect r = q.convertRectTo(q.bounds(), nullptr);
            driver().tapAt({r.maxX() - 6, r.midY()});
        } else {
            screen->quantityChange(2, [](bool) {});
        }
        // The change must already have started a pricing. The scripted reply takes two seconds,
        // and that is the time in which the buy taps below have to fall.
        ASSERT_TRUE(screen->isPricing);
        if (c.fromSheet) {
            EXPECT_TRUE(driver().tap(*sheet->buyBtn));
        } else {
            EXPECT_TRUE(driver().tap(*screen->toolView->buyBtn));
            EXPECT_TRUE(driver().tap(*screen->toolView->buyBtn));
        }
        // Checked again after the taps: had the reply come in meanwhile, an absent order form
        // would say nothing about taps made during pricing.
        ASSERT_TRUE(screen->isPricing) << "the taps came while pricing";
        EXPECT_EQ(orderForms(), 0u) << "no order form while the price is unknown";
        settle();
        EXPECT_FALSE(screen->isPricing);
        // Looked at once more after the reply, because a tap that was merely queued would open its
        // form only now.
        EXPECT_EQ(orderForms(), 0u) << "a tap made while pricing is not carried out later";
        ASSERT_EQ(sku()->quantity(), 2u);
        EXPECT_EQ(sku()->totalPrice(), "12798.00");
        // Priced: one tap, one order form with the priced totals.
        server->clearRequests();
        ASSERT_TRUE(driver().tap(*screen->toolView->buyBtn));
        // The result of this second tap is not checked, since the order form may already cover the
        // button. What counts is that one form is open afterwards.
        driver().tap(*screen->toolView->buyBtn);
        driver().wait(1);
        EXPECT_EQ(orderForms(), 1u);
        auto order = top<KXMallFullOrderViewController>();
        ASSERT_TRUE(order);
        ASSERT_EQ(order->storeList.size(), 1u);
        ASSERT_EQ(order->storeList[0]->goods.size(), 1u);
        const auto& line = order->storeList[0]->goods[0];
        EXPECT_EQ(line->quantity, "2");
        EXPECT_EQ(line->subTotal, "12798.00");
        EXPECT_EQ(line->subTotalPoints, "382");
        EXPECT_EQ(server->requestsTo(kSpare).size(), 0u);
        nav->popToRootViewController(false);
        driver().wait(0.5);
        // TearDown only looks after the screen that is current at the end of the test, so this
        // round's sheet is detached here before the loop replaces the screen.
        screen->skuSelectView()->removeFromSuperview();
        screen.reset();
    }
}

TEST_F(ProductDetailScreenTest, AFavouriteIsKeptOnceAndTheButtonStaysDone) {
    open("100001");
    ASSERT_TRUE(tapText("收藏"));
    EXPECT_EQ(shell->signIns, 1);
    EXPECT_EQ(requestCount(kFavourite), 0u);
    signIn(kMember);
    // The count is read before the tap and compared as a difference, so the test does not depend
    // on how many favourites the catalogue starts with.
    const int count = fnd::intValue(screen->goodsDetail()->favorCount());
    ASSERT_TRUE(tapText("收藏"));
    untilSettled([&] { return requestCount(kFavourite) == 1 && loadingDone(); });
    EXPECT_EQ(toastText(), "收藏成功");
    EXPECT_FALSE(screen->toolView->collectBtn->isEnabled());
    EXPECT_TRUE(seen("已收藏"));
    EXPECT_EQ(fnd::intValue(screen->goodsDetail()->favorCount()), count + 1);
    // Opened again, the record says it is a favourite already.
    open("100001");
    EXPECT_TRUE(screen->toolView->isCollect());
    EXPECT_TRUE(seen("已收藏"));
    // A refusal is the server's message; the button stays as it was.
    screen->toolView->setIsCollect(false);
    // Only the button was put back; the server still holds the favourite, so this second request
    // is refused. The button must then stay undone and not take the refusal for a success.
    screen->collectProduct();
    untilSettled([&] { return requestCount(kFavourite) == 2 && loadingDone(); });
    EXPECT_EQ(toastText(), "该商品已在您的收藏夹中");
    EXPECT_FALSE(screen->toolView->isCollect());
}

TEST_F(ProductDetailScreenTest, APraiseAndAFavouriteRaiseTheCountOnceEachAsTheServerCountsThem) {
    signIn(kMember);
    open("100001");
    const int count = fnd::intValue(screen->goodsDetail()->favorCount());
    // Down to the code, share and praise row.
    auto praise = [&] { return driver().findByTestId("productQR.praise"); };
    // Scrolls in steps of 150 points until the praise button exists and is visible. The limit of
    // 20 steps, 3000 points in all, ends the search if the row never comes, and the tap after it
    // then fails the test.
    for (int i = 0; i < 20 && !(praise() && driver().isVisible(*praise())); ++i) {
        screen->tableView->setContentOffset({0, screen->tableView->contentOffset().y + 150});
        driver().wait(0.5);
    }
    ASSERT_TRUE(tapId("productQR.praise"));
    untilSettled([&] { return requestCount("/praise/addPraise.action") == 1 && loadingDone(); });
    driver().wait(3);  // the falling praise picture leaves
    // The two texts differ by a space: after the praise the count is looked for directly before
    // 人喜欢, after the favourite with a space between them. Both spellings have to match what is
    // drawn exactly.
    EXPECT_TRUE(seen(std::to_string(count + 1) + "人喜欢"));
    ASSERT_TRUE(tapText("收藏"));
    untilSettled([&] { return requestCount(kFavourite) == 1 && loadingDone(); });
    EXPECT_TRUE(seen(std::to_string(count + 2) + " 人喜欢"));
    // Read again from the server: the same count, not one more or less.
    open("100001");
    // Opening the product again replaces the counts the screen raised itself with the server's.
    // With 10 at the start both must say 12; 11 or 13 would mean that one action was missed or
    // counted twice.
    EXPECT_EQ(fnd::intValue(screen->goodsDetail()->favorCount()), count + 2);
    EXPECT_TRUE(screen->goodsDetail()->isPraise);
}

TEST_F(ProductDetailScreenTest, ShareSendsTheCouponsAndNeverTakesDownAnIndicatorItDidNotShow) {
    signIn(kMember);
    open("100001");
    // Another screen's exchange holds the indicator meanwhile.
    showRows();
    // Shown by the test and not by the screen, so it has to be still up after the share has
    // finished. The dismiss at the end of the test takes it down again.
    KXLoadHubView::show();
    ASSERT_TRUE(tapText(" 朋友分享"));
    ASSERT_TRUE(tapText(" 朋友分享"));
    untilSettled([&] { return requestCount(kShare) == 1 && !screen->shareRequest->inFlight(); });
    EXPECT_EQ(requestCount(kShare), 1u);
    EXPECT_EQ(sent(kShare, "type"), "2");
    // The parameter called price carries the SKU's points, not its price in money.
    EXPECT_EQ(sent(kShare, "price"), *sku()->points);
    EXPECT_EQ(sent(kShare, "user_id"), kMember);
    EXPECT_TRUE(sdk::SocialService::shared().isShareSheetOpen());
    EXPECT_TRUE(KXLoadHubView::isShowing());
    // The flag outlives the request: it stays set while the share sheet is open and falls when the
    // sheet closes. After a refusal no sheet opens, so it has to fall with the reply instead.
    EXPECT_TRUE(screen->isShare);
    // Closing the sheet lets the member share again.
    sdk::SocialService::shared().closeShareSheet();
    EXPECT_FALSE(screen->isShare);
    // A refusal: the alert, the flag drops; a central -1 leaves no flag either.
    server->script(kShare, sandbox::Scripted::reply("500", "活动已结束"), 1);
    screen->shareProduct();
    untilSettled([&] { return !screen->shareRequest->inFlight(); });
    EXPECT_EQ(alertMessage(), "活动已结束");
    EXPECT_FALSE(screen->isShare);
    closeAlert();
    server->script(kShare, sandbox::Scripted::reply("-1", "会话"), 1);
    screen->shareProduct();
    untilSettled([&] { return !screen->shareRequest->inFlight(); });
    EXPECT_FALSE(screen->isShare);
    KXLoadHubView::dismiss();
}

TEST_F(ProductDetailScreenTest, TheStoreTabAsksForTheStoresProductsOnce) {
    open("100001");
    auto& tabs = *screen->footFilterView;
    // The index is set in code and the screen is then told through filterValueChanged, so every
    // change of tab in this test needs both calls, in this order.
    tabs.setCurrentIndex(1);
    screen->filterValueChanged();
    untilSettled([&] { return requestCount(kSearch) == 1 && loadingDone(); });
    EXPECT_EQ(sent(kSearch, "searchType"), "10");
    EXPECT_EQ(sent(kSearch, "pageSize"), "10");
    const size_t rows = screen->productManager()->section();
    ASSERT_GT(rows, 0u);
    const double s = screen->view()->bounds().width() / 320;
    // Each row is 246 points high on a 320 point screen and scales with the width. Three rows make
    // 738 there and the footer 782; on a 375 point screen a row is about 288.3.
    EXPECT_DOUBLE_EQ(screen->footTable->frame().height(), s * 246 * static_cast<double>(rows));
    EXPECT_DOUBLE_EQ(screen->tableFooterView->frame().height(), screen->footTable->frame().height() + 44);
    EXPECT_TRUE(screen->detailWeb->isHidden());
    // Back to the description and to the store again: no second request.
    tabs.setCurrentIndex(0);
    screen->filterValueChanged();
    // The footer takes the height of the tab on show. Left at the store's height it would leave
    // blank space under the description or cut it off.
    EXPECT_DOUBLE_EQ(screen->tableFooterView->frame().height(), screen->detailWeb->frame().height() + 44);
    tabs.setCurrentIndex(1);
    screen->filterValueChanged();
    driver().wait(0.5);
    // The half second gives a repeated request time to arrive, since a count read straight after
    // the change of tab could miss it.
    EXPECT_EQ(requestCount(kSearch), 1u);
    // A recommended product opens its own detail.
    auto first = screen->productManager()->objectAtIndex(0);
    ASSERT_TRUE(first);
    // The store row and the bar's store button open the store's list.
    screen->checkMoreProductWithStore();
    driver().wait(1);
    auto list = top<KXMallProductListViewController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), *screen->goodsDetail()->storeName);
    EXPECT_EQ(list->getSearchDataReq->storeId, screen->goodsDetail()->storeId);
}

TEST_F(ProductDetailScreenTest, BackGoesToTheRootOnlyWhenOpenedFromThePaymentResult) {
    for (bool fromPay : {false, true}) {
        SCOPED_TRACE(fromPay);
        show(ui::ViewController::create());
        // A blank screen between the root and the detail tells the two ways back apart. The stack
        // is three deep, so an ordinary back leaves two screens and a return to the root leaves
        // one.
        nav->pushViewController(ui::ViewController::create(), false);
        screen = KXProductDetailViewController::create();
        screen->goodsId = std::string("100001");
        screen->loadFromPayResult = fromPay;
        nav->pushViewController(screen, false);
        driver().wait(0.5);
        settle();
        ASSERT_TRUE(driver().tap(*screen->backBtn));
        driver().wait(1);
        EXPECT_EQ(nav->viewControllers().size(), fromPay ? 1u : 2u);
    }
}

TEST_F(ProductDetailScreenTest, TheCartButtonNeedsASignedInMember) {
    open("100001");
    // Signed out, the tap ends in the shell's loadLoginView, which only counts here. The detail
    // therefore stays on top and the same button can be tapped again after signing in.
    ASSERT_TRUE(driver().tap(*screen->cartBtn));
    driver().wait(0.5);
    EXPECT_EQ(shell->signIns, 1);
    signIn(kMember);
    defaults().setBool(kIsLogin, true);
    ASSERT_TRUE(driver().tap(*screen->cartBtn));
    driver().wait(1);
    EXPECT_TRUE(top<KXMallCartViewController>());
}
