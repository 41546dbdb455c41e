/*
 * Drives the hotel detail screen against a sandbox server: pushes it with a summary and a stay,
 * taps its rows, and checks what is drawn and what was requested. A test that needs an odd reply
 * scripts the server before the request that should get it goes out. Table section 0 holds the
 * summary, section 1 the address and details rows, section 2 the stay followed by room types and
 * their plans, so row numbers in section 2 shift whenever a type opens or closes. The picture
 * tests also compare screen pixels with the image the server hands out.
 */
#include <httplib.h>
#include <algorithm>

#include "HotelTestEnv.h"
#include "hotel/Screens.h"
#include "hotel/detail/KXHotelDetailViewController.h"
#include "hotel/detail/KXHotelInfoViewController.h"
#include "hotel/order/KXHotelFillOrderViewController.h"
#include "kit/AppShell.h"
#include "kit/widgets/PhotoBrowser.h"
#include "mapscreen/KXHotelMapViewController.h"
#include "platform/ui/ImageView.h"

namespace {

// Used both to script replies and to look up what the app sent, so it has to match the path the
// app requests exactly.
constexpr const char* kDetailScreenPath = "/product/getProductInfo.action";
constexpr const char* kPicturesPath = "/hotel/v2/api/hotels/hotel_image_list";

// Counts requests for the login view instead of showing one, which lets a booking test see that
// sign-in was asked for while the detail screen stays where it is.
struct SignInShell : AppShell {
    int asked = 0;
    void loadLoginView() override { ++asked; }
    // As the app's shell does for -1 and 918.
    void dismissLoadHub() override { KXLoadHubView::dismiss(); }
};

}  // namespace

class HotelDetailScreenTest : public HotelTestEnv {
protected:
    // Kept by the fixture as its own type, because tests read the counter after the shell has been
    // handed over as the shared AppShell.
    std::shared_ptr<SignInShell> shell = std::make_shared<SignInShell>();

    void SetUp() override {
        HotelTestEnv::SetUp();
        registerHotelScreens();
        AppShell::setShared(shell);
    }
    void TearDown() override {
        // The shared shell is cleared before the base tears down, so nothing of this test's shell
        // is left for the next test.
        AppShell::setShared(nullptr);
        HotelTestEnv::TearDown();
    }

    // The detail as the result list opens it, once both calls answered.
    std::shared_ptr<KXHotelDetailViewController> openDetail(const std::string& id = "300003") {
        show(KXHotelViewBaseController::create());
        auto detail = KXHotelDetailViewController::create();
        // The summary and both dates are set before the push, since the requests checked by the
        // tests carry this id and stay. Any id other than 300003 gets a generic name.
        auto summary = KXHotelListSummary::create();
        summary->productId = id;
        summary->productName = id == "300003" ? "深圳汉庭酒店东门店" : "列表酒店";
        detail->hotleSummary = summary;
        detail->checkInDate = "2026-01-05";
        detail->checkOutDate = "2026-01-07";
        nav->pushViewController(detail, true);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a timeout the caller still gets the screen and its own checks go
        // on.
        EXPECT_TRUE(untilSettled([&] { return bothAnswered(*detail); }));
        driver().wait(0.5);
        return detail;
    }
    // The app has taken both replies in. The sandbox having been asked is not enough: on a busy
    // machine the picture list can still be on its way, and a tap on the picture then opens nothing.
    static bool bothAnswered(const KXHotelDetailViewController& d) {
        // The null test comes before inFlight() because the picture request may not exist yet.
        // Without it, a screen that has not started that request would crash the wait or pass as
        // answered.
        return !d.isLoading && d.imageRequest && !d.imageRequest->inFlight();
    }
    std::shared_ptr<ui::TableViewCell> cellAt(const std::shared_ptr<KXHotelDetailViewController>& d, int section,
                                              int row) {
        return d->tableView->cellForRowAtIndexPath({section, row});
    }
    // Scrolls the row to the top without animation, then looks its cell up and taps it. The fatal
    // assertions end this helper alone: the calling test continues, so a missed row shows up there
    // as further failures.
    void tapRow(const std::shared_ptr<KXHotelDetailViewController>& d, int section, int row) {
        d->tableView->scrollToRowAtIndexPath({section, row}, ui::TableViewScrollPosition::Top, false);
        driver().wait(0.1);
        auto cell = cellAt(d, section, row);
        ASSERT_TRUE(cell) << section << "/" << row;
        ASSERT_TRUE(driver().tap(*cell)) << section << "/" << row;
        // Gives the rows, a pop-up or a pushed screen time to appear before the caller looks at
        // them.
        driver().wait(0.5);
    }
};

