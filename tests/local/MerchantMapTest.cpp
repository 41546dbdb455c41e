/*
 * Drives the merchant map and the merchant list with a simulated position, a forced network state
 * and the sandbox server. Most tests begin with openMap() or openList(), act through taps or the
 * page's own handlers, then wait on the number of requests and the end of loading before they
 * check anything. Tests about a missing position or network create the page themselves, since the
 * first request those helpers wait for would not come. Position, chosen city and network state are
 * shared by the whole process, so the fixture resets them around every test.
 */
#include <functional>

#include "MerchantTestEnv.h"
#include "account/KXLoginV2ViewController.h"
#include "core/KXLocationManager.h"
#include "kit/loading/ViewCommonPages.h"
#include "local/merchant/BusinessDetailViewController.h"
#include "local/merchant/BusinessMapViewController.h"
#include "local/merchant/BusinessRootCtrl.h"
#include "local/merchant/BusinesslistCell.h"
#include "local/merchant/LocalCityManager.h"
#include "local/merchant/SelectCityViewController.h"
#include "local/order/QRCodeEncoderViewController.h"
#include "platform/net/Reachability.h"
#include "platform/services/LocationStandIn.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "support/TextsUnder.h"

namespace merchantmap_test {

constexpr const char* kNearPath = "/o2o/merchant/v3/Merchants/GetNearMerchants";
// The list uses this path for its filtered pages and for its name search alike, so both add to the
// same request count; without a search, MerchantName is sent empty.
constexpr const char* kListPath = "/o2o/merchant/v3/Merchants/GetMerchantsByName";
constexpr const char* kCategoryPath = "/o2o/merchant/Merchants/GetCategorys";
constexpr const char* kAreaPath = "/o2o/merchant/Merchants/GetAreasByCity";

// `until` allows a generous limit, and waits here are counted in requests and states rather than
// in fixed times.
class MerchantMapTest : public MerchantTestEnv {
protected:
    // Polls, glides and toasts run on the app's manual clock: waits let it run on while replies arrive.
    bool until(const std::function<bool()>& cond) { return driver().waitUntil(cond, 120); }
    // Hides the inherited function of the same name. Once the condition holds, the clock runs half
    // a second more for animations and toasts; the result still tells whether the condition was
    // met in time.
    bool untilSettled(const std::function<bool()>& cond) {
        bool ok = until(cond);
        driver().wait(0.5);
        return ok;
    }
    // The base comes first, so that the app and server exist. The position is reset before the
    // location manager, so a new manager starts from the reset position, and WiFi is forced so
    // that the result does not hang on the machine's own network.
    void SetUp() override {
        MerchantTestEnv::SetUp();
        sdk::DevicePosition::reset();
        KXLocationManager::resetShared();
        LocalCityManager::sharedManager().setCity(std::nullopt);
        net::Reachability::shared().forceStatus(net::Reachability::Status::ReachableViaWiFi);
    }
    // Undoes the shared state while the app is still up, and only then lets the base take it down;
    // nullopt lifts the forced network state.
    void TearDown() override {
        net::Reachability::shared().forceStatus(std::nullopt);
        LocalCityManager::sharedManager().setCity(std::nullopt);
        KXLocationManager::resetShared();
        sdk::DevicePosition::reset();
        MerchantTestEnv::TearDown();
    }
    // Looks for a piece of the JSON text as it was sent, without parsing it. A part may stop
    // inside a number, as the latitude check with "22." does.
    bool sentHas(const char* path, const std::string& part) {
        return sent(path, "data").find(part) != std::string::npos;
    }
    // A blank page can exist without being shown, so it has to be unhidden and attached to a
    // parent as well.
    bool blankShows(ui::View& host) {
        auto page = blankPageView(host);
        return page && !page->isHidden() && page->superview();
    }

    std::shared_ptr<BusinessMapViewController> map;
    void openMap() {
        map = BusinessMapViewController::create();
        show(map);
        // A failed reply satisfies this too: the request was counted and the loading ended. That
        // lets a test script an error before calling openMap().
        ASSERT_TRUE(untilSettled([&] { return requestCount(kNearPath) >= 1 && loadingDone(); }));
    }

