/*
 * Opens the favourites screen against the sandbox server and checks how it lists, pages, removes
 * and opens favourites, and what it shows when a reply is empty, broken or missing. Each test
 * signs in, scripts the replies it needs and calls open(), which replaces the controller and waits
 * for its first load. The table has one section per favourite, so the section number is also the
 * index in favoritesList, and removals, taps and counts are checked against both. Paging is the
 * delicate part: a page that never came must be asked for again, and a removal must not shift a
 * favourite past the next page.
 */
#include "member/MemberPagesTestEnv.h"

#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "mall/product/KXMallProductListViewController.h"
#include "mall/product/KXProductDetailViewController.h"
#include "member/KXFavoritesCell.h"
#include "member/KXMallFavoritesViewController.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kListPath = "/collect/queryUserCollect.action";
constexpr const char* kRemovePath = "/collect/deleteUserCollect.action";
}  // namespace

class FavouritesTest : public MemberPagesTestEnv {
protected:
    std::shared_ptr<KXMallFavoritesViewController> list;
    // Each call builds a new controller that starts from page 1, so tests call it again to see
    // what the server now holds.
    void open() {
        list = KXMallFavoritesViewController::create();
        show(list);
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading; }));
    }
    // A favourite is row 0 of its own section. The result is null when the table has no such cell
    // there, so tests check it or rely on the row being on screen.
    std::shared_ptr<KXFavoritesCell> cellOf(int section) {
        return std::dynamic_pointer_cast<KXFavoritesCell>(
            list->tableView->cellForRowAtIndexPath(ui::IndexPath::make(0, section)));
    }
};