TEST_F(HotelDetailScreenTest, ShowsTheHotelItsRowsAndTheRoomTypesOfTheStay) {
    auto d = openDetail();
    EXPECT_EQ(sent(kDetailScreenPath, "productId"), "300003");
    EXPECT_EQ(sent(kPicturesPath, "hotelId"), "300003");
    EXPECT_TRUE(driver().findByText("酒店详情"));
    // The picture count shows once the picture is in.
    ASSERT_TRUE(runUntil([&] {
        // The cell is fetched anew on each pass, so a table reload in the meantime cannot leave
        // the wait watching a stale one. A missing cell or one of another class just counts as not
        // ready.
        auto summary = std::dynamic_pointer_cast<KXHotelDetailSummaryCell>(cellAt(d, 0, 0));
        return summary && !summary->hotelPicTotaLab->isHidden();
    }));
    driver().wait(0.1);
    for (const char* text : {"深圳汉庭酒店东门店", "经济型", "4.4分", "6张", "东门街16号", "查看地图", "2005开业",
                             "查看详情", "高级大床房", "豪华双床房", "面积:32 床型:大床1.8米"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    EXPECT_EQ(d->tableView->numberOfRowsInSection(2), 3);  // the stay and two room types
    // Plan names belong to a room type that has been opened, so a fresh screen must not show this
    // one.
    EXPECT_FALSE(driver().findByText("标准价（不含早）"));
    // Fails only when the loading hub is up while loading has not finished; a hub seen after
    // loading is done is accepted.
    EXPECT_FALSE(KXLoadHubView::isShowing() && !loadingDone());
}

TEST_F(HotelDetailScreenTest, ARoomTypeOpensIntoItsPlansOneAtATime) {
    auto d = openDetail();
    tapRow(d, 2, 1);
    // Opening the type at row 1 puts its three plans at rows 2 to 4 and pushes the second type
    // from row 2 to row 5: 3 + 3 = 6.
    ASSERT_EQ(d->tableView->numberOfRowsInSection(2), 6);
    driver().wait(1);
    ASSERT_TRUE(driver().waitIdle()) << "the rooms' pictures still coming";
    shot("hotel-rooms.png");
    auto first = std::dynamic_pointer_cast<KXHotelDetailRoomSubCell>(cellAt(d, 2, 2));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLabel->text(), "标准价（不含早）");
    EXPECT_EQ(first->priceLabel->text(), "¥145");
    EXPECT_EQ(first->pointLabel->text(), "送14现金券");
    EXPECT_EQ(first->checkBtn->currentTitle(), "预订");
    EXPECT_FALSE(first->icon->isHidden());
    // Row 3 is the second plan of the opened type. Its button text differs from the first plan's
    // because it is paid in advance, and the booking test relies on this same row.
    auto prepaid = std::dynamic_pointer_cast<KXHotelDetailRoomSubCell>(cellAt(d, 2, 3));
    EXPECT_EQ(prepaid->checkBtn->currentTitle(), "预付");
    EXPECT_TRUE(std::dynamic_pointer_cast<KXHotelRoomTypeCell>(cellAt(d, 2, 1))->expanded());

    // The second room type: the first closes.
    tapRow(d, 2, 5);
    // Still 6, but laid out differently: the stay, type one at row 1, type two at row 2 and its
    // three plans at rows 3 to 5. That is why row 2 is now a Room and row 3 belongs to group 1,
    // counted from zero.
    EXPECT_EQ(d->tableView->numberOfRowsInSection(2), 6);
    EXPECT_EQ(d->roomRowAt(2).kind, KXHotelDetailViewController::RoomRow::Room);
    EXPECT_EQ(d->roomRowAt(3).group, 1u);
    auto twin = std::dynamic_pointer_cast<KXHotelDetailRoomSubCell>(cellAt(d, 2, 3));
    EXPECT_EQ(twin->priceLabel->text(), "¥167");
    // Tapping the open type's own row closes it, leaving the stay and the two types.
    tapRow(d, 2, 2);
    EXPECT_EQ(d->tableView->numberOfRowsInSection(2), 3);
}

TEST_F(HotelDetailScreenTest, PlanRowsShowNoPriceOddSuppliersAndClosedPlans) {
    fnd::Value plans = fnd::Value::array();
    struct Row {
        const char *fee, *supplier, *status;
    };
    // Both plans share the room type name A, so they land under one type at rows 2 and 3. The fee
    // doubles as id and plan name, which keeps the two apart.
    for (const Row& r : {Row{"0", "00002", "1"}, Row{"358.6", "00009", "0"}})
        plans.push_back({{"productSKUId", r.fee},
                         {"roomTypeName", "A"},
                         {"roomRatePlanName", r.fee},
                         {"attributeValue1", r.supplier},
                         {"expandedResponse", {{"averageFee", r.fee}, {"status", r.status}}}});
    // The final 1 limits the script to a single reply, here the one for the first load.
    server->script(kDetailScreenPath,
                   sandbox::Scripted::withJson({{"status", "200"}, {"data", {{"productSKUArray", plans}}}}), 1);
    auto d = openDetail();
    tapRow(d, 2, 1);
    auto none = std::dynamic_pointer_cast<KXHotelDetailRoomSubCell>(cellAt(d, 2, 2));
    auto odd = std::dynamic_pointer_cast<KXHotelDetailRoomSubCell>(cellAt(d, 2, 3));
    ASSERT_TRUE(none && odd);
    // A fee of 0 is shown as having no price rather than as ¥0.
    EXPECT_EQ(none->priceLabel->text(), "¥暂无价格");
    EXPECT_FALSE(none->icon->isHidden());
    // 358.6 is rounded to the nearest whole yuan, giving 359; cutting off the fraction would give
    // 358.
    EXPECT_EQ(odd->priceLabel->text(), "¥359");
    // The icon follows the supplier: shown for 00002 above, hidden for 00009. The disabled button
    // below comes from status 0.
    EXPECT_TRUE(odd->icon->isHidden());
    EXPECT_FALSE(odd->checkBtn->isEnabled());
    // A closed plan still opens its pop-up.
    tapRow(d, 2, 3);
    EXPECT_TRUE(driver().findByText("立即预订"));
}

TEST_F(HotelDetailScreenTest, BookingAsksForSignInThenOpensTheBookingForm) {
    auto d = openDetail();
    tapRow(d, 2, 1);
    tapRow(d, 2, 3);  // the prepaid plan
    ASSERT_TRUE(driver().tap("立即预付"));
    driver().wait(0.5);
    // Signed out, the booking tap reaches the shell's login request exactly once and no form is
    // pushed.
    EXPECT_EQ(shell->asked, 1);
    EXPECT_FALSE(top<KXHotelFillOrderViewController>());

    signIn("100861");
    // The room type is still open from before, so row 3 is the prepaid plan again and needs no
    // second tap on row 1.
    tapRow(d, 2, 3);
    auto popUp = driver().find<KXHotelRoomView>();
    ASSERT_TRUE(popUp);
    // Waits for an image wider than 100, so the screenshot is taken with the room's picture in
    // place.
    ASSERT_TRUE(runUntil([&] { return popUp->pictureView->image().size().width > 100; }));
    driver().wait(0.5);
    shot("hotel-room-popup.png");
    ASSERT_TRUE(driver().tap("立即预付"));
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelFillOrderViewController>() != nullptr; }));
    auto form = top<KXHotelFillOrderViewController>();
    EXPECT_TRUE(form->isPrePay);
    EXPECT_EQ(form->checkInDate, "2026-01-05");
    ASSERT_TRUE(form->roomInfo);
    // The id carries the check-in date and the number of nights, 5 to 7 January being 2, which
    // ties the form to the stay as well as to the plan.
    EXPECT_EQ(form->roomInfo->productSKUId.value_or(""), "30000301B-20260105-2");
    EXPECT_TRUE(untilSettled([&] { return driver().findByText("入住时间:2026-01-05") != nullptr; }));
    EXPECT_TRUE(driver().findByText("深圳汉庭酒店东门店"));
}