    std::shared_ptr<BusinessRootCtrl> list;
    void openList() {
        list = BusinessRootCtrl::create();
        show(list);
        ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) >= 1 && loadingDone(); }));
    }
    int rows() { return list->baseTableView->numberOfRowsInSection(0); }
    // Chooses a row of the open menu by its text and waits for the list's answer.
    void choose(const std::string& text) {
        // Taken before the tap, so the wait is for the request this choice causes and not for one
        // already made.
        const size_t before = requestCount(kListPath);
        ASSERT_TRUE(tapText(text)) << text;
        ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) > before && loadingDone(); })) << text;
    }
    std::string label(int segment) { return list->mySegmentControl->titleForSegmentAtIndex(segment); }
};

TEST_F(MerchantMapTest, TheTabLocatesTheMemberAndShowsTheMerchantsAround) {
    openMap();
    // The city comes from the simulated position. The map asks for up to 500 merchants in one
    // page, where the list asks for 20.
    for (const char* part : {R"("City":"深圳")", R"("PageIndex":1)", R"("PageSize":500)"})
        EXPECT_TRUE(sentHas(kNearPath, part)) << sent(kNearPath, "data");
    EXPECT_TRUE(seen("已为您发现41家省钱的消费场所"));
    // The list under the map is cut to four rows, while all 41 merchants remain in `annotations`
    // and get pins.
    EXPECT_EQ(map->baseTableView->numberOfRowsInSection(0), 4);
    EXPECT_TRUE(seen(map->annotations[0]->MerchantsName.value_or("?")));
    driver().wait(0.5);
    // A pin for each merchant and the member's own.
    EXPECT_EQ(map->mapView->annotationArray.size(), 42u);
    EXPECT_TRUE(driver().findByTestId("localmap.me"));
    // 41 is less than a full page of 500, so there is nothing more to load.
    EXPECT_TRUE(map->loadMoreFooter->isHidden());
    EXPECT_FALSE(hubShowing());

    // The tip closes; a pin opens its merchant's card; the card opens the merchant.
    ASSERT_TRUE(tapId("maptip.close"));
    driver().wait(0.5);
    EXPECT_TRUE(map->tipView->isHidden);
    auto pin = driver().findByTestId("localmap.pin.0");
    ASSERT_TRUE(pin);
    ASSERT_TRUE(driver().tap(*pin));
    driver().wait(0.5);
    ASSERT_TRUE(map->mapView->calloutAnnotation);
    EXPECT_TRUE(seen(map->annotations[0]->AddressDetail.value_or("?")));
    auto card = map->mapView->mapView->viewForAnnotation(map->mapView->calloutAnnotation);
    ASSERT_TRUE(card);
    ASSERT_TRUE(driver().tap(*card));
    std::shared_ptr<BusinessDetailViewController> detail;
    // The condition also stores the page it finds, so `detail` is set by the time the wait
    // succeeds.
    ASSERT_TRUE(
        untilSettled([&] { return (detail = top<BusinessDetailViewController>()) != nullptr && loadingDone(); }));
    // The detail holds the record weakly and shares it with the map, hence the lock and the
    // comparison of pointers.
    EXPECT_EQ(detail->businessInfo.lock(), map->annotations[0]);
    EXPECT_FALSE(map->mapView->calloutAnnotation);
    // Back on the tab the pins come again without a new search.
    const size_t searches = requestCount(kNearPath);
    nav->popViewController(false);
    driver().wait(1);
    EXPECT_EQ(requestCount(kNearPath), searches);
    // Pins are numbered from 0, so pin 40 is the last of the 41.
    EXPECT_TRUE(driver().findByTestId("localmap.pin.40"));
    EXPECT_TRUE(nav->isNavigationBarHidden());
}