TEST_F(FavouritesTest, PriceIsTheExactPriceInThePartsWholeYuanFormat) {
    struct Case {
        const char* price;
        int64_t points;
        const char* text;
    };
    // Whole yuan are rounded, not cut: 59.9 becomes 60 and 1999.49 stays 1999. An amount under
    // half a yuan shows as 0, and points of 0 are still written out.
    const Case cases[] = {
        {"59.9", 120, "会员价：¥60+120现金券"},      {"59.90", 0, "会员价：¥60+0现金券"},
        {"2.50", 5, "会员价：¥2+5现金券"},  // an exact half goes to the even yuan, as the format rounds it
        {"1999.49", 300, "会员价：¥1999+300现金券"}, {"0.29", 1, "会员价：¥0+1现金券"},
    };
    for (const Case& c : cases) {
        // The item is built by the same kind of dictionary a reply gives, with the price as a
        // quoted string, so its digits reach the format as written.
        auto item = KXMallFavouriteItem::fromDictionary(*fnd::json::parseNumbersAsText(
            std::string(R"({"price":")") + c.price + R"(","points":")" + std::to_string(c.points) + R"("})"));
        EXPECT_EQ(KXFavoritesCell::priceText(*item), c.text) << c.price;
    }
}

TEST_F(FavouritesTest, ListsPagesOfTenUntilAnEmptyPageFinishesTheFooter) {
    signIn("100861");
    open();
    EXPECT_EQ(list->title(), "我的收藏");
    EXPECT_EQ(list->tableView->numberOfSections(), 10);
    auto first = list->favoritesList[0];
    EXPECT_EQ(driver().drawnTextFault(KXFavoritesCell::priceText(*first)), "");
    EXPECT_EQ(driver().drawnTextFault(*first->storeName), "");
    EXPECT_EQ(sent(kListPath, "pageNo"), "1");
    EXPECT_EQ(sent(kListPath, "userId"), "100861");

    // The 23 favourites come as 10, 10 and 3. The short third page does not end the list; the
    // empty page 4 does, which makes three requests after the first.
    size_t asked = scrollToEnd(
        *list->tableView, kListPath, [&] { return !list->isLoading; }, [&] { return !list->hasMore; });
    EXPECT_EQ(asked, 3u);
    EXPECT_EQ(sent(kListPath, "pageNo"), "4");
    EXPECT_EQ(list->favoritesList.size(), 23u);
    EXPECT_FALSE(list->hasMore);
    EXPECT_TRUE(list->footer->loadFinish);
    EXPECT_EQ(list->footer->loadText->text(), "加载完成");
    EXPECT_FALSE(hubShowing());
}

TEST_F(FavouritesTest, RemovingTakesTheSectionOutAndAFailureChangesNothing) {
    signIn("100861");
    open();
    // Both items are held before the removal, because afterwards index 0 must be the very object
    // that was at index 1: the list is shortened in place and not loaded anew.
    auto first = list->favoritesList[0];
    auto second = list->favoritesList[1];
    auto cell = cellOf(0);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(driver().tap(*cell->deleteBtn));
    // The section goes only after the server has agreed, so the test waits for 10 to become 9
    // rather than checking right after the tap.
    ASSERT_TRUE(untilSettled([&] { return list->favoritesList.size() == 9; }));
    EXPECT_EQ(sent(kRemovePath, "productId"), *first->productId);
    EXPECT_EQ(sent(kRemovePath, "userId"), "100861");
    EXPECT_EQ(list->favoritesList[0], second);
    EXPECT_EQ(list->tableView->numberOfSections(), 9);
    EXPECT_FALSE(hubShowing());

    // Status 0 counts as a failure here, although the same status passes as an empty page when the
    // list is loaded. A removal is believed only when it is confirmed.
    for (auto script : {sandbox::Scripted::reply("500", "系统繁忙"), sandbox::Scripted::drop(),
                        sandbox::Scripted::reply("0", "已受理")}) {
        server->script(kRemovePath, script, 1);
        list->didDeleteFavoriteWithGoods(second);
        ASSERT_TRUE(untilSettled([&] { return toastText() == "删除收藏失败"; }));
        EXPECT_EQ(list->favoritesList.size(), 9u);
        EXPECT_FALSE(hubShowing());
        // Takes the toast down, since the next round waits for the same text and would otherwise
        // be satisfied by this one.
        ui::Hud::hideAll();
    }
}

TEST_F(FavouritesTest, RemovingTheOnlyFavouriteLeavesAnEmptyTable) {
    signIn("100861");
    // The only item has a store name but no storeId, which the tap on the store line below relies
    // on.
    server->script(kListPath,
                   sandbox::Scripted::withJson({{"status", "200"},
                                                {"data",
                                                 {{"items",
                                                   {{{"productId", "100001"},
                                                     {"productName", "北欧实木餐椅"},
                                                     {"price", "59.90"},
                                                     {"points", "120"},
                                                     {"expandedResponse", {{"storeName", "木作家居"}}}}}}}}}),
                   1);
    open();
    ASSERT_EQ(list->favoritesList.size(), 1u);
    // An item without a store id opens nothing from its store line.
    auto cell = cellOf(0);
    ASSERT_TRUE(driver().tap(*cell->storeBtn));
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a
    // wrongly opened page time to appear.
    driver().wait(1);
    EXPECT_EQ(top<KXMallFavoritesViewController>(), list);
    // The removal is scripted as well, so the outcome does not hang on whether the sandbox's own
    // list for this member holds the product.
    server->script(kRemovePath, sandbox::Scripted::withJson({{"status", "200"}, {"data", {{"result", true}}}}), 1);
    ASSERT_TRUE(driver().tap(*cell->deleteBtn));
    ASSERT_TRUE(untilSettled([&] { return list->favoritesList.empty(); }));
    EXPECT_EQ(list->tableView->numberOfSections(), 0);
    EXPECT_FALSE(list->tableView->isHidden());
    // Removing the last favourite leaves a visible table without sections. The hint for an empty
    // list belongs to a load and must not appear here; nullView() is asked only once hasNullView()
    // has said there is one.
    EXPECT_FALSE(list->hasNullView() && !list->nullView()->isHidden());
}

TEST_F(FavouritesTest, ARowOpensTheProductAndTheStoreLineTheStoresProducts) {
    signIn("100861");
    open();
    auto item = list->favoritesList[0];
    ASSERT_TRUE(tapText(*item->productName));
    ASSERT_TRUE(driver().waitUntil([&] { return top<KXProductDetailViewController>() != nullptr; }));
    EXPECT_EQ(top<KXProductDetailViewController>()->goodsId, item->productId);
    // Goes back to the list first, because the store line can be tapped only while the list is on
    // top.
    nav->popViewController(false);
    driver().wait(1);
    ASSERT_TRUE(driver().tap(*cellOf(0)->storeBtn));
    ASSERT_TRUE(driver().waitUntil([&] { return top<KXMallProductListViewController>() != nullptr; }));
    auto products = top<KXMallProductListViewController>();
    EXPECT_EQ(products->title(), item->storeName);
    // The store's id travels in the request the product list will send, and the store's name
    // becomes its title.
    EXPECT_EQ(products->getSearchDataReq->storeId, item->storeId);
    EXPECT_EQ(products->getSearchDataReq->searchType, "10");
}

TEST_F(FavouritesTest, EmptyAndFailedFirstPages) {
    struct Case {
        const char* member;
        std::optional<sandbox::Scripted> script;
        const char* text;
        bool touchable;
        bool late = false;  // the reply comes after the transport gave up
    };
    // Only the lost connection, whether dropped or answered too late, can be touched to reload. A
    // status with a description shows that description, while status 0 and a body that is a bare
    // list both count as no favourites.
    const Case cases[] = {
        {"100862", std::nullopt, "暂无收藏商品，去逛逛吧～", false},
        {"100861", sandbox::Scripted::drop(), "由于网络原因加载失败，请点击重新加载", true, true},
        {"100861", sandbox::Scripted::drop(), "由于网络原因加载失败，请点击重新加载", true},
        {"100861", sandbox::Scripted::http(500), "服务器请求异常", false},
        {"100861", sandbox::Scripted::raw("<html>"), "服务器请求异常", false},
        {"100861", sandbox::Scripted::reply("500", "收藏服务维护中"), "收藏服务维护中", false},
        {"100861", sandbox::Scripted::withJson(nlohmann::ordered_json::array({1})), "暂无收藏商品，去逛逛吧～", false},
        {"100861", sandbox::Scripted::reply("0", "暂无数据"), "暂无收藏商品，去逛逛吧～", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        server->clearScripts();
        signIn(c.member);
        // A late case ignores its own script and uses the one that timedOut() makes for the path;
        // endTimeOuts() after the load closes that state.
        if (c.script) server->script(kListPath, c.late ? timedOut(kListPath) : *c.script);
        open();
        endTimeOuts();
        EXPECT_FALSE(list->isLoading);
        EXPECT_FALSE(hubShowing());
        ASSERT_TRUE(list->hasNullView());
        EXPECT_FALSE(list->nullView()->isHidden());
        EXPECT_EQ(list->nullView()->descInfo(), c.text);
        EXPECT_EQ(list->nullView()->needTouch(), c.touchable);
        // A failed or empty first page leaves the number at 1, so a reload starts from the
        // beginning.
        EXPECT_EQ(list->pageNumber, 1);
        EXPECT_EQ(driver().drawnTextFault(c.text), "");
    }
    // A -1 or a 918 on the first page leaves no busy state behind.
    for (const auto& [status, asked] : {std::pair{"-1", "loginOther:YES"}, std::pair{"918", "showUpGrade"}}) {
        // A status of -1 is handed on as a sign-in elsewhere and 918 as an upgrade request.
        server->clearScripts();
        server->script(kListPath, sandbox::Scripted::reply(status, "您的账号已在其他设备登录"), 1);
        seam->calls.clear();
        open();
        EXPECT_FALSE(list->isLoading);
        // The whole list is compared, so the order counts too: first the central prompt, then the
        // dismissal, and nothing else.
        EXPECT_EQ(seam->calls, (std::vector<std::string>{asked, "dismiss"}));
        KXLoadHubView::reset();
    }
    // A touch on the network failure loads page 1 again.
    server->script(kListPath, sandbox::Scripted::drop(), 1);
    open();
    ASSERT_TRUE(driver().tap(*list->nullView()));
    // A load that has not begun also looks finished, so the wait asks for rows as well. The drop
    // was scripted for one request, which lets the second one through to the real list.
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && !list->favoritesList.empty(); }));
    EXPECT_EQ(sent(kListPath, "pageNo"), "1");
    EXPECT_TRUE(list->nullView()->isHidden());
}