TEST_F(HotelDetailScreenTest, AFailedReloadForNewDatesKeepsTheOldDatesWithTheOldRooms) {
    auto d = openDetail();
    // Covers a server error, two replies refused by status and a dropped connection. Each must end
    // the same way, with the screen usable again and no hub left over.
    for (auto fault : {sandbox::Scripted::http(500), sandbox::Scripted::reply("-1", "账号在其他设备登录"),
                       sandbox::Scripted::reply("918", "请升级为正式会员"), sandbox::Scripted::drop()}) {
        server->script(kDetailScreenPath, fault, 1);
        d->didSelectCheckInDate("2026-01-10", "周六", "2026-01-12", "周一");
        ASSERT_TRUE(untilSettled([&] { return !d->isLoading; }));
        // The dates must go back with the failed reload, because the rooms still listed are priced
        // for the old stay; new dates above old rooms would mislead the guest.
        EXPECT_EQ(d->checkInDate, "2026-01-05");
        EXPECT_EQ(d->checkOutDate, "2026-01-07");
        EXPECT_TRUE(d->tableView->userInteractionEnabled);
        EXPECT_FALSE(hubShowing());
        EXPECT_EQ(d->tableView->numberOfRowsInSection(2), 3);
    }
    // A good reload takes the new stay with its own rooms; the pictures are not asked again.
    size_t pictures = requestCount(kPicturesPath);
    d->didSelectCheckInDate("2026-01-10", "周六", "2026-01-13", "周二");
    ASSERT_TRUE(untilSettled([&] { return !d->isLoading; }));
    EXPECT_EQ(d->checkOutDate, "2026-01-13");
    // The total for 10 to 13 January, three nights: 3 × 145 = 435, with 145 being the nightly
    // price shown on the first plan.
    EXPECT_EQ(d->hotelInfoDetail->roomItems[0][0]->price.value_or(""), "435.00");
    EXPECT_EQ(requestCount(kPicturesPath), pictures);
}