TEST_F(MerchantMapTest, WithoutAPositionNoPointIsMadeUpAndTheChosenCityIsUsed) {
    sdk::DevicePosition::shared().servicesEnabled = false;
    map = BusinessMapViewController::create();
    show(map);
    // Without a position or a city no search is sent, so the wait is for the blank page and not
    // for a request.
    ASSERT_TRUE(untilSettled([&] { return blankShows(*map->baseTableView) && loadingDone(); }));
    EXPECT_EQ(requestCount(kNearPath), 0u);
    EXPECT_TRUE(seen("请打开定位后点击“重试”重新加载数据"));
    EXPECT_FALSE(driver().findByTestId("localmap.me"));
    // Shown while not located, the tab asks for the location service.
    EXPECT_EQ(alertMessage(), "请在系统设置中开启定位服务（设置>隐私>定位服务>锦葵坊）");
    // Removed so that the next message read is a new alert and not this one still standing.
    ui::AlertView::removeAll();
    // An upward swipe, which otherwise opens the merchant list, must ask for the location service
    // here and present nothing.
    map->handleSwipeFrom(ui::SwipeDirection::Up);
    EXPECT_EQ(alertMessage(), "请在系统设置中开启定位服务（设置>隐私>定位服务>锦葵坊）");
    ui::AlertView::removeAll();
    driver().wait(0.5);
    EXPECT_FALSE(nav->presentedViewController());
    // The retry that fails again leads to the settings (the phone's settings app answers "prefs:").
    ui::Application::shared().registerScheme("prefs");
    ASSERT_TRUE(driver().tap(*blankPageView(*map->baseTableView)->reloadButton));
    ASSERT_TRUE(untilSettled([&] { return alertShown(); }));
    ASSERT_TRUE(driver().answerAlert("设置"));
    ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "prefs:root=LOCATION_SERVICES");

    // With a city chosen in the list, its merchants come, and still no member pin.
    LocalCityManager::sharedManager().setCity("广州");
    ASSERT_TRUE(driver().tap(*blankPageView(*map->baseTableView)->reloadButton));
    // Exactly one request in all: the retry made before a city was chosen sent nothing.
    ASSERT_TRUE(untilSettled([&] { return requestCount(kNearPath) == 1 && loadingDone(); }));
    ui::AlertView::removeAll();
    EXPECT_TRUE(sentHas(kNearPath, R"("City":"广州")"));
    // No made-up position either: the rows come without distances.
    EXPECT_FALSE(sentHas(kNearPath, "Latitude")) << sent(kNearPath, "data");
    EXPECT_FALSE(sentHas(kNearPath, "Longitude"));
    EXPECT_TRUE(seen("已为您发现41家省钱的消费场所"));
    EXPECT_FALSE(driver().findByTextContaining("12461"));
    EXPECT_FALSE(blankShows(*map->baseTableView));
    driver().wait(0.5);
    EXPECT_FALSE(driver().findByTestId("localmap.me"));
    // The same 41 merchants as with a position, but no 42nd pin, because the member's place is not
    // known.
    EXPECT_EQ(map->mapView->annotationArray.size(), 41u);
}

TEST_F(MerchantMapTest, ALocationFoundWhileTheTabWasLeftIsKept) {
    // No fix yet when the tab opens; the member goes elsewhere before one comes.
    sdk::DevicePosition::shared().silent = true;
    map = BusinessMapViewController::create();
    show(map);
    driver().wait(0.5);
    EXPECT_EQ(requestCount(kNearPath), 0u);
    nav->pushViewController(ui::ViewController::create(), false);
    driver().wait(0.5);
    sdk::DevicePosition::shared().silent = false;
    sdk::DevicePosition::shared().moveTo(sdk::DevicePosition::shenzhen());
    // The position arrives while another page is on top, and the covered tab must still take note
    // of it.
    ASSERT_TRUE(until([&] { return map->isLocation; }));
    // Back on the tab the merchants around come, and the locate button locates.
    nav->popViewController(false);
    // A count of 1 shows that coming back makes the one search that was still owed.
    ASSERT_TRUE(untilSettled([&] { return requestCount(kNearPath) == 1 && loadingDone(); }));
    EXPECT_TRUE(sentHas(kNearPath, R"("Latitude":22.)")) << sent(kNearPath, "data");
    EXPECT_TRUE(seen("已为您发现41家省钱的消费场所"));
    EXPECT_FALSE(alertShown());
    ASSERT_TRUE(tapId("localmap.mapreposition"));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kNearPath) == 2 && loadingDone(); }));
    EXPECT_FALSE(alertShown()) << alertMessage();
    EXPECT_TRUE(driver().findByTestId("localmap.me"));
}

