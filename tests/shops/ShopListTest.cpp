// The partner shop list: rows, the filter bar, paging, location and city modes, the drop-downs,
// the city screen and what the member sees when a load fails.
#include <functional>

#include "HttpKit/Shops/KXQRCodeShop.h"
#include "ShopsTestEnv.h"
#include "kit/KitImages.h"
#include "kit/loading/KXNullView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "shops/KXAroundCitySelectViewController.h"
#include "shops/KXAroundMallDetailViewController.h"
#include "shops/KXAroundMallListViewController.h"
#include "shops/KXAroundShopListCell.h"
#include "shops/KXO2OFilterView.h"
#include "support/TextsUnder.h"

namespace {

std::shared_ptr<KXQRCodeShop> shop(const char* name, std::optional<std::string> brief, std::optional<std::string> start,
                                   std::optional<std::string> end) {
    auto s = KXQRCodeShop::create();
    s->store_name = name;
    s->merchant_brief = std::move(brief);
    s->business_hours_start = std::move(start);
    s->business_hours_end = std::move(end);
    s->distance = "1200";
    return s;
}

}  // namespace

TEST(ShopRow, DistanceTexts) {
    struct Case {
        std::optional<std::string> metres;
        const char* shown;
    } cases[] = {{"50000", "50.00km"}, {"50001", ">50km"},         {"1999.9", "2.00km"}, {"0", "0.00km"},
                 {"", "距离未知"},     {std::nullopt, "距离未知"}, {"附近", "距离未知"}};
    for (const auto& c : cases)
        EXPECT_EQ(KXAroundShopListCell::distanceText(c.metres), c.shown) << c.metres.value_or("<none>");
}

class ShopListTest : public ShopsTestEnv {
protected:
    std::shared_ptr<KXAroundMallListViewController> list;

    // The list as the member code's button opens it, once its first answer is in.
    void openList() {
        list = KXAroundMallListViewController::create();
        show(list);
        ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) > 0 && idle() || listShowsEmpty(); }));
    }
    bool listShowsEmpty() { return list && list->isViewLoaded() && !list->listView()->nullView->isHidden(); }
    // Until the shops on screen show their own pictures rather than the placeholder.
    void waitForPictures() {
        auto placeholder = kitImage("loading").size();
        EXPECT_TRUE(until([&] {
            for (const auto& cell : table().visibleCells()) {
                auto row = std::dynamic_pointer_cast<KXAroundShopListCell>(cell);
                auto photo = row ? row->photoView.lock() : nullptr;
                auto ip = table().indexPathForCell(cell.get());
                auto shop = ip ? list->datasource->itemAtIndexPath(*ip) : nullptr;
                if (!photo || !shop || shop->img_url.empty()) continue;
                auto size = photo->image().size();
                if (size.width == placeholder.width && size.height == placeholder.height) return false;
            }
            return true;
        }));
        driver().wait(0.3);
    }
    std::string emptyText() { return list->listView()->nullView->descInfo(); }
    size_t shopCount() { return list->datasource->items.size(); }
    ui::TableView& table() { return *list->listView()->tableView; }
    // Drags the list up as a person does until another page is asked for and answered (or
    // nothing more comes); tells whether one was asked for.
    bool scrollForMore() {
        size_t before = requestCount(kListPath);
        for (int i = 0; i < 40 && requestCount(kListPath) == before; ++i) {
            driver().scroll(table(), 0, 400);
            EXPECT_TRUE(untilSettled([&] { return !list->isLoading && idle(); }));
        }
        return requestCount(kListPath) > before;
    }
};

TEST_F(ShopListTest, ReusedRowKeepsNoEarlierHoursOrBrief) {
    auto cell = KXAroundShopListCell::create();
    cell->setWithShop(shop("满记甜品", "会员到店享9折", "10:00", "22:00"));
    auto hours = cell->onSaleTimeLabel.lock();
    auto brief = cell->addrLabel.lock();
    double hoursTop = hours->frame().y();
    EXPECT_EQ(hours->text(), "营业时间 10:00~22:00");
    EXPECT_GT(brief->frame().height(), 0);
    for (auto& other :
         {shop("糖水铺子", std::nullopt, "10:00", std::nullopt), shop("糖水铺子", "", std::nullopt, "22:00")}) {
        cell->setWithShop(other);
        EXPECT_EQ(hours->text(), "");
        EXPECT_EQ(brief->text(), "");
        EXPECT_EQ(brief->frame().height(), 0);
        EXPECT_EQ(hours->frame().y(), hoursTop) << "the hours line keeps its place";
    }
}

