// The partner shop's detail: pictures, address to the map, the call, the description.
#include "HttpKit/Shops/KXQRCodeShop.h"
#include "ShopsTestEnv.h"
#include "kit/KitImages.h"
#include "kit/widgets/PhotoBrowser.h"
#include "mapscreen/KXHotelMapViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shops/KXAroundMallDetailViewController.h"

// Drives the partner shop's detail screen against the local test server, from the first
// description request to the map, photo browser and phone call it leads to. Tests build a shop
// from JSON, and open() puts it in a new detail screen above an empty root and waits until the
// description request has been seen and the app is idle. Scripted replies must therefore be set
// before open(). The description arrives separately from the shop's own fields, so tests wait for
// it or make it fail on its own.
class ShopDetailTest : public ShopsTestEnv {
protected:
    std::shared_ptr<KXAroundMallDetailViewController> detail;

    // The parse result is dereferenced unchecked, so the text must be valid JSON.
    std::shared_ptr<KXQRCodeShop> shopOf(const char* json) {
        return KXQRCodeShop::initWithData(*fnd::json::parseNumbersAsText(json));
    }
    // A failed ASSERT in here ends only this helper, not the test that called it. The wait is for
    // the request and for idleness, not for a description, so it also completes when the reply is
    // dropped.
    void open(const std::shared_ptr<KXQRCodeShop>& shop) {
        auto root = ui::ViewController::create();
        show(root);
        detail = KXAroundMallDetailViewController::create();
        detail->setShop(shop);
        nav->pushViewController(detail, false);
        ASSERT_TRUE(untilSettled([&] { return requestCount(kDetailPath) > 0 && idle(); }));
    }
    // The picture links start with the local server's base address, so both are fetched from it.
    // Two links are what the "2张图片" label counts.
    std::shared_ptr<KXQRCodeShop> shenzhenShop() {
        return shopOf(R"({"store_id": "1001", "store_name": "星美国际影城（福田店）", "tel": "0755-80037037",
            "address": "深圳市福田区深南大道10号", "latitude": "22.539285", "longitude": "114.017321",
            "img_url": [")" +
                      server->baseUrl() + R"(/shops/img/1001-0_640X400.jpg", ")" + server->baseUrl() +
                      R"(/shops/img/1001-1_300X300.png"]})");
    }
    // Serves JSON assembled at run time; c_str() selects the other overload, so this does not call
    // itself.
    std::shared_ptr<KXQRCodeShop> shopOf(const std::string& json) { return shopOf(json.c_str()); }
};