TEST_F(MerchantMapTest, LeavingTheTabDoesNotFreezeTheBlankPageOverLaterResults) {
    server->script(kNearPath, sandbox::Scripted::http(500), 1);
    openMap();
    EXPECT_TRUE(blankShows(*map->baseTableView));
    EXPECT_EQ(toast(), "无法连接服务器");
    EXPECT_TRUE(seen("数据异常,加载失败\n请点击重新加载"));
    // The tab is left and shown again between the failure and the retry; the blank page must stay
    // removable after that.
    nav->pushViewController(KXMallViewBaseController::create(), false);
    driver().wait(0.5);
    nav->popViewController(false);
    driver().wait(0.5);
    ASSERT_TRUE(driver().tap(*blankPageView(*map->baseTableView)->reloadButton));
    // The count of 2 also shows that returning to the tab made no search of its own, only the
    // reload button did.
    ASSERT_TRUE(untilSettled([&] { return requestCount(kNearPath) == 2 && loadingDone(); }));
    EXPECT_TRUE(sentHas(kNearPath, R"("PageIndex":1)"));
    EXPECT_FALSE(blankShows(*map->baseTableView));
    EXPECT_EQ(map->baseTableView->numberOfRowsInSection(0), 4);
    // The locate button searches page 1 again and replaces the list.
    ASSERT_TRUE(tapId("localmap.mapreposition"));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kNearPath) == 3 && loadingDone(); }));
    EXPECT_TRUE(sentHas(kNearPath, R"("PageIndex":1)"));
    // Had the new page been added to the old one, there would be 82.
    EXPECT_EQ(map->annotations.size(), 41u);
    // Its pins replace the last search's: the merchants and the member once each.
    driver().wait(0.5);
    // The wrapper's own array and the annotations of the map inside it are both checked, since
    // pins left in either would belong to the last search.
    EXPECT_EQ(map->mapView->annotationArray.size(), 42u);
    EXPECT_EQ(map->mapView->mapView->annotations().size(), 42u);
}