TEST_F(FavouritesTest, AFavouriteTheAppCannotReadIsLeftOutAndTheRowsAfterItWork) {
    signIn("100861");
    // Builds a complete favourite, so the middle element below differs from its neighbours only by
    // what makes it unreadable.
    auto good = [](const char* id, const char* name) {
        return nlohmann::ordered_json{{"productId", id},
                                      {"productName", name},
                                      {"price", "59.90"},
                                      {"points", "120"},
                                      {"expandedResponse", {{"storeId", "8001"}, {"storeName", "木作家居"}}}};
    };
    // The middle element carries its name as a list, which no favourite can take.
    nlohmann::ordered_json items = {good("100001", "北欧实木餐椅"),
                                    {{"productId", "100002"}, {"productName", {"坏"}}, {"price", "10"}},
                                    good("100003", "胡桃木茶几")};
    server->script(kListPath, sandbox::Scripted::withJson({{"status", "200"}, {"data", {{"items", items}}}}), 1);
    open();
    ASSERT_EQ(list->favoritesList.size(), 2u);
    EXPECT_EQ(list->tableView->numberOfSections(), 2);
    EXPECT_EQ(driver().drawnTextFault("北欧实木餐椅"), "");
    EXPECT_EQ(driver().drawnTextFault("胡桃木茶几"), "");

    // Every row opens its own product.
    const char* ids[] = {"100001", "100003"};
    // The sections follow the favourites that were kept, not the positions in the reply: section 1
    // must open 100003, the third element. An index taken from the reply would point one too low.
    for (int section = 0; section < 2; ++section) {
        auto cell = cellOf(section);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(driver().tap(*cell));
        ASSERT_TRUE(driver().waitUntil([&] { return top<KXProductDetailViewController>() != nullptr; }));
        EXPECT_EQ(top<KXProductDetailViewController>()->goodsId, ids[section]);
        nav->popViewController(false);
        // The next round needs this list on top again, so the return is awaited before another
        // cell is fetched.
        ASSERT_TRUE(untilSettled([&] { return top<KXMallFavoritesViewController>() == list; }));
    }

    // The favourite listed after the unreadable one is removed.
    server->script(kRemovePath, sandbox::Scripted::withJson({{"status", "200"}, {"data", {{"result", true}}}}), 1);
    ASSERT_TRUE(driver().tap(*cellOf(1)->deleteBtn));
    ASSERT_TRUE(untilSettled([&] { return list->favoritesList.size() == 1; }));
    EXPECT_EQ(sent(kRemovePath, "productId"), "100003");
    EXPECT_EQ(list->favoritesList[0]->productId, "100001");
    EXPECT_EQ(list->tableView->numberOfSections(), 1);
    EXPECT_FALSE(hubShowing());
}