class FilterBarTest : public ShopsTestEnv {
protected:
    std::shared_ptr<KXO2OFilterView> bar;
    int events = 0;
    void SetUp() override {
        ShopsTestEnv::SetUp();
        // No navigation controller: its drag-back would take a finger moving sideways.
        auto root = ui::ViewController::create();
        app->setRoot(root);
        driver().wait(0.3);
        bar = KXO2OFilterView::create(gfx::Rect{0, 120, 320, 34});
        bar->setConditions({"全部分类", "智能排序"});
        bar->addAction(ui::ControlEvent::ValueChanged, [this](ui::Control&) { ++events; });
        root->view()->addSubview(bar);
        driver().wait(0.1);
    }
    // A touch that goes down over one part and comes up over another (0 left, 1 right).
    void touch(int downPart, int upPart) {
        auto origin = bar->convertPointToWindow({0, 0});
        auto at = [&](int part) { return gfx::Point{origin.x + 80 + part * 160, origin.y + 17}; };
        auto t = driver().touchDown(at(downPart));
        if (upPart != downPart) driver().touchMove(t, at(upPart));
        driver().touchUp(t);
        driver().wait(0.1);
    }
};

TEST_F(FilterBarTest, ChoosingAPartHighlightsItAndTappingItAgainToggles) {
    touch(1, 1);
    EXPECT_EQ(bar->currentIndex, 1);
    EXPECT_EQ(bar->drawnIndex(), 1);
    EXPECT_EQ(events, 1);
    touch(1, 1);
    EXPECT_EQ(bar->currentIndex, 1);
    EXPECT_EQ(bar->drawnIndex(), -1);
    EXPECT_EQ(events, 2);
}

TEST_F(FilterBarTest, ATouchThatWandersOffKeepsDrawingAndChoiceTogether) {
    touch(1, 1);  // the right part chosen and drawn
    touch(0, 1);  // down on the left, up on the chosen right
    EXPECT_EQ(events, 1) << "nothing sent";
    EXPECT_EQ(bar->currentIndex, 1);
    EXPECT_EQ(bar->drawnIndex(), 1);
    // Down on the chosen part, up elsewhere: the highlight toggles and the owner hears of it.
    touch(1, 0);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(bar->currentIndex, 1);
    EXPECT_EQ(bar->drawnIndex(), -1);
}

TEST_F(ShopListTest, NearbyShopsPageUntilAnEmptyPage) {
    openList();
    EXPECT_EQ(shopCount(), 20u);
    EXPECT_EQ(sent(kListPath, "region_name"), "深圳");
    EXPECT_EQ(sent(kListPath, "latitude").substr(0, 4), "22.5");
    EXPECT_EQ(sent(kListPath, "longitude").substr(0, 5), "114.0");
    EXPECT_EQ(sent(kListPath, "intelligent"), "1");
    EXPECT_TRUE(shows(*list->datasource->items.front()->store_name));
    EXPECT_TRUE(shows("全部分类"));
    EXPECT_TRUE(shows("智能排序"));
    waitForPictures();
    shot("shops.png");
    // 52 shops in Shenzhen: 20, 20, 12, then an empty page ends paging with the list kept.
    for (int i = 0; i < 6 && list->hasMore; ++i) ASSERT_TRUE(scrollForMore()) << shopCount();
    EXPECT_EQ(shopCount(), 52u);
    EXPECT_FALSE(list->hasMore);
    EXPECT_EQ(sent(kListPath, "page"), "4");
    EXPECT_FALSE(scrollForMore()) << "nothing after the end";
    EXPECT_TRUE(shows("加载完成"));
    EXPECT_FALSE(hubShowing());
    // At rest at its end, the list's last rows lie clear of the floating member code.
    auto& t = table();
    t.setContentOffset({0, t.contentSize().height + t.contentInset().bottom - t.bounds().height()});
    driver().wait(0.5);
    auto code = driver().findByTestId("shop-member-code");
    ASSERT_TRUE(code);
    EXPECT_EQ(testsupport::textsUnder(*code, t), std::vector<std::string>{});
    EXPECT_TRUE(shows("加载完成"));
}