// A page of 500 merchants may have more behind it and shows the load-more control, a page of 499 hides
// it. The short list does not scroll and its control lies below its four rows, out of the member's
// reach: a drag at the list's foot opens the merchant list and asks the map for nothing more.
TEST_F(MerchantMapTest, AFullPageOfFiveHundredOffersMoreButTheShortListAsksForNothingMore) {
    // Builds a reply with `count` merchants, each with its own id, name and point. Steps of
    // 0.00001 degrees keep them close together: the 500th lies at latitude 22.53499.
    auto page = [](int count) {
        fnd::Value rows = fnd::Value::array();
        for (int i = 0; i < count; ++i)
            rows.push_back({{"MerId", std::to_string(50000 + i)},
                            {"MerchantsName", "街坊小馆" + std::to_string(i) + "号店"},
                            {"AddressDetail", "深圳市福田区车公庙泰然九路" + std::to_string(i) + "号"},
                            {"Latitude", 22.53 + i * 0.00001},
                            {"Longitude", 114.02 + i * 0.00001}});
        return sandbox::Scripted::withJson({{"code", 0}, {"msg", "成功"}, {"data", rows}});
    };
    struct Case {
        int count;
        const char* tip;
        bool offersMore;
    };
    // The two sides of the limit: 500 fills the page size that was asked for, 499 is one short of
    // it.
    const Case cases[] = {{500, "已为您发现500家省钱的消费场所", true}, {499, "已为您发现499家省钱的消费场所", false}};
    for (const auto& screen : kScreens)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " " +
                         std::to_string(c.count));
            reopenOn(screen);
            // Cleared so that openMap() waits for this case's request and the count of 1 further
            // down covers this case alone.
            server->clearRequests();
            server->script(kNearPath, page(c.count), 1);
            openMap();
            EXPECT_TRUE(seen(c.tip));
            EXPECT_TRUE(seen("街坊小馆0号店"));
            EXPECT_EQ(map->baseTableView->numberOfRowsInSection(0), 4);
            EXPECT_EQ(!map->loadMoreFooter->isHidden(), c.offersMore);
            // Even where the control is not hidden, it must be out of sight below the four rows.
            EXPECT_FALSE(driver().isVisible(*map->loadMoreFooter));
            // Each drag is a swipe that opens the merchant list; the map asks for no further page.
            for (int i = 0; i < 2; ++i) {
                ASSERT_TRUE(dragUp(*map->baseTableView));
                ASSERT_TRUE(untilSettled([&] { return nav->presentedViewController() != nullptr && loadingDone(); }));
                auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
                ASSERT_TRUE(presented);
                auto merchants = std::dynamic_pointer_cast<BusinessRootCtrl>(presented->topViewController());
                ASSERT_TRUE(merchants);
                merchants->backToRootViewController();
                ASSERT_TRUE(untilSettled([&] { return nav->presentedViewController() == nullptr; }));
            }
            // Lets pending work finish first, so that a stray request for a second page would be
            // in the count below.
            EXPECT_TRUE(driver().waitIdle()) << driver().busyReason();
            EXPECT_EQ(requestCount(kNearPath), 1u);
            EXPECT_TRUE(seen(c.tip));
        }
}

// The pay-code image over the map asks a signed-out member to sign in, and shows a member the code.
TEST_F(MerchantMapTest, ThePayCodeAsksASignedOutMemberToSignInAndShowsAMemberTheCode) {
    openMap();
    ASSERT_TRUE(tapId("localmap.code"));
    ASSERT_TRUE(untilSettled([&] { return nav->presentedViewController() != nullptr; }));
    auto signIn = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
    ASSERT_TRUE(signIn);
    EXPECT_TRUE(std::dynamic_pointer_cast<KXLoginV2ViewController>(signIn->topViewController()));
    EXPECT_TRUE(seen("开始"));
    EXPECT_FALSE(top<QRCodeEncoderViewController>());
    // The sign-in page must be gone before the second half, which checks that nothing is
    // presented.
    nav->dismissViewController(false);
    ASSERT_TRUE(untilSettled([&] { return nav->presentedViewController() == nullptr; }));

    signInHere(kMember);
    // The same tap now pushes the code onto the stack; the signed-out one presented a page over
    // it.
    ASSERT_TRUE(tapId("localmap.code"));
    ASSERT_TRUE(untilSettled([&] { return top<QRCodeEncoderViewController>() != nullptr; }));
    EXPECT_TRUE(seen("请将此二维码提供给商户扫描后买单"));
    EXPECT_FALSE(nav->presentedViewController());
}

TEST_F(MerchantMapTest, TheHandleOpensTheListAndTheMapGoesFullHeight) {
    openMap();
    // Opens the map to its full height; the wait lets the animation end before the frame is
    // measured.
    map->clickMapVieWToLargenView();
    driver().wait(0.8);
    EXPECT_TRUE(map->isFull);
    EXPECT_DOUBLE_EQ(map->mapView->frame().height(), BusinessMapViewController::fullMapHeight());
    // An upward swipe does one step at a time. From full height it only brings the map back to
    // normal; the next one opens the merchant list.
    map->handleSwipeFrom(ui::SwipeDirection::Up);
    EXPECT_FALSE(map->isFull);
    EXPECT_DOUBLE_EQ(map->mapView->frame().height(), BusinessMapViewController::normalMapHeight());
    map->handleSwipeFrom(ui::SwipeDirection::Up);
    ASSERT_TRUE(untilSettled([&] { return nav->presentedViewController() != nullptr && loadingDone(); }));
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
    ASSERT_TRUE(presented);
    ASSERT_TRUE(std::dynamic_pointer_cast<BusinessRootCtrl>(presented->topViewController()));
    // Its back item closes the whole stack.
    std::dynamic_pointer_cast<BusinessRootCtrl>(presented->topViewController())->backToRootViewController();
    ASSERT_TRUE(untilSettled([&] { return nav->presentedViewController() == nullptr; }));
}