TEST_F(HotelDetailScreenTest, ARefusedFirstLoadShowsTheListedHotelAndTheServersReason) {
    // Built by hand instead of through openDetail, as this test needs an address in the summary
    // and a stay the server refuses.
    show(KXHotelViewBaseController::create());
    auto d = KXHotelDetailViewController::create();
    auto summary = KXHotelListSummary::create();
    summary->productId = "300003";
    summary->productName = "深圳汉庭酒店东门店";
    summary->address = "东门街16号";
    d->hotleSummary = summary;
    d->checkInDate = "2026-01-05";
    d->checkOutDate = "2026-01-28";  // 23 nights
    nav->pushViewController(d, true);
    ASSERT_TRUE(untilSettled([&] { return bothAnswered(*d); }));
    driver().wait(0.5);
    // With no detail taken in, the name and address drawn below can come only from the list's
    // summary, next to the server's own reason: 23 nights exceed its limit of 20.
    EXPECT_FALSE(d->hotelInfoDetail);
    for (const char* text : {"深圳汉庭酒店东门店", "东门街16号", "入住时间不能超过20天"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    EXPECT_FALSE(hubShowing());
    // Nothing of the detail to open yet.
    tapRow(d, 1, 0);
    EXPECT_EQ(top<KXHotelDetailViewController>(), d);

    // A stay the server takes brings the hotel and drops the reason.
    d->didSelectCheckInDate("2026-01-10", "周六", "2026-01-12", "周一");
    ASSERT_TRUE(untilSettled([&] { return !d->isLoading; }));
    ASSERT_TRUE(d->hotelInfoDetail);
    EXPECT_FALSE(driver().findByText("入住时间不能超过20天"));
    EXPECT_EQ(d->tableView->numberOfRowsInSection(2), 3);
}

TEST_F(HotelDetailScreenTest, TheAddressOpensTheMapAndTheDetailsRowTheFacilities) {
    auto d = openDetail();
    tapRow(d, 1, 0);
    auto map = top<KXHotelMapViewController>();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->annotationTitle, "深圳汉庭酒店东门店");
    EXPECT_TRUE(map->showAroundShops);
    EXPECT_EQ(map->aroundButtons.size(), 4u);
    // Back to the detail before the next tap; the wait lets it become the top screen again.
    nav->popViewController(false);
    driver().wait(0.5);
    tapRow(d, 1, 1);
    EXPECT_TRUE(top<KXHotelInfoViewController>());
}

// The picture as the sandbox serves it, decoded whole.
static gfx::Image servedPicture(const sandbox::Server& server, const std::string& path) {
    // Fetches the picture directly over HTTP, outside the app, so the comparison does not depend
    // on the app's own loading or decoding.
    httplib::Client client(server.baseUrl());
    auto res = client.Get(path);
    EXPECT_TRUE(res && res->status == 200) << path;
    // EXPECT does not stop the function, so a missing reply must leave here before it is
    // dereferenced. The empty image then fails the size checks in the caller.
    if (!res) return {};
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/jpeg");
    return gfx::Image::decode(res->body, 1);
}

// What share of a 9 by 9 lattice of points over the view shows the served picture's pixel under it,
// the picture drawn whole into the view.
static double shareShowing(testing::Driver& driver, const ui::View& view, const gfx::Image& served,
                           double windowWidth) {
    // Converting to a null view gives window coordinates, the same space the snapshot covers.
    gfx::Rect frame = view.convertRectTo(view.bounds(), nullptr);
    gfx::Image drawn = driver.snapshot();
    // Snapshot pixels per window point: a 640 pixel wide snapshot of a 320 point window gives 2.
    const double px = drawn.pixelWidth() / windowWidth;
    int alike = 0, points = 0;
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j) {
            // Tenths 1 to 9 keep the points off the edges, where neighbouring content could blend
            // in. For a view 320 wide at x 0 they run from 32 to 288.
            const double x = frame.x() + frame.width() * i / 10, y = frame.y() + frame.height() * j / 10;
            if (y < 64) continue;  // under the bar
            // The same fraction of the served picture: in one of 640 by 400, i = 1 and j = 1 give
            // pixel 64, 40. This holds only while the picture fills the view uncropped.
            const int sx = served.pixelWidth() * i / 10, sy = served.pixelHeight() * j / 10;
            ++points;
            // The tolerance of 40 of 255 levels leaves room for the change in colours when the
            // picture is scaled.
            if (drawn.pixel(int(x * px), int(y * px)).approxEquals(served.pixel(sx, sy), 40.0 / 255)) ++alike;
        }
    // A view lying wholly under the bar has no points; 0 avoids dividing by zero and fails the
    // caller's check.
    return points ? double(alike) / points : 0;
}