TEST_F(FavouritesTest, ALaterPageTheAppAnsweredItselfIsAskedForAgain) {
    // Lists the page numbers in the order they were asked for. Earlier rounds of the loop stay in
    // the record, which is why the checks index from the count taken before the scripted reply.
    auto pagesAsked = [&] {
        std::vector<std::string> pages;
        for (const auto& r : server->requestsTo(kListPath)) pages.push_back(r.field("pageNo"));
        return pages;
    };
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        server->clearScripts();
        signIn("100861");
        open();
        ASSERT_EQ(list->favoritesList.size(), 10u);
        size_t before = requestCount(kListPath);
        server->script(kListPath, sandbox::Scripted::reply(status, "请稍后再试"), 1);
        // As the table's end coming into view does.
        list->reloadMoreData();
        // The count must have grown as well, since isLoading alone is also false before the
        // request goes out.
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading && requestCount(kListPath) > before; }));
        EXPECT_EQ(sent(kListPath, "pageNo"), "2");
        EXPECT_TRUE(centralDismissed());
        // The page never came: its number is given back and the footer stops, ready for the next reach.
        EXPECT_EQ(list->pageNumber, 1);
        EXPECT_TRUE(list->hasMore);
        EXPECT_FALSE(list->footer->loadView->isAnimating());
        EXPECT_EQ(list->footer->loadText->text(), "加载完成");
        EXPECT_EQ(list->favoritesList.size(), 10u);
        // The screen does not retry by itself; the repeat has to come from the member.
        EXPECT_EQ(requestCount(kListPath), before + 1);

        // The member's next drag to the end asks for that page again, not the one after it.
        for (int i = 0; i < 10 && list->favoritesList.size() < 20; ++i) {
            driver().scroll(*list->tableView, 0, 400);
            EXPECT_TRUE(untilSettled([&] { return !list->isLoading; }));
        }
        ASSERT_GE(list->favoritesList.size(), 20u);
        auto pages = pagesAsked();
        // At least two more requests, not exactly two, because the last drag may already have
        // reached for page 3. Only the first two are checked: the failed page 2 and its repeat.
        ASSERT_GE(pages.size(), before + 2);
        EXPECT_EQ(pages[before], "2");
        EXPECT_EQ(pages[before + 1], "2");
    }
}