// On each screen the pay code floats beside the short list without covering a row's distance.
TEST_F(MerchantMapTest, ThePayCodeLeavesEveryDistanceOfTheShortListUncovered) {
    for (const auto& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        reopenOn(screen);
        openMap();
        // Checked first, because the loop below would pass without testing anything if no cell
        // were visible.
        ASSERT_EQ(map->baseTableView->visibleCells().size(), 4u);
        for (const auto& row : map->baseTableView->visibleCells()) {
            auto cell = std::dynamic_pointer_cast<BusinesslistCell>(row);
            ASSERT_TRUE(cell);
            // An empty answer means that no fault was found in how the text is drawn; otherwise
            // the answer itself is printed along with the distance.
            EXPECT_EQ(driver().drawnTextFault(cell->distanceLabel->text()), "") << cell->distanceLabel->text();
        }
    }
}

TEST_F(MerchantMapTest, AtRestAtItsEndTheListsLastRowsLieClearOfThePayCode) {
    openList();
    auto& table = *list->baseTableView;
    // The first condition tells when a page has settled, the second when the end is reached, which
    // the hidden load-more control shows.
    scrollToEnd(
        table, kListPath, [&] { return !list->loadMoreFooter->isRefreshing() && loadingDone(); },
        [&] { return list->loadMoreFooter->isHidden(); });
    // More than the first page of 20 must be in, or the end reached would not be that of the full
    // list.
    EXPECT_GT(rows(), 20);
    ASSERT_TRUE(list->codeImageView);
    // Comparing with an empty list makes a failure name the covered texts.
    EXPECT_EQ(testsupport::textsUnder(*list->codeImageView, table), std::vector<std::string>{});
}