TEST_F(ShopListTest, ARefusedLocationOffersARetryAndACityWithoutAPositionSendsNone) {
    sdk::DevicePosition::shared().authorization = sdk::AuthorizationStatus::Denied;
    openList();
    ASSERT_TRUE(listShowsEmpty());
    EXPECT_EQ(emptyText(), "获取定位信息失败，您可以选择一个城市，或者打开定位服务后点击重试");
    EXPECT_EQ(requestCount(kListPath), 0u);
    // A filter change before any position: the member is told to choose a city.
    list->reloadData();
    EXPECT_EQ(alertMessage(), "定位仍未成功，请选择城市");
    closeAlert();

    ASSERT_TRUE(tapId("shop-city"));
    ASSERT_TRUE(untilSettled([&] { return top<KXAroundCitySelectViewController>() && idle(); }));
    EXPECT_TRUE(shows("深圳市"));
    ASSERT_TRUE(tapText("广州市"));
    ASSERT_TRUE(
        untilSettled([&] { return top<KXAroundMallListViewController>() && requestCount(kListPath) > 0 && idle(); }));
    EXPECT_EQ(list->mallListType, 1);
    EXPECT_EQ(sent(kListPath, "region_name"), "广州");
    // No position was ever known: no 0,0 goes out, so no shop gets a distance from the sea.
    EXPECT_FALSE(sentHas(kListPath, "latitude"));
    EXPECT_FALSE(sentHas(kListPath, "longitude"));
    EXPECT_EQ(shopCount(), 14u);
    EXPECT_TRUE(shows("距离未知"));
    EXPECT_FALSE(driver().findByText("0.00km"));
    EXPECT_TRUE(shows("广州"));
}

TEST_F(ShopListTest, TheLocationRetryLoadsOnceLocatingWorks) {
    sdk::DevicePosition::shared().authorization = sdk::AuthorizationStatus::Denied;
    openList();
    ASSERT_TRUE(listShowsEmpty());
    sdk::DevicePosition::shared().authorization = sdk::AuthorizationStatus::AuthorizedWhenInUse;
    ASSERT_TRUE(driver().tap(*list->listView()->nullView));
    ASSERT_TRUE(untilSettled([&] { return shopCount() == 20 && idle(); }));
    EXPECT_FALSE(listShowsEmpty());
}

TEST_F(ShopListTest, CategoryAndOrderFiltersNarrowTheList) {
    openList();
    ASSERT_TRUE(tapText("全部分类"));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kCategoryPath) > 0 && idle(); }));
    EXPECT_EQ(sent(kCategoryPath, "region_name"), "深圳");
    EXPECT_TRUE(shows("美食"));
    EXPECT_TRUE(shows("生活服务"));
    size_t loads = requestCount(kListPath);
    // A first-level category only fills the second list; its "全部" does nothing.
    ASSERT_TRUE(tapText("美食"));
    driver().wait(0.3);
    EXPECT_TRUE(shows("全部"));
    EXPECT_TRUE(shows("火锅"));
    waitForPictures();
    shot("shop-filter.png");
    ASSERT_TRUE(tapText("全部"));
    driver().wait(0.3);
    EXPECT_EQ(requestCount(kListPath), loads);
    ASSERT_TRUE(tapText("火锅"));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) > loads && idle(); }));
    EXPECT_EQ(sent(kListPath, "merchant_cate_id"), "101");
    EXPECT_FALSE(list->categoryView->isShown());
    EXPECT_EQ(list->filterView->conditions(), (std::vector<std::string>{"火锅", "智能排序"}));
    for (const auto& s : list->datasource->items) EXPECT_EQ(s->merchant_cate_name, "火锅");

    ASSERT_TRUE(tapText("智能排序"));
    driver().wait(0.6);
    EXPECT_TRUE(shows("离我最近"));
    loads = requestCount(kListPath);
    ASSERT_TRUE(tapText("离我最近"));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) > loads && idle(); }));
    EXPECT_FALSE(sentHas(kListPath, "intelligent"));
    EXPECT_FALSE(sentHas(kListPath, "latestPosts"));
    EXPECT_EQ(sent(kListPath, "merchant_cate_id"), "101");
    EXPECT_EQ(list->filterView->conditions(), (std::vector<std::string>{"火锅", "离我最近"}));

    // "全部分类" clears the category and loads again.
    ASSERT_TRUE(tapText("火锅"));
    ASSERT_TRUE(untilSettled([&] { return list->categoryView->isShown() && idle(); }));
    loads = requestCount(kListPath);
    ASSERT_TRUE(tapText("全部分类"));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) > loads && idle(); }));
    EXPECT_FALSE(sentHas(kListPath, "merchant_cate_id"));
}

