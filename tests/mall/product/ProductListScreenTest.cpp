/*
 * Opens the product list screen on a sandbox server, by category or as a board, and takes it
 * through paging, sorting, filtering, failing replies and the way to a product or the cart. Checks
 * compare three sides: the parameters the server received, the list's own fields and the text
 * drawn on screen. The fixture pushes a configured list and waits until it settles, and later
 * actions that load wait in the same way. Unscripted requests are answered from the sandbox
 * catalogue; a scripted reply has to be registered before the action that sends its request.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "core/Money.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "mall/order/KXMallCartViewController.h"
#include "mall/order/KXShoppingCarView.h"
#include "mall/product/KXMallProductListCell.h"
#include "mall/product/KXMallProductListViewController.h"
#include "mall/product/KXProductDetailViewController.h"
#include "mall/product/KXProductFilterPriceCell.h"
#include "mall/product/KXTheMoreTheCheaperViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/Scripted.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"
#include "support/AppTestEnv.h"

// The product list against the sandbox's catalogue search.
class ProductListScreenTest : public AppTestEnv {
protected:
    static constexpr const char* kSearch = "/product/searchProduct.action";
    std::shared_ptr<KXMallProductListViewController> list;

    // The floating cart is one shared view that outlives a single list, so it is reset before and
    // after each test; otherwise a piece count or a parent view could carry over into the next
    // one.
    void SetUp() override {
        AppTestEnv::SetUp();
        KXShoppingCarView::reset();
    }
    void TearDown() override {
        // Lets go of the fixture's hold on the list while the environment it ran in still stands.
        list.reset();
        KXShoppingCarView::reset();
        AppTestEnv::TearDown();
    }

    // The request, style and title are set before the push, because the list loads its first page
    // with whatever it holds when it is shown. The plain controller shown first gives the list
    // something to be popped back to. `list` must be assigned before `settle()`, which reads it.
    void open(const std::function<void(KXMallProductListViewController&)>& configure) {
        show(ui::ViewController::create());
        list = KXMallProductListViewController::create();
        configure(*list);
        nav->pushViewController(list, false);
        settle();
    }
    // A list of one category as the category screen opens it.
    void openCategory(const std::string& categoryId) {
        open([&](KXMallProductListViewController& l) {
            l.getSearchDataReq = KXMallSearchGoodsRequest::initReqWithCategoryId(categoryId);
            l.getSearchDataReq->searchType = "20";
            l.curSearchCategoryId = categoryId;
            l.setTitle("分类");
        });
    }
    // Looks for "dismiss" anywhere among the recorded calls, so it stays true until `settle()`
    // clears them.
    bool centrallyDismissed() {
        return std::find(seam->calls.begin(), seam->calls.end(), "dismiss") != seam->calls.end();
    }
    // Waits until the list is no longer loading and either the loading view is done or the app has
    // answered the reply centrally, as with status -1 or 918. Needs `list` to be set.
    void settle() {
        untilSettled([&] { return !list->isLoading && (loadingDone() || centrallyDismissed()); });
        if (centrallyDismissed()) {
            // A central answer may end the wait while the loading view still counts as busy, so it
            // is reset here. Clearing the calls keeps this dismissal from ending the next wait too
            // early; it also drops everything else recorded so far.
            KXLoadHubView::reset();
            seam->calls.clear();
        }
    }
    // `drawnTextFault` returns a description of what is wrong with the drawn text, so an empty
    // result means the text is drawn properly.
    bool seen(const std::string& text) { return driver().drawnTextFault(text).empty(); }
    // Drags the list up slowly, as a member does, until it asks for the next page (or stands at its
    // end), and lets the page come.
    void scrollToEnd() {
        dragForMore(*list->tableView, kSearch, [&] { settle(); });
    }
    // Only for searched lists, whose entries are `KXProductListSummary`. A board list holds
    // `KXMallHomeItem`, for which the cast gives null.
    std::vector<Money> prices() const {
        std::vector<Money> out;
        for (auto& e : list->productList) out.push_back(std::dynamic_pointer_cast<KXProductListSummary>(e)->price);
        return out;
    }
    // The filter travels as JSON text inside the one parameter "expandedRequest". Brand codes are
    // joined in the order sent, so ["7","9"] gives "7,9"; text that does not parse, a non-object
    // or a missing "brandId" gives "", which the tests read as no brand chosen.
    std::string sentBrands() {
        auto expanded = fnd::json::parse(sent(kSearch, "expandedRequest"));
        std::string out;
        if (expanded && expanded->is_object() && expanded->contains("brandId"))
            for (const auto& code : (*expanded)["brandId"]) out += (out.empty() ? "" : ",") + code.get<std::string>();
        return out;
    }
    std::string sentCategory() {
        auto expanded = fnd::json::parse(sent(kSearch, "expandedRequest"));
        return expanded && expanded->is_object() ? expanded->value("categoryId", "") : "";
    }
    // Asks the catalogue directly, so the expected total does not depend on what the screen
    // loaded.
    size_t inCategory(const std::string& id) {
        sandbox::GoodsQuery q;
        q.categoryId = id;
        return server->catalogue().search(q).size();
    }
    // A scripted page of n catalogue goods.
    fnd::Value page(size_t n) {
        fnd::Value items = fnd::Value::array();
        const auto& goods = server->catalogue().goods();
        // Takes the first n goods without a bounds check, so n must not exceed the size of the
        // catalogue.
        for (size_t i = 0; i < n; ++i)
            items.push_back(fnd::Value(server->catalogue().summaryJson(goods[i], server->baseUrl())));
        // "totalCount" stays "5" for any n. With `page(0)` the reply still announces five goods
        // but carries none, so the empty case rests on the items alone.
        return fnd::Value{{"status", "200"}, {"data", {{"pagePO", {{"items", items}, {"totalCount", "5"}}}}}};
    }
};

TEST_F(ProductListScreenTest, PagesTwoTilesARowUntilAPageBringsNothing) {
    openCategory("11");
    const size_t total = inCategory("11");
    // More than 40 goods guarantee a full second page of 20 and at least one further page after
    // it.
    ASSERT_GT(total, 40u);
    EXPECT_EQ(list->productList.size(), 20u);
    // Two tiles share a row, so 20 entries make 10 rows.
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 10);
    EXPECT_EQ(sent(kSearch, "searchType"), "20");
    EXPECT_EQ(sentCategory(), "11");
    EXPECT_EQ(sent(kSearch, "pageNo"), "1");
    // The first tile is drawn whole with its whole-yuan price; "筛选" offers the reply's choices.
    auto first = std::dynamic_pointer_cast<KXProductListSummary>(list->productList[0]);
    EXPECT_TRUE(seen(*first->productName));
    EXPECT_TRUE(seen("越买越省，同款价更低!"));
    EXPECT_TRUE(seen("上架时间"));
    ASSERT_TRUE(list->navigationItem()->rightBarButtonItem());
    EXPECT_TRUE(seen("筛选"));

    // Pages follow the scrolling; the footer spins while pages keep bringing goods.
    scrollToEnd();
    EXPECT_EQ(list->productList.size(), 40u);
    EXPECT_EQ(sent(kSearch, "pageNo"), "2");
    EXPECT_EQ(list->footer->loadText->text(), KXTableViewFooterView::kLoadingText);
    while (list->hasMore && list->productList.size() < total + 20) scrollToEnd();
    // The loop above also stops at `total + 20`, so a list that went on adding goods past the end
    // fails here instead of scrolling forever. With 45 goods the sizes would run 20, 40, 45.
    EXPECT_EQ(list->productList.size(), total);
    EXPECT_EQ(list->footer->loadText->text(), KXTableViewFooterView::kFinishedText);
    // However far it is scrolled, no further page is asked for.
    const size_t asked = requestCount(kSearch);
    scrollToEnd();
    scrollToEnd();
    EXPECT_EQ(requestCount(kSearch), asked);

    // A tile opens its product.
    list->tableView->setContentOffset({0, 0});
    driver().wait(0.5);
    ASSERT_TRUE(tapText(*first->productName));
    ASSERT_TRUE(driver().waitUntil([&] { return top<KXProductDetailViewController>() != nullptr; }));
    EXPECT_EQ(top<KXProductDetailViewController>()->goodsId, first->productId);
}

TEST_F(ProductListScreenTest, FiveEntriesMakeThreeRowsTheLastWithOnlyALeftTile) {
    // Registered before opening, because opening sends the request, and for one reply only.
    server->script(kSearch, sandbox::Scripted::withJson(page(5)), 1);
    openCategory("11");
    ASSERT_EQ(list->productList.size(), 5u);
    // Five entries at two a row round up to three rows; row index 2 holds the entry at index 4 and
    // nothing beside it.
    ASSERT_EQ(list->tableView->numberOfRowsInSection(0), 3);
    // Asks the list for the cell directly, so the check does not depend on the third row being on
    // screen.
    auto cell = std::dynamic_pointer_cast<KXMallProductListCell>(
        list->cellForRowAtIndexPath(*list->tableView, ui::IndexPath{0, 2}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->leftView()->isHidden());
    EXPECT_TRUE(cell->rightView()->isHidden());
    // No brands and no sub-categories: no "筛选".
    EXPECT_FALSE(list->navigationItem()->rightBarButtonItem());
}

TEST_F(ProductListScreenTest, SortingTogglesTheDirectionOfEachKey) {
    openCategory("11");
    ASSERT_TRUE(tapText("价格"));
    settle();
    // "11" is the price key and "10" below the sales key. A first tap on a key sends order "1",
    // which for price comes back ascending; a second tap sends "0".
    EXPECT_EQ(sent(kSearch, "orderBy"), "11");
    EXPECT_EQ(sent(kSearch, "order"), "1");
    EXPECT_EQ(sent(kSearch, "pageNo"), "1");
    auto up = prices();
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
    ASSERT_TRUE(tapText("价格"));
    settle();
    EXPECT_EQ(sent(kSearch, "order"), "0");
    auto down = prices();
    // Reading the prices backwards turns "descending" into "sorted". Equal neighbours pass in both
    // directions.
    EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
    // Still 20 after two sorts: each sorted first page replaces the goods instead of being added
    // to them.
    EXPECT_EQ(list->productList.size(), 20u);
    ASSERT_TRUE(tapText("销量"));
    settle();
    EXPECT_EQ(sent(kSearch, "orderBy"), "10");
    // The price key was last at "0", yet the new key starts at "1": the direction is not carried
    // from one key to another.
    EXPECT_EQ(sent(kSearch, "order"), "1");
    // The sort rides on every later page of the same search.
    scrollToEnd();
    EXPECT_EQ(sent(kSearch, "pageNo"), "2");
    EXPECT_EQ(sent(kSearch, "orderBy"), "10");
}

TEST_F(ProductListScreenTest, TheFilterPanelNarrowsAndItsResetSearchesTheOpeningCategoryAgain) {
    openCategory("11");
    ASSERT_TRUE(tapText("筛选"));
    driver().wait(0.5);
    ASSERT_TRUE(list->filterViewController && list->filterViewController->isShow);
    EXPECT_TRUE(seen("品牌"));
    EXPECT_TRUE(seen("分类"));
    EXPECT_TRUE(seen("重置"));
    EXPECT_TRUE(seen("确定"));

    // A brand: the list reloads at once, the panel stays out.
    const auto& brands = list->filterData->brandTitles;
    ASSERT_FALSE(brands.empty());
    const size_t before = requestCount(kSearch);
    ASSERT_TRUE(tapText(brands[0]));
    settle();
    // Exactly one more request: choosing a brand searches by itself, without "确定", and does not
    // search twice.
    EXPECT_EQ(requestCount(kSearch), before + 1);
    EXPECT_TRUE(list->filterViewController->isShow);
    auto brand = list->filterData->selectedBrand();
    ASSERT_TRUE(brand);
    EXPECT_EQ(sentBrands(), *brand->code);
    // The same brand again clears it.
    ASSERT_TRUE(tapText(brands[0]));
    settle();
    EXPECT_EQ(sentBrands(), "");

    // Only an upper bound, confirmed: "highPrice" without "lowPrice", the panel goes.
    auto cells = driver().findAll<KXProductFilterPriceCell>();
    ASSERT_FALSE(cells.empty());
    ASSERT_TRUE(driver().tap(*cells[0]->maxField));
    ASSERT_TRUE(driver().typeText("300"));
    ASSERT_TRUE(tapText("确定"));
    settle();
    EXPECT_FALSE(list->filterViewController->isShow);
    EXPECT_EQ(sent(kSearch, "highPrice"), "300");
    // Checks that the parameter is absent, which reading its value could not tell from one sent
    // empty.
    EXPECT_FALSE(sentHas(kSearch, "lowPrice"));
    // Without goods the price loop below would pass without checking anything. The bound is
    // inclusive, so a price of exactly 300 is allowed.
    ASSERT_FALSE(list->productList.empty());
    for (const auto& p : prices()) EXPECT_LE(p, *Money::parse("300"));

    // Reset with the panel out: the opening category again, no brand, no bounds, the panel stays.
    ASSERT_TRUE(tapText("筛选"));
    driver().wait(0.5);
    ASSERT_TRUE(tapText("重置"));
    settle();
    EXPECT_TRUE(list->filterViewController->isShow);
    EXPECT_EQ(sentCategory(), "11");
    EXPECT_EQ(sentBrands(), "");
    EXPECT_FALSE(sentHas(kSearch, "highPrice"));
    EXPECT_FALSE(sentHas(kSearch, "lowPrice"));
    EXPECT_EQ(list->productList.size(), 20u);
}

// The list object is sent again for every sort, page and filter: each send is signed anew, so a
// list left open longer than the server accepts a time stamp still loads.
TEST_F(ProductListScreenTest, AListLeftOpenSixteenMinutesStillSortsPagesAndFilters) {
    openCategory("11");
    ASSERT_EQ(list->productList.size(), 20u);
    // Moves the clock on by 960 seconds before each action. A time stamp kept from the opening
    // would be 16 minutes old at the sort, 32 at the next page and 48 at the filter.
    const auto later = [&] { clock->set(clock->now() + 16 * 60); };

    later();
    ASSERT_TRUE(tapText("价格"));
    settle();
    EXPECT_EQ(sent(kSearch, "orderBy"), "11");
    EXPECT_EQ(list->productList.size(), 20u);
    EXPECT_FALSE(seen("请求已过期，请检查手机时间后重试"));

    later();
    scrollToEnd();
    EXPECT_EQ(sent(kSearch, "pageNo"), "2");
    EXPECT_EQ(list->productList.size(), 40u);

    later();
    ASSERT_TRUE(tapText("筛选"));
    driver().wait(0.5);
    const auto& brands = list->filterData->brandTitles;
    ASSERT_FALSE(brands.empty());
    ASSERT_TRUE(tapText(brands[0]));
    settle();
    auto brand = list->filterData->selectedBrand();
    ASSERT_TRUE(brand);
    EXPECT_EQ(sentBrands(), *brand->code);
    EXPECT_FALSE(list->productList.empty());
    // An expired request could also be reported by a toast or an alert, so both must be absent at
    // the end.
    EXPECT_EQ(toastText(), "");
    EXPECT_FALSE(alertShown());
}

TEST_F(ProductListScreenTest, AFailedOrEmptyFirstPageShowsWhyAndTheNextTryWorks) {
    struct Case {
        const char* name;
        sandbox::Scripted script;
        std::optional<std::string> text;  // nullopt: handled centrally (-1, 918)
        bool touchable;
    };
    // Only the dropped connection offers a reload by touch. Status 300 shows the server's own
    // message, while status 0 shows the list's fixed empty text even though the reply brings a
    // message. An array instead of an object counts as empty, not as a server error.
    const Case cases[] = {
        {"dropped", sandbox::Scripted::drop(), "由于网络原因加载失败，请点击重新加载", true},
        {"http 500", sandbox::Scripted::http(500), "服务器请求异常", false},
        {"not json", sandbox::Scripted::raw("<html>"), "服务器请求异常", false},
        {"an array", sandbox::Scripted::withJson(fnd::Value::array({1})), "暂无数据，敬请期待", false},
        {"refused", sandbox::Scripted::reply("300", "分类不存在"), "分类不存在", false},
        {"status 0 with a message", sandbox::Scripted::reply("0", "暂无数据"), "暂无数据，敬请期待", false},
        {"empty", sandbox::Scripted::withJson(page(0)), "暂无数据，敬请期待", false},
        {"signed in elsewhere", sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"), std::nullopt, false},
        {"not a paid member", sandbox::Scripted::reply("918", "非正式会员"), std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each script answers one request, so the failure hits the opening and the retry reaches
        // the real catalogue, which gives the 20 goods expected below.
        server->clearScripts();
        server->script(kSearch, c.script, 1);
        openCategory("11");
        // Never left busy, whatever the answer.
        EXPECT_FALSE(list->isLoading);
        EXPECT_FALSE(hubShowing());
        EXPECT_TRUE(list->productList.empty());
        if (c.text) {
            ASSERT_TRUE(list->nullView);
            EXPECT_TRUE(list->tableView->isHidden());
            EXPECT_TRUE(seen(*c.text));
            EXPECT_EQ(list->nullView->needTouch(), c.touchable);
        }
        // The next try (a touch on the network failure, else a sort) loads the first page.
        if (c.touchable)
            ASSERT_TRUE(tapText(*c.text));
        else
            list->didSortWithType(1, true);
        settle();
        EXPECT_EQ(list->productList.size(), 20u);
        EXPECT_FALSE(list->tableView->isHidden());
        // The notice may be gone or merely hidden; either way it no longer covers the goods.
        EXPECT_TRUE(!list->nullView || list->nullView->isHidden());
        nav->popViewController(false);
        driver().wait(0.5);
    }
}

TEST_F(ProductListScreenTest, ALaterPageThatFailsEndsPagingAndKeepsTheGoods) {
    openCategory("11");
    // Scripted after opening, so the first page loads normally and the dropped reply falls on page
    // 2.
    server->script(kSearch, sandbox::Scripted::drop(), 1);
    scrollToEnd();
    EXPECT_EQ(list->productList.size(), 20u);
    EXPECT_FALSE(list->hasMore);
    EXPECT_FALSE(list->tableView->isHidden());
    EXPECT_EQ(list->footer->loadText->text(), KXTableViewFooterView::kFinishedText);
    EXPECT_FALSE(hubShowing());
}

TEST_F(ProductListScreenTest, ALaterPageAnsweredByTheAppIsAskedForAgain) {
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        openCategory("11");
        server->script(kSearch, sandbox::Scripted::reply(status, "x"), 1);
        scrollToEnd();
        EXPECT_EQ(sent(kSearch, "pageNo"), "2");
        // The page number must not move on when the reply brought no goods; otherwise the next
        // scroll would ask for page 3 and goods 21 to 40 would be missing.
        EXPECT_EQ(list->productList.size(), 20u);
        EXPECT_FALSE(list->isLoading);
        // Back to the top, so that the next drag reaches the end of the list anew and triggers the
        // request again.
        list->tableView->setContentOffset({0, 0});
        scrollToEnd();
        EXPECT_EQ(sent(kSearch, "pageNo"), "2") << "the page that never came, not the one after";
        EXPECT_EQ(list->productList.size(), 40u);
        // Clears any alert this status raised, so it does not stand over the list of the next
        // round.
        ui::AlertView::removeAll();
    }
}

TEST_F(ProductListScreenTest, ABoardListIsOneARowWithoutSortBarAndItsBannerCloses) {
    // A board is loaded through `getMoreGoodsReq` in place of the search request, and its entries
    // are `KXMallHomeItem`, shown one to a row.
    open([](KXMallProductListViewController& l) {
        l.getMoreGoodsReq = KXMallMoreGoodsRequest::create();
        l.showRecommendGoods = true;
        l.style = 1;
        l.setTitle("品牌助推计划");
    });
    EXPECT_FALSE(list->sortView);
    ASSERT_TRUE(list->sheng);
    // With no sort bar above it, the banner starts at the very top.
    EXPECT_EQ(list->sheng->frame().y(), 0);
    ASSERT_FALSE(list->productList.empty());
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), static_cast<int>(list->productList.size()));
    auto item = std::dynamic_pointer_cast<KXMallHomeItem>(list->productList[0]);
    ASSERT_TRUE(item);
    EXPECT_TRUE(seen(*item->name));

    // Closing the banner moves the list up by its height, for good.
    const double bannerHeight = list->sheng->frame().height();
    const double tableTop = list->tableView->frame().y();
    ASSERT_TRUE(tapId("productList.closeSheng"));
    driver().wait(1);
    EXPECT_FALSE(list->sheng);
    EXPECT_DOUBLE_EQ(list->tableView->frame().y(), tableTop - bannerHeight);
    EXPECT_FALSE(driver().findByText("越买越省，同款价更低!"));

    // A row opens its product.
    ASSERT_TRUE(tapText(*item->name));
    ASSERT_TRUE(driver().waitUntil([&] { return top<KXProductDetailViewController>() != nullptr; }));
    EXPECT_EQ(top<KXProductDetailViewController>()->goodsId, item->productId);
    nav->popViewController(false);
    driver().wait(0.5);
    // Coming back from the product shows the list again, and the closed banner must not be rebuilt
    // by that.
    EXPECT_FALSE(list->sheng);
}

TEST_F(ProductListScreenTest, TheBannerLeadsToTheExplanationAndTheFloatingCartToTheCart) {
    // Signed in before the list opens, since the count on the floating cart belongs to a member.
    auto user = signIn("200501");
    openCategory("11");
    ASSERT_TRUE(tapId("productList.banner"));
    ASSERT_TRUE(driver().waitUntil([&] { return top<KXTheMoreTheCheaperViewController>() != nullptr; }));
    nav->popViewController(false);
    driver().wait(0.5);

    // The cart floats over the list with the server's count of pieces.
    const auto pieces = server->mallState().cartPieces(*user->userId);
    // A cart with pieces in it keeps the next wait from being met by a count that was never
    // loaded.
    ASSERT_GT(pieces, 0);
    // The count comes from the server on its own, after the list has settled, so it is waited for.
    ASSERT_TRUE(until([&] { return KXShoppingCarView::sharedView()->quantity == pieces; }));
    driver().wait(0.5);
    EXPECT_TRUE(seen(std::to_string(pieces)));
    ASSERT_TRUE(tapId("shoppingCar.button"));
    ASSERT_TRUE(driver().waitUntil([&] { return top<KXMallCartViewController>() != nullptr; }));
    // Gone with the list it floated over.
    EXPECT_FALSE(KXShoppingCarView::sharedView()->superview());
}