TEST_F(MerchantMapTest, TheListFiltersByCategoryAreaAndSortAndSaysWhatItSent) {
    openList();
    // These are the values of an untouched list: zero for the sort and an empty name. The labels
    // checked below have to say the same.
    for (const char* part :
         {R"("City":"深圳")", R"("PageIndex":1)", R"("PageSize":20)", R"("SortType":0)", R"("MerchantName":"")"})
        EXPECT_TRUE(sentHas(kListPath, part)) << sent(kListPath, "data");
    EXPECT_EQ(requestCount(kCategoryPath), 1u);
    EXPECT_EQ(requestCount(kAreaPath), 1u);
    // The sort label is the sort that was sent.
    EXPECT_EQ(label(0), "全部分类");
    EXPECT_EQ(label(1), "全城");
    EXPECT_EQ(label(2), "离我最近");
    // A drop-down icon in each filter, right of its title and in sight.
    size_t icons = 0;
    // The icons share one test id, so they are counted among the subviews and not looked up
    // singly.
    for (const auto& v : list->mySegmentControl->subviews()) {
        if (v->testId != "locallist.filter-icon") continue;
        ++icons;
        EXPECT_TRUE(driver().isVisible(*v));
        EXPECT_FALSE(std::static_pointer_cast<ui::ImageView>(v)->image().isNull());
    }
    EXPECT_EQ(icons, 3u);
    EXPECT_EQ(rows(), 20);
    EXPECT_TRUE(seen("深圳"));
    EXPECT_FALSE(hubShowing());

    // Dragged to its end: pages of 20 until a short one, each asked once, then nothing more.
    EXPECT_EQ(
        scrollToEnd(
            *list->baseTableView, kListPath, [&] { return !list->loadMoreFooter->isRefreshing() && loadingDone(); },
            [&] { return list->loadMoreFooter->isHidden(); }),
        2u);
    // 41 merchants make pages of 20, 20 and 1. That is two requests after the first, and the page
    // of one, being short, ends the paging.
    EXPECT_TRUE(sentHas(kListPath, R"("PageIndex":3)"));
    EXPECT_EQ(rows(), 41);

    ASSERT_TRUE(tapText("全部分类"));
    ASSERT_TRUE(untilSettled([&] { return list->categoryView->isShow(); }));
    for (const char* text : {"美食", "休闲娱乐", "全部", "火锅"}) EXPECT_TRUE(seen(text)) << text;
    choose("火锅");
    EXPECT_TRUE(sentHas(kListPath, R"("CategoryId":11)"));
    // A new filter starts from the first page again, although the list had been read to page 3.
    EXPECT_TRUE(sentHas(kListPath, R"("PageIndex":1)"));
    EXPECT_EQ(label(0), "火锅");
    EXPECT_EQ(rows(), 6);
    EXPECT_FALSE(list->categoryView->isShow());

    ASSERT_TRUE(tapText("全城"));
    ASSERT_TRUE(untilSettled([&] { return list->cityView->isShow(); }));
    EXPECT_TRUE(seen("福田区"));
    choose("全部");
    // Choosing "全部" within a district sends the district's own id, and the label takes the
    // district's name instead of "全部".
    EXPECT_TRUE(sentHas(kListPath, R"("AreaId":440304)"));
    // The filters add up: the category chosen before is still sent with the area.
    EXPECT_TRUE(sentHas(kListPath, R"("CategoryId":11)"));
    EXPECT_EQ(label(1), "福田区");

    ASSERT_TRUE(tapText("离我最近"));
    ASSERT_TRUE(untilSettled([&] { return list->sortView->isShow(); }));
    choose("最新发布");
    EXPECT_TRUE(sentHas(kListPath, R"("SortType":1)"));
    EXPECT_EQ(label(2), "最新发布");

    // A new city starts unfiltered, and the labels say so.
    list->cityBtnAction();
    std::shared_ptr<SelectCityViewController> picker;
    ASSERT_TRUE(untilSettled([&] { return (picker = top<SelectCityViewController>()) != nullptr && loadingDone(); }));
    const size_t before = requestCount(kListPath);
    // Calls the picker's callback directly in place of a tap on a city, then closes the picker as
    // a separate step.
    picker->callback("广州");
    nav->popViewController(false);
    ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) > before && loadingDone(); }));
    for (const char* part : {R"("City":"广州")", R"("CategoryId":0)", R"("AreaId":0)", R"("SortType":0)"})
        EXPECT_TRUE(sentHas(kListPath, part)) << sent(kListPath, "data");
    EXPECT_EQ(label(0), "全部分类");
    EXPECT_EQ(label(1), "全城");
    EXPECT_EQ(label(2), "离我最近");
    // The choice is also stored in the shared manager, which the map reads when it has no
    // position.
    EXPECT_EQ(LocalCityManager::sharedManager().city().value_or(""), "广州");
    EXPECT_EQ(list->cityBtn->titleForState(ui::ControlStateBit::Normal).value_or(""), "广州");
}

