/*
 * Walks the flower shop from the first screen through a category's list to one flower and its
 * order form, against the sandbox server. Each fixture has an open() that creates its screen,
 * shows it and waits for loading to end, so the tests start from a settled page. They then tap by
 * text or test id, wait for the next screen to be on top and check what was handed over to it.
 * Failures are scripted for a single request, which lets a test go on to the sandbox's normal
 * answer within the same screen.
 */
#include <memory>
#include <string>

#include "FlowerTestEnv.h"
#include "flower/KXFlowerDetailViewController.h"
#include "flower/KXFlowerFillOrderViewController.h"
#include "flower/KXFlowerMainViewController.h"
#include "flower/KXFlowerSubListViewController.h"
#include "flower/KXFolwerShowPicDetailViewController.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebView.h"

// The shop's first screen: types in the bar's menu, sub-categories as tiles.
class FlowerMainTest : public FlowerTestEnv {
protected:
    std::shared_ptr<KXFlowerMainViewController> shop;
    void open() {
        shop = KXFlowerMainViewController::create();
        show(shop);
        ASSERT_TRUE(untilSettled([&] { return !shop->isLoading && loadingDone(); }));
    }
};

TEST_F(FlowerMainTest, TilesOfTheChosenTypeOpenTheirFlowers) {
    open();
    EXPECT_EQ(shop->title(), "鲜花全球购");
    EXPECT_EQ(sent(kCategoryPath, "categoryId"), "1");
    EXPECT_EQ(sent(kCategoryPath, "level"), "4");
    EXPECT_EQ(sent(kCategoryPath, "businessType"), "04");
    ASSERT_EQ(shop->tableView->numberOfRowsInSection(0), 5);
    EXPECT_TRUE(shows("爱情鲜花"));
    EXPECT_TRUE(shows("生日鲜花"));

    // Another type from the menu: its sub-categories replace the tiles.
    ASSERT_TRUE(tapId("flower.menuButton"));
    // Gives the menu a second to open before its state is read and an entry is tapped.
    driver().wait(1);
    ASSERT_TRUE(shop->menuView()->isShown());
    ASSERT_TRUE(tapText("按花材"));
    driver().wait(1);
    EXPECT_FALSE(shop->menuView()->isShown());
    // A closed menu must also have left its parent view, not merely count as not shown.
    EXPECT_FALSE(shop->menuView()->superview());
    EXPECT_EQ(shop->tableView->numberOfRowsInSection(0), 4);
    EXPECT_TRUE(shows("玫瑰"));

    ASSERT_TRUE(tapText("玫瑰"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlowerSubListViewController>() != nullptr; }));
    auto list = top<KXFlowerSubListViewController>();
    // The tile hands over both its category id and its name, which becomes the list's title.
    EXPECT_EQ(list->categoryID.value_or(""), "1201");
    EXPECT_EQ(list->title(), "玫瑰");
}

TEST_F(FlowerMainTest, AFailedTreeShowsWhyAndATouchAsksAgain) {
    // The connection is dropped for the first request only, so the retry below reaches the
    // sandbox's real tree.
    server->script(kCategoryPath, sandbox::Scripted::drop(), 1);
    open();
    ASSERT_TRUE(shop->nullView());
    EXPECT_FALSE(shop->nullView()->isHidden());
    EXPECT_EQ(shop->nullView()->descInfo(), "网络请求出现异常");
    EXPECT_TRUE(shop->tableView->isHidden());

    // Touching the empty state loads again; the tiles come back.
    ASSERT_TRUE(tapId("flower.empty"));
    ASSERT_TRUE(untilSettled([&] { return !shop->isLoading && loadingDone(); }));
    // Two requests in all: the dropped one and the one that the touch started.
    EXPECT_EQ(requestCount(kCategoryPath), 2u);
    EXPECT_TRUE(shop->nullView()->isHidden());
    EXPECT_EQ(shop->tableView->numberOfRowsInSection(0), 5);
}

TEST_F(FlowerMainTest, AnEmptyTreeIsAnEmptyTableAndALaterFailureKeepsTheTiles) {
    // A good status with no children is a success, so the table stays visible with 0 rows and no
    // error takes its place.
    server->script(kCategoryPath,
                   sandbox::Scripted::withJson(
                       {{"status", "200"}, {"data", {{"categoryId", "1"}, {"children", sandbox::Json::array()}}}}),
                   1);
    open();
    EXPECT_FALSE(shop->tableView->isHidden());
    EXPECT_EQ(shop->tableView->numberOfRowsInSection(0), 0);

    // The script is used up, so the same category now brings the sandbox's five rows.
    shop->getFlowerTypeListWithCategoryId("1");
    ASSERT_TRUE(untilSettled([&] { return !shop->isLoading && loadingDone(); }));
    EXPECT_EQ(shop->tableView->numberOfRowsInSection(0), 5);
    // This failure comes while tiles are on screen: they stay, unlike a failure on the first load,
    // which hides the table.
    server->script(kCategoryPath, sandbox::Scripted::reply("500", "服务器繁忙"), 1);
    shop->getFlowerTypeListWithCategoryId("1");
    ASSERT_TRUE(untilSettled([&] { return !shop->isLoading && loadingDone(); }));
    EXPECT_EQ(shop->tableView->numberOfRowsInSection(0), 5);
    EXPECT_FALSE(shop->tableView->isHidden());
}