TEST_F(HotelDetailScreenTest, ThePictureCountOpensTheHotelsPicturesOnTheirGrid) {
    auto d = openDetail();
    ASSERT_TRUE(driver().tapTestId("hotel.detail.picture"));
    ASSERT_TRUE(untilSettled([&] { return top<PhotoBrowser>() != nullptr; }));
    auto browser = top<PhotoBrowser>();
    const std::string base = server->baseUrl();
    const std::string firstBig = d->photos[0].url.value_or("");
    // rfind from position 0 tests for a prefix. The address must begin with the server's base
    // before substr can cut that off to leave the path.
    ASSERT_EQ(firstBig.rfind(base, 0), 0u) << firstBig;

    // The grid first: each picture's thumbnail, from its small address.
    ASSERT_EQ(d->thumbs.size(), 6u);
    std::vector<std::shared_ptr<ui::ImageView>> thumbs;
    for (size_t i = 0; i < 6; ++i) {
        auto thumb =
            std::dynamic_pointer_cast<ui::ImageView>(driver().findByTestId("photo.thumb." + std::to_string(i)));
        ASSERT_TRUE(thumb) << i;
        thumbs.push_back(thumb);
    }
    ASSERT_TRUE(untilSettled(
        [&] { return std::all_of(thumbs.begin(), thumbs.end(), [](auto& t) { return !t->image().isNull(); }); }));
    for (auto& thumb : thumbs) EXPECT_TRUE(driver().isVisible(*thumb));
    const std::string small = d->thumbs[1].url.value_or("");
    gfx::Image servedSmall = servedPicture(*server, small.substr(base.size()));
    ASSERT_EQ(servedSmall.pixelWidth(), 240);
    // With all 81 points counted, 0.9 asks for at least 73 to match.
    EXPECT_GE(shareShowing(driver(), *thumbs[1], servedSmall, app->window().bounds().width()), 0.9);
    EXPECT_EQ(requestCount(firstBig.substr(base.size())), 0u) << "no large picture while the grid shows";

    // A thumbnail opens its page, the picture whole on it.
    ASSERT_TRUE(driver().tap(*thumbs[1]));
    ASSERT_TRUE(untilSettled([&] { return browser->photoState(1) == PhotoBrowser::PhotoState::Shown; }));
    EXPECT_FALSE(browser->isShowingGrid());
    EXPECT_TRUE(driver().findByText("2/6"));
    const std::string big = d->photos[1].url.value_or("");
    gfx::Image served = servedPicture(*server, big.substr(base.size()));
    // 640 pixels wide against the thumbnail's 240 shows that the page uses the large address.
    ASSERT_EQ(served.pixelWidth(), 640);
    ASSERT_EQ(served.pixelHeight(), 400);
    auto page = browser->photoView(1);
    gfx::Rect frame = page->convertRectTo(page->bounds(), nullptr);
    EXPECT_NEAR(frame.x(), 0, 0.5);
    EXPECT_NEAR(frame.width(), 320, 0.5);
    // Fitted to the 320 point width, 640 by 400 is halved to 320 by 200, so the whole picture
    // shows in its own proportions.
    EXPECT_NEAR(frame.height(), 200, 0.5);
    EXPECT_GE(shareShowing(driver(), *page, served, app->window().bounds().width()), 0.9);

    // From a page to the grid and back to another page.
    ASSERT_TRUE(tapText("缩略图"));
    ASSERT_TRUE(untilSettled([&] { return browser->isShowingGrid(); }));
    // These are the views found when the grid first opened, so the test relies on the browser
    // keeping them while a page is shown.
    EXPECT_TRUE(driver().isVisible(*thumbs[0]));
    ASSERT_TRUE(driver().tap(*thumbs[0]));
    ASSERT_TRUE(untilSettled([&] { return browser->photoState(0) == PhotoBrowser::PhotoState::Shown; }));
    EXPECT_TRUE(driver().findByText("1/6"));
}