// A name takes the two lines the row has, whole, in our font; a longer one ends in "…", meant so,
// and the price below stays whole.
TEST_F(FavouritesTest, ANameOfTwoLinesIsWholeAndALongerOneEndsInAnEllipsis) {
    signIn("100861");
    const std::string twoLines = "星耀 Watch 4 智能手表 血氧心率监测 旗舰版";
    const std::string longer = "星耀 Watch 4 智能手表 血氧心率监测 旗舰版 钛金属表壳 蓝宝石镜面 双频GPS 百种运动模式";
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    // The short name goes in first, so section 0 is the whole one and section 1 the cut one.
    for (const auto& name : {twoLines, longer})
        items.push_back({{"productId", name == twoLines ? "100040" : "100036"},
                         {"productName", name},
                         {"price", "969.00"},
                         {"points", "29"},
                         {"expandedResponse", {{"storeId", "2002"}, {"storeName", "星耀官方旗舰店"}}}});
    server->script(kListPath, sandbox::Scripted::withJson({{"status", "200"}, {"data", {{"items", items}}}}), 1);
    open();
    ASSERT_EQ(list->favoritesList.size(), 2u);
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_EQ(driver().drawnTextFault(twoLines), "");
    EXPECT_FALSE(cellOf(0)->textLabel()->isTextCut());
    // The cut name must raise no drawing fault either: the ellipsis counts as intended, and
    // isTextCut() alone tells the two rows apart.
    EXPECT_EQ(driver().drawnTextFault(longer), "");
    EXPECT_TRUE(cellOf(1)->textLabel()->isTextCut());
    EXPECT_EQ(driver().drawnTextFault("会员价：¥969+29现金券"), "");
    shotWhole("small-favourites-names");
}

TEST_F(FavouritesTest, RemovingOneBeforeTheNextPageSkipsNoFavourite) {
    signIn("100861");
    open();
    ASSERT_EQ(list->favoritesList.size(), 10u);
    auto first = list->favoritesList[0];
    // Removing one of the first ten moves the eleventh favourite up to tenth place on the server.
    // Asking simply for page 2 would then begin at the former twelfth and skip one.
    ASSERT_TRUE(driver().tap(*cellOf(0)->deleteBtn));
    ASSERT_TRUE(untilSettled([&] { return list->favoritesList.size() == 9 && loadingDone(); }));
    scrollToEnd(
        *list->tableView, kListPath, [&] { return !list->isLoading; }, [&] { return !list->hasMore; });
    // 23 favourites less the one removed, each once.
    EXPECT_EQ(list->favoritesList.size(), 22u);
    // Kept in display order and compared with a fresh reading below, which catches a favourite
    // that is missing, doubled or out of place, where the count alone could miss a swap.
    std::vector<std::string> seenIds;
    for (const auto& item : list->favoritesList) seenIds.push_back(item->productId.value_or(""));

    // The list opened again reads the same favourites in the same order.
    open();
    scrollToEnd(
        *list->tableView, kListPath, [&] { return !list->isLoading; }, [&] { return !list->hasMore; });
    std::vector<std::string> fresh;
    for (const auto& item : list->favoritesList) fresh.push_back(item->productId.value_or(""));
    EXPECT_EQ(seenIds, fresh);
    // The removal has to hold on the server too, so the first favourite must not come back in the
    // new list.
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), first->productId.value_or("")), 0);
}