// A category's flowers, ten a page.
class FlowerListTest : public FlowerTestEnv {
protected:
    std::shared_ptr<KXFlowerSubListViewController> list;
    void open(const char* category) {
        list = KXFlowerSubListViewController::create();
        // Set before the list is shown, because showing it starts the first load and that request
        // names the category.
        list->categoryID = category;
        list->categoryName = "爱情鲜花";
        show(list);
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading && loadingDone(); }));
    }
    // Used for the activity list. It hides the base class's function of the same name, so a test
    // in this fixture that wants the other one must write AppTestEnv:: before it.
    void scrollToEnd() {
        auto& table = *list->tableView;
        table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height())});
        list->scrollViewDidScroll(table);
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading && loadingDone(); }));
    }
};

TEST_F(FlowerListTest, PagesRunUntilAnEmptyPageAndRowsShowTheFlower) {
    open("1101");  // 29 love bouquets
    EXPECT_EQ(sent(kSearchPath, "businessType"), "04");
    // The category travels as a small JSON text inside one parameter, so the quotes and braces are
    // part of the expected value.
    EXPECT_EQ(sent(kSearchPath, "expandedRequest"), "{\"categoryId\":\"1101\"}");
    EXPECT_EQ(sent(kSearchPath, "pageSize"), "10");
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 10);
    EXPECT_EQ(driver().drawnTextFault("幸福花语·11枝"), "");
    EXPECT_EQ(driver().drawnTextFault("¥238.00"), "");
    EXPECT_EQ(driver().drawnTextFault("    赠送现金券:48"), "");

    // Dragged to its end: the short third page does not end paging, the empty fourth does, and
    // nothing follows it.
    EXPECT_EQ(AppTestEnv::scrollToEnd(
                  *list->tableView, kSearchPath, [&] { return !list->isLoading && loadingDone(); },
                  [&] { return !list->hasMore; }),
              3u);
    // The 29 flowers fill pages of 10, 10 and 9, and page 4 comes back empty. Page 1 was loaded on
    // opening, so the drag accounts for the other three requests.
    EXPECT_EQ(sent(kSearchPath, "pageNo"), "4");
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 29);
    EXPECT_EQ(list->footer->loadText->text(), "加载完成");
}

TEST_F(FlowerListTest, EmptyOrFailedFirstPageSaysSo) {
    struct Case {
        std::optional<sandbox::Scripted> script;
        const char* category;
        const char* text;
    };
    // Category 1301 has no flowers in the sandbox, which is an empty list and not a failure. A
    // reply that is not JSON is told with the same text as a server error.
    const Case cases[] = {
        {std::nullopt, "1301", "暂无鲜花分类信息"},
        {sandbox::Scripted::http(500), "1101", "鲜花列表获取失败，请稍后再试"},
        {sandbox::Scripted::raw("<html>busy</html>"), "1101", "鲜花列表获取失败，请稍后再试"},
    };
    for (const auto& c : cases) {
        server->clearScripts();
        if (c.script) server->script(kSearchPath, *c.script, 1);
        open(c.category);
        EXPECT_FALSE(list->nullView->isHidden()) << c.text;
        EXPECT_EQ(list->nullView->descInfo(), c.text);
        // Here the table exists and is hidden, whereas the order list has no table in its empty
        // state.
        EXPECT_TRUE(list->tableView->isHidden());
        EXPECT_FALSE(hubShowing());
    }
}

TEST_F(FlowerListTest, AnActivityListPagesItsOwnRequestAndKeepsTheTileTitle) {
    auto page = [](const char* id) {
        return sandbox::Json{{"productId", id},
                             {"productName", "七夕限定·99枝红玫瑰"},
                             {"price", "999.00"},
                             {"points", "20"},
                             {"expandedResponse", {{"flowerLanguage", "一生一世"}}}};
    };
    server->script("/index/getActivityProductList.action",
                   sandbox::Scripted::withJson(
                       {{"status", "200"}, {"data", {{"pagePO", {{"items", sandbox::Json::array({page("F1002")})}}}}}}),
                   1);
    list = KXFlowerSubListViewController::create();
    // With this request set, the list pages through the activity and no categoryID is needed.
    list->getActiveDataReq = KXActivityGoodsRequest::initReqWithParamStr(std::string("activityCode=QX520"));
    list->setTitle("七夕专场");
    show(list);
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && loadingDone(); }));
    // The title was set before loading and must outlast the reply.
    EXPECT_EQ(list->title(), "七夕专场");
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(shows("一生一世"));
    EXPECT_EQ(sent("/index/getActivityProductList.action", "activityCode"), "QX520");
    // One item is far from a full page, but only an empty page ends paging, so page 2 is still
    // asked for.
    scrollToEnd();
    EXPECT_EQ(sent("/index/getActivityProductList.action", "pageNo"), "2");

    ASSERT_TRUE(tapText("七夕限定·99枝红玫瑰"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlowerDetailViewController>() != nullptr; }));
    EXPECT_EQ(top<KXFlowerDetailViewController>()->produceID.value_or(""), "F1002");
}