TEST_F(HotelDetailScreenTest, AHotelPictureThatCannotLoadSaysSo) {
    auto d = openDetail();
    ASSERT_GE(d->pictureList.size(), 2u);
    const std::string base = server->baseUrl();
    const std::string second = d->pictureList[1].bigUrl;
    ASSERT_EQ(second.rfind(base, 0), 0u) << second;
    // Scripted for one reply only: the first request for the second picture fails, and the reload
    // further down gets the real file.
    server->script(second.substr(base.size()),
                   sandbox::Scripted::http(404, "<html><body><h1>404 Not Found</h1></body></html>"), 1);
    ASSERT_TRUE(driver().tapTestId("hotel.detail.picture"));
    ASSERT_TRUE(untilSettled([&] { return top<PhotoBrowser>() != nullptr; }));
    auto browser = top<PhotoBrowser>();
    ASSERT_TRUE(driver().tapTestId("photo.thumb.0"));
    ASSERT_TRUE(untilSettled([&] { return browser->photoState(0) == PhotoBrowser::PhotoState::Shown; }));
    // Drags from right to left to reach the second page, once the first is known to have loaded.
    driver().swipe({280, 300}, {20, 300});
    ASSERT_TRUE(untilSettled([&] { return browser->photoState(1) == PhotoBrowser::PhotoState::Failed; }));
    EXPECT_TRUE(driver().findByText("2/6"));
    EXPECT_EQ(driver().drawnTextFault("图片加载失败"), "");
    // The failure text must not expose the picture's raw address.
    EXPECT_FALSE(driver().findByText(second));
    // Asked again, the picture comes.
    ASSERT_TRUE(tapText("重新加载"));
    ASSERT_TRUE(untilSettled([&] { return browser->photoState(1) == PhotoBrowser::PhotoState::Shown; }));
    EXPECT_FALSE(driver().findByText("图片加载失败"));
}