TEST_F(MerchantMapTest, ASearchFindsByNameAndAFailedOneSaysSoOverTheList) {
    openList();
    auto field = list->mySearchBar->textField();
    ASSERT_TRUE(driver().tap(*field));
    ASSERT_TRUE(driver().typeText("火锅"));
    // Calls the search bar's handler directly, as pressing the search key would.
    list->searchBarSearchButtonClicked(*list->mySearchBar);
    ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) == 2 && loadingDone(); }));
    // A search asks for 100 merchants at once, against 20 for a page of the plain list.
    for (const char* part : {R"("MerchantName":"火锅")", R"("PageIndex":1)", R"("PageSize":100)"})
        EXPECT_TRUE(sentHas(kListPath, part)) << sent(kListPath, "data");
    // Shenzhen's hot-pot places: two in Futian, two in Nanshan, one in Luohu.
    EXPECT_EQ(rows(), 5);

    // A failed search: the failure is said and the list comes back, not an empty result.
    server->script(kListPath, sandbox::Scripted::http(500), 1);
    list->searchBarSearchButtonClicked(*list->mySearchBar);
    ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) == 3 && loadingDone(); }));
    EXPECT_EQ(toast(), "获取商家信息失败");
    // The failure ends the search mode, so the 20 rows are those the list had before and its
    // load-more control is back.
    EXPECT_FALSE(list->isSearch);
    EXPECT_EQ(rows(), 20);
    EXPECT_FALSE(blankShows(*list->baseTableView));
    EXPECT_FALSE(list->loadMoreFooter->isHidden());

    // Emptying the field shows the list again without asking.
    list->searchBarSearchButtonClicked(*list->mySearchBar);
    // The search is repeated with success first, so that there is a result to leave when the field
    // is emptied.
    ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) == 4 && loadingDone(); }));
    EXPECT_EQ(rows(), 5);
    list->mySearchBar->setText("");
    list->searchBarTextDidChange(*list->mySearchBar, "");
    driver().wait(0.5);
    EXPECT_EQ(rows(), 20);
    // Still 4 requests: the 20 rows were kept from before the search and not fetched again.
    EXPECT_EQ(requestCount(kListPath), 4u);
}

// Before the monitor has first looked, the network is not known: the list shows its no-network page
// and asks for nothing until a reload finds it.
TEST_F(MerchantMapTest, ANetworkNotYetKnownShowsTheListsNoNetworkPage) {
    // Overrides the WiFi state from SetUp, and has to do so before the page is created and looks
    // at the network.
    net::Reachability::shared().forceStatus(net::Reachability::Status::Unknown);
    list = BusinessRootCtrl::create();
    show(list);
    ASSERT_TRUE(untilSettled([&] { return blankPageView(*list->view()) != nullptr; }));
    EXPECT_TRUE(seen("网络异常,请检查网络状态"));
    EXPECT_EQ(requestCount(kListPath), 0u);
    auto blank = blankPageView(*list->view());
    ASSERT_TRUE(blank && blank->reloadButton);
    // The network is restored before the tap, because the reload looks at the state again and
    // would otherwise end on the same page.
    net::Reachability::shared().forceStatus(net::Reachability::Status::ReachableViaWiFi);
    ASSERT_TRUE(driver().tap(*blank->reloadButton));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) == 1 && loadingDone(); }));
    EXPECT_FALSE(blankShows(*list->view()));
    EXPECT_EQ(rows(), 20);
}

TEST_F(MerchantMapTest, WithoutAPositionTheListAsksForACity) {
    // Turned off before the page is created, so that its first attempt to find the city already
    // fails.
    sdk::DevicePosition::shared().servicesEnabled = false;
    list = BusinessRootCtrl::create();
    show(list);
    // No merchant request is sent without a city, so the alert is the sign that the attempt is
    // over.
    ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "自动获取城市失败，请手动选择城市");
    EXPECT_TRUE(seen("获取定位信息失败，请选择一个城市\n或者打开定位服务后重试"));
    EXPECT_EQ(requestCount(kListPath), 0u);
    ASSERT_TRUE(driver().answerAlert("手动选择城市"));
    std::shared_ptr<SelectCityViewController> picker;
    ASSERT_TRUE(untilSettled([&] { return (picker = top<SelectCityViewController>()) != nullptr && loadingDone(); }));
    picker->callback("深圳");
    nav->popViewController(false);
    ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) == 1 && loadingDone(); }));
    // A chosen city stands in for the position in the search but supplies no coordinates, so none
    // may be sent.
    EXPECT_FALSE(sentHas(kListPath, "Latitude")) << sent(kListPath, "data");
    EXPECT_FALSE(sentHas(kListPath, "Longitude"));
    EXPECT_FALSE(blankShows(*list->view()));
    EXPECT_EQ(rows(), 20);
}

}  // namespace merchantmap_test
