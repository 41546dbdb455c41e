#include <algorithm>

#include "HttpKit/Mall/KXMallCategoryInfo.h"
#include "kit/loading/KXNullView.h"
#include "mall/category/KXCategorySubCell.h"
#include "mall/category/KXCategorySubContentView.h"
#include "mall/category/KXCategoryViewController.h"
#include "mall/product/KXMallProductListViewController.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/Scripted.h"
#include "support/AppTestEnv.h"

// The category page against the sandbox's category tree.
class CategoryPageTest : public AppTestEnv {
protected:
    static constexpr const char* kCategory = "/category/queryCategory.action";
    std::shared_ptr<KXCategoryViewController> screen;

    bool centrallyDismissed() {
        return std::find(seam->calls.begin(), seam->calls.end(), "dismiss") != seam->calls.end();
    }
    void settle() {
        untilSettled([&] { return !screen->isLoading && (loadingDone() || centrallyDismissed()); });
    }
    void open() {
        show(ui::ViewController::create());
        screen = KXCategoryViewController::create();
        nav->pushViewController(screen, false);
        driver().wait(0.5);
        settle();
    }
    // Drawn whole and not covered.
    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v) && driver().checkDrawnText(*v).empty();
    }
    size_t visits(const std::string& type) {
        size_t n = 0;
        for (const auto& r : server->requests())
            if (r.path.ends_with("/xclk/vo") &&
                r.field("data").find("\"obj_type\":\"" + type + "\"") != std::string::npos)
                ++n;
        return n;
    }
    // Shows the page again, as coming back from a pushed screen does.
    void reappear() {
        screen->viewWillAppear(false);
        screen->viewDidAppear(false);
        settle();
    }
};

// A grid view's tap selects the tile drawn under the finger.
struct Picked : KXCategorySubContentViewDelegate {
    std::vector<int64_t> got;
    void contentViewDidSelectAtIndex(int64_t index) override { got.push_back(index); }
};

TEST_F(CategoryPageTest, TheGridIsTappedWhereItIsDrawn) {
    auto grid = KXCategorySubContentView::create({0, 100, 320, 200});
    std::vector<std::shared_ptr<KXMallCategoryInfo>> seven;
    for (int i = 0; i < 7; ++i) seven.push_back(KXMallCategoryInfo::create());
    grid->setItems(seven);
    // Three a row, 100 wide, from x 10, 109 and 208; rows every 39 points; seven end at 118.
    EXPECT_DOUBLE_EQ(KXCategorySubContentView::tileRect(1, 320).x(), 109);
    EXPECT_DOUBLE_EQ(KXCategorySubContentView::tileRect(5, 320).x(), 208);
    EXPECT_DOUBLE_EQ(KXCategorySubContentView::tileRect(6, 320).y(), 78);
    EXPECT_DOUBLE_EQ(KXCategorySubContentView::gridHeight(7), 118);
    struct Tap {
        gfx::Point at;
        int64_t expected;
    };
    for (const Tap& t : std::initializer_list<Tap>{{{150, 50}, 4},
                                                   {{305, 10}, 2},  // the third tile reaches x 308
                                                   {{60, 100}, 6},
                                                   {{5, 10}, -1},     // the left margin
                                                   {{150, 100}, -1},  // no eighth item
                                                   {{60, 150}, -1}}) {
        SCOPED_TRACE(t.at.x);
        EXPECT_EQ(grid->indexAtPoint(t.at), t.expected);
    }
    // Taps through the view: the delegate gets the drawn tile; without one, nothing happens.
    show(ui::ViewController::create());
    nav->topViewController()->view()->addSubview(grid);
    auto picked = std::make_shared<Picked>();
    auto origin = grid->convertPointTo({305, 10}, nullptr);
    driver().tapAt(origin);  // no delegate yet: ignored
    driver().runLoop();
    grid->setDelegate(picked);
    driver().tapAt(origin);
    driver().runLoop();
    EXPECT_EQ(picked->got, std::vector<int64_t>{2});
}