TEST_F(ShopDetailTest, ShowsTheShopAndGrowsToItsDescription) {
    open(shenzhenShop());
    EXPECT_EQ(detail->title(), "商户详情");
    EXPECT_TRUE(shows("星美国际影城（福田店）"));
    EXPECT_TRUE(shows("2张图片"));
    EXPECT_TRUE(shows("深圳市福田区深南大道10号"));
    EXPECT_EQ(sent(kDetailPath, "merchant_id"), "1001");
    ASSERT_TRUE(until([&] { return !detail->merchantDescView->html().empty(); }));
    EXPECT_NE(detail->merchantDescView->html().find("会员凭二维码到店消费可获赠现金券"), std::string::npos);
    // The footer grew from its first 10 points to the whole description.
    EXPECT_GT(detail->merchantDescView->frame().height(), 40);
    // The footer must be exactly as tall as its content, so the description is neither cut nor
    // followed by a gap.
    EXPECT_EQ(detail->merchantDescView->frame().height(), detail->merchantDescView->contentHeight());
    EXPECT_EQ(detail->tableView->tableFooterView(), detail->merchantDescView);
    EXPECT_FALSE(hubShowing());
    ASSERT_TRUE(until([&] { return detail->tableView->visibleCells().size() == 2; }));
    auto cell = std::dynamic_pointer_cast<KXAroundMallSummaryCell>(detail->tableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    auto placeholder = kitImage("loading").size();
    // The loaded picture is told from the placeholder by width alone, so the served image must not
    // be as wide as "loading".
    EXPECT_TRUE(until([&] { return cell->bigPhotoView->image().size().width != placeholder.width; }));
    driver().wait(0.3);
    shot("shop-detail.png");
}

// A memory warning while another screen covers the detail gives up the description on its way;
// coming back asks once more, with only that one request in flight, and shows its answer.
TEST_F(ShopDetailTest, ADescriptionGivenUpForAMemoryWarningComesWhenTheScreenShowsAgain) {
    // The delay keeps the first reply pending while the screen is covered and the warning arrives.
    // It applies to one request only, so the second is answered without it.
    server->script(kDetailPath, sandbox::Scripted::delayed(std::chrono::milliseconds(1500)), 1);
    // The screen is pushed by hand because open() would wait for idleness, and by then the
    // description would no longer be on its way.
    show(ui::ViewController::create());
    detail = KXAroundMallDetailViewController::create();
    detail->setShop(shenzhenShop());
    nav->pushViewController(detail, false);
    ASSERT_TRUE(until([&] { return requestCount(kDetailPath) == 1; }));
    // Holding the old request lets the test check later that it has stopped and that the screen
    // has a different one in its place.
    auto givenUp = detail->detailRequest;
    nav->pushViewController(KXMallViewBaseController::create(), false);
    driver().wait(0.2);
    ui::Application::shared().simulateMemoryWarning();
    nav->popViewController(false);
    ASSERT_TRUE(until([&] { return requestCount(kDetailPath) == 2; }));
    EXPECT_FALSE(givenUp->inFlight());
    EXPECT_NE(detail->detailRequest, givenUp);
    ASSERT_TRUE(until([&] { return !detail->merchantDescView->html().empty() && loadingDone(); }));
    EXPECT_NE(detail->merchantDescView->html().find("会员凭二维码到店消费可获赠现金券"), std::string::npos);
    // Counted again after the answer is shown: the first request plus one repeat, with no further
    // one started along the way.
    EXPECT_EQ(requestCount(kDetailPath), 2u);
    EXPECT_EQ(detail->tableView->tableFooterView(), detail->merchantDescView);
    EXPECT_TRUE(shows("星美国际影城（福田店）"));
    EXPECT_FALSE(hubShowing());
    // Another warning once it has come: the screen is made again with its description.
    nav->pushViewController(KXMallViewBaseController::create(), false);
    driver().wait(0.2);
    ui::Application::shared().simulateMemoryWarning();
    nav->popViewController(false);
    // No request count is checked in this round, so the description may be kept or fetched again;
    // what matters is that it is back in the footer.
    ASSERT_TRUE(until([&] { return !detail->merchantDescView->html().empty() && loadingDone(); }));
    EXPECT_EQ(detail->tableView->tableFooterView(), detail->merchantDescView);
    EXPECT_FALSE(hubShowing());
}

// Losing the description must cost nothing else: the loading sign goes away and the address, which
// comes from the shop itself, is still shown.
TEST_F(ShopDetailTest, AFailedDescriptionLeavesTheRestUsable) {
    server->script(kDetailPath, sandbox::Scripted::drop(), 1);
    open(shenzhenShop());
    EXPECT_TRUE(detail->merchantDescView->html().empty());
    EXPECT_FALSE(hubShowing());
    EXPECT_TRUE(shows("深圳市福田区深南大道10号"));
}

TEST_F(ShopDetailTest, TheAddressOpensTheMapOnlyWithAPosition) {
    struct Case {
        const char* lat;
        const char* lng;
        bool map;
    } cases[] = {{"22.539285", "114.017321", true}, {"0", "114.017321", true}, {"0", "0", false}};
    for (const auto& c : cases) {
        open(shopOf(
            std::string(R"({"store_id": "1004", "store_name": "川西坝子火锅", "address": "深圳市宝安区新安路19号",
            "latitude": ")") +
            c.lat + R"(", "longitude": ")" + c.lng + R"("})"));
        // The address can be tapped in all three cases; without a position the tap answers with a
        // toast instead of the map.
        ASSERT_TRUE(tapText("深圳市宝安区新安路19号"));
        driver().wait(0.6);
        auto map = top<KXHotelMapViewController>();
        if (!c.map) {
            EXPECT_FALSE(map);
            EXPECT_EQ(toastText(), "该商户没有录入地理位置信息，无法定位");
            continue;
        }
        ASSERT_TRUE(map) << c.lat;
        EXPECT_EQ(map->annotationTitle, "川西坝子火锅");
        EXPECT_FALSE(map->showAroundShops);
        EXPECT_EQ(map->coorType, 1);
        // The expected values go through float before double because the map's coordinates carry
        // float precision. Near 114 neighbouring floats are about 0.0000076 apart, so comparing
        // with the plain double 114.017321 would fail.
        EXPECT_DOUBLE_EQ(map->location.latitude, static_cast<double>(std::stof(c.lat)));
        EXPECT_DOUBLE_EQ(map->location.longitude, static_cast<double>(114.017321f));
    }
}

// The large and the small picture both lead to the same browser of two photos, starting at index
// 0. Each round pops the browser so that the next picture can be tapped on the detail screen.
TEST_F(ShopDetailTest, EitherPictureOpensTheBrowserAtTheFirst) {
    open(shenzhenShop());
    auto cell = std::dynamic_pointer_cast<KXAroundMallSummaryCell>(detail->tableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    for (auto picture : {cell->bigPhotoView, cell->photoView}) {
        ASSERT_TRUE(driver().tap(*picture));
        driver().wait(0.6);
        auto browser = std::dynamic_pointer_cast<PhotoBrowser>(nav->topViewController());
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->numberOfPhotos(), 2u);
        EXPECT_EQ(browser->currentIndex(), 0u);
        nav->popViewController(false);
        driver().wait(0.3);
    }
}

TEST_F(ShopDetailTest, TheCallAsksFirstAndDialsTheShop) {
    open(shenzhenShop());
    ASSERT_TRUE(tapId("shop-call"));
    // The question shows the number, and the tel: link is opened after the member confirms.
    EXPECT_EQ(alertMessage(), "是否向0755-80037037拨打电话?");
    driver().answerAlert("确定");
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel:0755-80037037");
}

// The scripted page tries to leave in two ways, by a refresh after one second and by links.
// Neither may change the address, the content or the back history.
TEST_F(ShopDetailTest, TheDescriptionStaysWhereItIsWhateverThePageAsks) {
    // This target is on the local server so that an attempt to load it would show up in
    // requestCount().
    const std::string elsewhere = server->baseUrl() + "/shops/elsewhere";
    server->script(kDetailPath,
                   sandbox::Scripted::raw("<html><head><meta http-equiv=\"refresh\" content=\"1; url=" + elsewhere +
                                              "\"></head><body><p>会员凭二维码到店消费可获赠现金券</p>"
                                              "<a href=\"http://phish.example/win\">领奖</a></body></html>",
                                          "text/html; charset=UTF-8"),
                   1);
    open(shenzhenShop());
    auto web = detail->merchantDescView;
    // Loading must have finished before the address and content are recorded, or the page's own
    // arrival would look like a change.
    ASSERT_TRUE(until([&] { return !web->html().empty() && !web->isLoading(); }));
    const std::string page = web->html(), at = web->currentURL();
    driver().wait(3);  // past the refresh
    web->clickLink("http://phish.example/win");
    web->clickLink(elsewhere);
    driver().wait(1);
    EXPECT_EQ(web->currentURL(), at);
    EXPECT_EQ(web->html(), page);
    EXPECT_EQ(requestCount("/shops/elsewhere"), 0u);
    EXPECT_FALSE(web->canGoBack());
}

// Despite the test's name, a plus sign and hyphens are kept as well. "+86 755-8003 7037" loses
// just its spaces and becomes "+86755-80037037"; the text after the semicolon and the trailing
// newline also disappear.
TEST_F(ShopDetailTest, OnlyTheDigitsOfTheNumberAreDialled) {
    struct Case {
        const char* tel;
        const char* dialled;
    } cases[] = {{"+86 755-8003 7037", "tel:+86755-80037037"},
                 {"0755-80037037;x=//evil.example", "tel:0755-80037037"},
                 {"0755-80037037\n", "tel:0755-80037037"}};
    for (const auto& c : cases) {
        // Building the JSON through the library escapes the newline in the third number, which
        // would be invalid raw inside a JSON string.
        auto json =
            nlohmann::ordered_json{{"store_id", "1001"}, {"store_name", "星美国际影城（福田店）"}, {"tel", c.tel}};
        open(shopOf(json.dump()));
        ASSERT_TRUE(tapId("shop-call"));
        ASSERT_TRUE(driver().answerAlert("确定"));
        // Calling back() on an empty list is undefined, so the test stops here if nothing was
        // opened.
        ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
        EXPECT_EQ(ui::Application::shared().openedURLs().back(), c.dialled) << c.tel;
    }
}