TEST_F(ShopListTest, FailedFirstPageSaysSoAndLoadsAgainOnATouch) {
    struct Case {
        const char* name;
        std::function<sandbox::Scripted()> script;
    } cases[] = {
        {"500", [] { return sandbox::Scripted::http(500); }},
        {"not json", [] { return sandbox::Scripted::raw("<html>维护中</html>"); }},
        {"dropped", [] { return sandbox::Scripted::drop(); }},
    };
    for (const auto& c : cases) {
        server->script(kListPath, c.script(), 1);
        openList();
        ASSERT_TRUE(untilSettled([&] { return listShowsEmpty() && idle(); })) << c.name;
        EXPECT_EQ(emptyText(), "由于网络原因加载失败，请点击重新加载") << c.name;
        EXPECT_FALSE(hubShowing()) << c.name;
        EXPECT_FALSE(list->isLoading);
        ASSERT_TRUE(driver().tap(*list->listView()->nullView));
        ASSERT_TRUE(untilSettled([&] { return shopCount() == 20 && idle(); })) << c.name;
        EXPECT_FALSE(listShowsEmpty());
    }
}

TEST_F(ShopListTest, AFailedCityListSaysSoAndOffersARetry) {
    openList();
    server->script(kCityPath, sandbox::Scripted::http(500), 1);
    ASSERT_TRUE(tapId("shop-city"));
    ASSERT_TRUE(
        untilSettled([&] { return top<KXAroundCitySelectViewController>() && requestCount(kCityPath) > 0 && idle(); }));
    auto cities = top<KXAroundCitySelectViewController>();
    EXPECT_TRUE(shows("城市列表加载失败，请点击重新加载"));
    ASSERT_TRUE(driver().tap(*cities->failureView));
    ASSERT_TRUE(untilSettled([&] { return cities->cityArr.size() == 4 && idle(); }));
    EXPECT_TRUE(shows("香港"));
    EXPECT_TRUE(cities->failureView->isHidden());
}

TEST_F(ShopListTest, ATappedShopOpensItsDetail) {
    openList();
    std::string name = *list->datasource->items.front()->store_name;
    ASSERT_TRUE(tapText(name));
    ASSERT_TRUE(untilSettled([&] { return top<KXAroundMallDetailViewController>() && idle(); }));
    EXPECT_EQ(top<KXAroundMallDetailViewController>()->shop, list->datasource->items.front());
}

TEST_F(ShopListTest, APageHandledByTheAppIsAskedForAgain) {
    openList();
    // Page 2 answered with "signed in elsewhere": the app takes it, the list stays at page 1.
    server->script(kListPath, sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"), 1);
    size_t before = requestCount(kListPath);
    // Until the next page is asked for (the list is busy at once), and not a drag more.
    for (int i = 0; i < 40 && !list->isLoading && requestCount(kListPath) == before; ++i)
        driver().scroll(table(), 0, 400);
    ASSERT_TRUE(centrallyDismissed());
    table().stopScrolling();
    // The page's silent end reaches the list after the app has taken the refusal.
    EXPECT_TRUE(until([&] { return !list->isLoading; }));
    if (requestCount(kListPath) == before + 1) {
        EXPECT_EQ(list->pageNumber, 1);
        EXPECT_EQ(shopCount(), 20u);
        ASSERT_TRUE(scrollForMore());
    }
    // Whatever asked next (a drag, or the glide the drags left), it asked for page 2 again.
    auto asked = server->requestsTo(kListPath);
    ASSERT_GE(asked.size(), before + 2);
    EXPECT_EQ(asked[before].field("page"), "2");
    EXPECT_EQ(asked[before + 1].field("page"), "2");
    EXPECT_GE(shopCount(), 40u);
}

TEST_F(ShopListTest, TappingTheDimmingClosesADropDown) {
    openList();
    ASSERT_TRUE(tapText("智能排序"));
    driver().wait(0.6);
    ASSERT_TRUE(list->sortView->isShown());
    auto dim = list->sortView->lowerDimView();
    ASSERT_TRUE(dim && dim->window());
    ASSERT_TRUE(driver().tap(*dim));
    driver().wait(0.2);
    EXPECT_TRUE(list->sortView->isShown()) << "still fading";
    driver().wait(0.5);
    EXPECT_FALSE(list->sortView->isShown());
    EXPECT_FALSE(dim->window());
    // The list and the bar stay as they were.
    EXPECT_EQ(shopCount(), 20u);
    EXPECT_EQ(list->filterView->drawnIndex(), 1);
}