// The tiles' names are painted by the grid itself; the drawn-text check reads them as labels.
TEST_F(CategoryPageTest, ANamePastItsTileIsReadAsCut) {
    auto grid = KXCategorySubContentView::create({0, 100, 320, 80});
    std::vector<std::shared_ptr<KXMallCategoryInfo>> items;
    for (const char* name : {"女装", "进口母婴用品与儿童益智玩具专区"}) {
        auto item = KXMallCategoryInfo::create();
        item->cate_name = name;
        items.push_back(item);
    }
    grid->setItems(items);
    show(ui::ViewController::create());
    nav->topViewController()->view()->addSubview(grid);
    std::string all;
    for (const auto& f : driver().checkScreenText()) all += f + "\n";
    EXPECT_NE(all.find("\"进口母婴用品与儿童益智玩具专区\": cut short"), std::string::npos) << all;
    EXPECT_EQ(all.find("\"女装\""), std::string::npos) << all;
}

TEST_F(CategoryPageTest, OpensWithTheTreeAndAGridItemOpensItsProducts) {
    open();
    EXPECT_EQ(requestCount(kCategory), 1u);  // the refresh rule's load; did-appear found it in flight
    EXPECT_EQ(sent(kCategory, "level"), "4");
    EXPECT_FALSE(sentHas(kCategory, "categoryId"));
    EXPECT_GT(defaults().number(KXCategoryViewController::kUpdateTimeKey), 0);
    ASSERT_TRUE(screen->categoryArray);
    EXPECT_EQ(screen->categoryArray->size(), 10u);
    EXPECT_TRUE(seen("数码"));
    EXPECT_TRUE(seen("手机通讯"));  // the first top category is chosen: its bands show
    EXPECT_EQ(screen->selectedCategory()->cate_name, "数码");

    // Another top category.
    ASSERT_TRUE(tapText("食品"));
    driver().wait(0.5);
    EXPECT_EQ(screen->selectedCategory()->cate_name, "食品");
    EXPECT_TRUE(seen("休闲零食"));
    EXPECT_EQ(requestCount(kCategory), 1u);  // its children came with the tree

    // A second-level band of seven children is three rows high; a grid item opens its products.
    auto chosen = screen->selectedCategory();
    auto& band = chosen->subcategories[0];
    const auto k = static_cast<int64_t>(band->subcategories.size());
    EXPECT_DOUBLE_EQ(screen->heightForRowAtIndexPath(*screen->subTable, {1, 0}),
                     static_cast<double>((k + 2) / 3) * 40 + 5);
    auto cell = std::dynamic_pointer_cast<KXCategorySubCell>(screen->subTable->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(cell);
    auto target = cell->contentCateView->convertPointTo(
        KXCategorySubContentView::tileRect(1, cell->contentCateView->bounds().width()).center(), nullptr);
    driver().tapAt(target);
    untilSettled([&] { return top<KXMallProductListViewController>() != nullptr; });
    auto list = top<KXMallProductListViewController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), *band->subcategories[1]->cate_name);
    ASSERT_TRUE(list->getSearchDataReq);
    EXPECT_EQ(list->getSearchDataReq->searchType, "20");
    EXPECT_EQ(list->getSearchDataReq->categoryId, band->subcategories[1]->cate_id);
    EXPECT_EQ(list->curSearchCategoryId, band->subcategories[1]->cate_id);
    EXPECT_TRUE(runUntil([&] { return visits("3") == 1; }));
}

TEST_F(CategoryPageTest, TopCategoriesWithoutChildrenAreAskedWhenChosen) {
    server->script(kCategory,
                   sandbox::Scripted::withJson({{"status", "200"},
                                                {"data",
                                                 {{"categoryId", "0"},
                                                  {"children",
                                                   {{{"categoryId", "12"}, {"categoryName", "家电"}},
                                                    {{"categoryId", "13"}, {"categoryName", "食品"}}}}}}}),
                   1);
    open();
    // The automatic choice of the first row asks for its children.
    EXPECT_TRUE(runUntil([&] { return requestCount(kCategory) == 2; }));
    settle();
    EXPECT_EQ(sent(kCategory, "level"), "2");
    EXPECT_EQ(sent(kCategory, "categoryId"), "12");
    EXPECT_FALSE(screen->selectedCategory()->subcategories.empty());
    EXPECT_TRUE(seen("厨房电器"));
    // A failed sub-list is silent and asked again on the next choice.
    server->script(kCategory, sandbox::Scripted::http(500), 1);
    ASSERT_TRUE(tapText("食品"));
    settle();
    EXPECT_TRUE(screen->selectedCategory()->subcategories.empty());
    EXPECT_FALSE(alertShown());
    ASSERT_TRUE(tapText("家电"));
    ASSERT_TRUE(tapText("食品"));
    settle();
    EXPECT_FALSE(screen->selectedCategory()->subcategories.empty());
}