// One flower: prices, coupons, language, quantity and its description.
class FlowerDetailTest : public FlowerTestEnv {
protected:
    std::shared_ptr<KXFlowerDetailViewController> detail;
    void open(const char* id) {
        detail = KXFlowerDetailViewController::create();
        detail->produceID = id;
        // The picture address points at the sandbox server.
        detail->headImgUrl = server->baseUrl() + "/flower/img/" + id + "_300X300.jpg";
        show(detail);
        ASSERT_TRUE(untilSettled([&] { return loadingDone(); }));
    }
};

TEST_F(FlowerDetailTest, ShowsTheFlowerAndHandsTheQuantityToTheForm) {
    open("F1001");
    EXPECT_EQ(sent(kDetailPath, "productId"), "F1001");
    EXPECT_EQ(sent(kDetailPath, "businessType"), "04");
    EXPECT_TRUE(shows("¥309.40"));  // the guide price
    EXPECT_TRUE(shows("¥238.00"));
    EXPECT_TRUE(shows("赠送48现金券"));
    EXPECT_TRUE(shows("图文详情"));

    // The quantity starts at 1 and a tap on minus leaves it there. Two taps on plus then give 3,
    // and one on minus gives the 2 that the form must receive.
    ASSERT_TRUE(tapId("flower.minus"));
    EXPECT_EQ(labelText("flower.quantity"), "1");
    ASSERT_TRUE(tapId("flower.plus"));
    ASSERT_TRUE(tapId("flower.plus"));
    EXPECT_EQ(labelText("flower.quantity"), "3");
    ASSERT_TRUE(tapId("flower.minus"));
    EXPECT_EQ(labelText("flower.quantity"), "2");

    ASSERT_TRUE(tapId("flower.buy"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlowerFillOrderViewController>() != nullptr; }));
    auto form = top<KXFlowerFillOrderViewController>();
    EXPECT_EQ(form->buyTotal, 2);
    // The form gets the same record object that the detail screen loaded, so the two cannot differ
    // in price.
    EXPECT_EQ(form->flowerDetailInfo, detail->flowerDetailInfo);
    // The summary: the unit price times two, exactly.
    EXPECT_TRUE(shows("数量:2"));
    EXPECT_TRUE(shows("476.00"));
    // The coupons are multiplied as well: 48 for each bunch, times 2.
    EXPECT_TRUE(shows("96"));
}

TEST_F(FlowerDetailTest, TheDescriptionPageShowsTheDecodedHtml) {
    open("F1001");
    ASSERT_TRUE(tapText("图文详情"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFolwerShowPicDetailViewController>() != nullptr; }));
    auto page = top<KXFolwerShowPicDetailViewController>();
    EXPECT_EQ(page->title(), "幸福花语·11枝");
    EXPECT_NE(page->htmlString.find("<h3>幸福花语·11枝</h3>"), std::string::npos);
    EXPECT_NE(page->htmlString.find("搭配尤加利叶与满天星"), std::string::npos);
    // URL encoding writes a space as '+', so one left in the page would mean that the text was not
    // fully decoded.
    EXPECT_EQ(page->htmlString.find('+'), std::string::npos);
    EXPECT_NE(page->htmlString.find("17:00前下单可当日配送"), std::string::npos);
}

TEST_F(FlowerDetailTest, AFailedOrMissingFlowerShowsWhyWithoutABuyButton) {
    struct Case {
        std::optional<sandbox::Scripted> script;
        const char* id;
        const char* text;
    };
    const Case cases[] = {
        {std::nullopt, "F9999", "获取鲜花详情失败，请稍后再试"},  // the sandbox refuses an unknown flower
        {sandbox::Scripted::withJson({{"status", "200"}, {"data", sandbox::Json::array()}}), "F1001",
         "暂无该鲜花详细信息"},
        {sandbox::Scripted::drop(), "F1001", "获取鲜花详情失败，请稍后再试"},
    };
    for (const auto& c : cases) {
        server->clearScripts();
        if (c.script) server->script(kDetailPath, *c.script, 1);
        open(c.id);
        EXPECT_FALSE(detail->nullView->isHidden()) << c.text;
        EXPECT_EQ(detail->nullView->descInfo(), c.text);
        // The button is not created without a flower, so there is nothing to tap that could lead
        // to the form.
        EXPECT_FALSE(detail->buyButton);
        EXPECT_FALSE(hubShowing());
    }
}