TEST_F(HotelDetailScreenTest, PicturesWithoutALargeAddressStayOutOfTheBrowser) {
    server->script(kPicturesPath,
                   sandbox::Scripted::withJson({{"status", "200"},
                                                {"data",
                                                 {{{"bigUrl", "http://p/1b.jpg"}, {"midUrl", "http://p/1m.jpg"}},
                                                  {{"bigUrl", ""}, {"midUrl", "http://p/2m.jpg"}},
                                                  {{"bigUrl", "http://p/3b.jpg"}, {"midUrl", "http://p/3m.jpg"}}}}}),
                   1);
    auto d = openDetail();
    ASSERT_TRUE(driver().tapTestId("hotel.detail.picture"));
    ASSERT_TRUE(untilSettled([&] { return top<PhotoBrowser>() != nullptr; }));
    // The middle picture has an empty large address and is dropped from both lists, so index 1 is
    // the third picture in each. Dropping it from one list alone would pair thumbnails with the
    // wrong pages.
    ASSERT_EQ(d->photos.size(), 2u);
    EXPECT_EQ(d->photos[1].url.value_or(""), "http://p/3b.jpg");
    EXPECT_EQ(d->thumbs[1].url.value_or(""), "http://p/3m.jpg");
}

TEST_F(HotelDetailScreenTest, AReplyWithoutAHotelLeavesOnlyTheStayAndTheDetailsRow) {
    // The status is a success but data is text instead of an object, so the load succeeds without
    // giving a hotel.
    server->script(kDetailScreenPath, sandbox::Scripted::withJson({{"status", "200"}, {"data", "none"}}), 1);
    auto d = openDetail();
    EXPECT_FALSE(d->hotelInfoDetail);
    EXPECT_EQ(d->tableView->numberOfRowsInSection(2), 1);
    EXPECT_TRUE(driver().findByText("酒店详情"));
    // Without a hotel there is no map to open from this row, so the detail stays on top.
    tapRow(d, 1, 0);
    EXPECT_EQ(top<KXHotelDetailViewController>(), d);
}