TEST_F(CategoryPageTest, ReloadsOnceADayAndAFailedReloadIsNotTheDaysRefresh) {
    open();
    const double first = defaults().number(KXCategoryViewController::kUpdateTimeKey);
    reappear();
    EXPECT_EQ(requestCount(kCategory), 1u);  // within the day the list stays
    EXPECT_EQ(screen->selectedCategory()->cate_name, "数码");

    fnd::RunLoop::main().advance(86401);
    server->script(kCategory, sandbox::Scripted::drop(), 1);
    reappear();
    EXPECT_EQ(requestCount(kCategory), 2u);
    EXPECT_TRUE(seen(KXCategoryViewController::kNetworkText));
    EXPECT_FALSE(defaults().has(KXCategoryViewController::kUpdateTimeKey));
    // The next showing the same day tries again, and that one counts.
    reappear();
    EXPECT_EQ(requestCount(kCategory), 3u);
    EXPECT_TRUE(seen("数码"));
    EXPECT_GT(defaults().number(KXCategoryViewController::kUpdateTimeKey), first);
}

TEST_F(CategoryPageTest, FailuresShowTheirTextDropTheBusyStateAndRetryWorks) {
    struct Case {
        const char* name;
        sandbox::Scripted failure;
        std::string text;  // empty: handled centrally
        bool touch;
        bool late = false;  // the reply comes after the transport gave up
    };
    std::vector<Case> cases = {
        {"http 500", sandbox::Scripted::http(500), "服务器请求异常", false},
        {"not json", sandbox::Scripted::raw("<html>busy</html>"), "服务器请求异常", false},
        {"dropped", sandbox::Scripted::drop(), KXCategoryViewController::kNetworkText, true},
        {"time-out", sandbox::Scripted::drop(), KXCategoryViewController::kNetworkText, true, true},
        {"array", sandbox::Scripted::withJson(nlohmann::ordered_json::array()), KXCategoryViewController::kNoDataText,
         false},
        {"status 300", sandbox::Scripted::reply("300", "系统繁忙"), "系统繁忙", false},
        {"no children", sandbox::Scripted::withJson({{"status", "200"}, {"data", {{"categoryId", "0"}}}}),
         KXCategoryViewController::kNoDataText, false},
        {"-1", sandbox::Scripted::reply("-1", "您的账号在别处登录"), "", false},
        {"918", sandbox::Scripted::reply("918", "不是正式会员"), "", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearRequests();
        seam->calls.clear();
        defaults().remove(KXCategoryViewController::kUpdateTimeKey);
        server->script(kCategory, c.late ? timedOut(kCategory) : c.failure, 1);
        open();
        endTimeOuts();
        EXPECT_FALSE(screen->isLoading);
        if (!c.text.empty()) EXPECT_FALSE(hubShowing());
        if (c.text.empty()) {
            EXPECT_TRUE(centrallyDismissed());
            KXLoadHubView::reset();
        } else {
            ASSERT_TRUE(screen->nullView);
            EXPECT_TRUE(seen(c.text)) << "[" << screen->nullView->descInfo() << "] hidden "
                                      << screen->nullView->isHidden() << " list " << (screen->categoryArray != nullptr);
            EXPECT_EQ(screen->nullView->needTouch(), c.touch);
        }
        // Retry: a touch where the view offers it, else the next showing (the failure did not count).
        if (c.touch)
            ASSERT_TRUE(driver().tap(*screen->nullView));
        else
            reappear();
        settle();
        ASSERT_TRUE(screen->categoryArray) << c.name;
        EXPECT_TRUE(seen("数码"));
        EXPECT_TRUE(!screen->nullView || screen->nullView->isHidden());
    }
}
