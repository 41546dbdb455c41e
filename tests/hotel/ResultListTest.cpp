/*
 * Tests the hotel result list against the sandbox server: paging, rows, sorting, filters, failures
 * and the bar that slides away. A test opens the list with openList, acts on it through the
 * driver, and waits with untilSettled until loading has ended before it reads the rows or the last
 * request sent. A special answer is scripted before the step that sends the search, and with a
 * count of 1 it serves one request, so the next one gets the sandbox's normal data.
 */
#include "HotelTestEnv.h"
#include "hotel/detail/KXHotelDetailViewController.h"
#include "hotel/detail/KXHotelListCell.h"
#include "hotel/detail/KXHotelSortView.h"
#include "hotel/search/KXConditionSettingViewController.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "kit/widgets/RWSegmentControl.h"
#include "platform/ui/ImageView.h"

class HotelResultListTest : public HotelTestEnv {
protected:
    std::shared_ptr<KXHotelListViewController> list;

    // Scrolls to the end of the list and waits for the page that asks for.
    void scrollToEnd() {
        auto& t = *list->tableView;
        // Going to the top first makes the jump to the end a real movement even when the list
        // already stands there, as it may when this is called several times in a row.
        t.setContentOffset({0, 0});
        // The last offset is the content height less the visible height. max keeps it at 0 when
        // the rows do not fill the table.
        t.setContentOffset({0, std::max(0.0, t.contentSize().height - t.frame().height())});
        ASSERT_TRUE(untilSettled([&] { return !list->loading; }));
    }
    std::string footerText() { return list->footer->loadText->text(); }
    std::shared_ptr<KXHotelListCell> row(int i) {
        // Gives null when there is no cell for the row or it is of another class, so check the
        // result before using it.
        return std::dynamic_pointer_cast<KXHotelListCell>(list->tableView->cellForRowAtIndexPath({0, i}));
    }
    // A price may be set as attributed or as plain text, so the attributed one is read first and
    // the plain one is the fallback.
    static std::string priceShown(const KXHotelListCell& cell) {
        auto a = cell.hotelPriceLabel->attributedText();
        return a ? a->text : cell.hotelPriceLabel->text();
    }
    // An empty result means that no message is showing, whether the view was never made or is
    // hidden.
    std::string nullText() { return list->nullView && !list->nullView->isHidden() ? list->nullView->descInfo() : ""; }
    void tapBar(int index) {
        auto& bar = *list->segmentBar;
        // Converting to no view gives window coordinates, which tapAt needs.
        auto f = bar.convertRectTo(bar.bounds(), nullptr);
        // The bar has three equal parts and the tap lands in the middle of one: index 2 is at 2.5
        // / 3, or about 83% of the width.
        driver().tapAt({f.x() + f.width() * (index + 0.5) / 3, f.y() + f.height() / 2});
        driver().wait(0.5);
    }
};

TEST_F(HotelResultListTest, PagesTwentyAtATimeUntilAPageComesBackEmpty) {
    list = openList(conditionIn("深圳"));
    EXPECT_EQ(list->hotelList.size(), 20u);
    EXPECT_EQ(list->title(), "酒店列表");
    EXPECT_EQ(sent(kSearchPath, "pageNo"), "1");
    // Dragged to its end: page 2 brings 10, an empty page 3 ends the list, and nothing follows.
    EXPECT_EQ(AppTestEnv::scrollToEnd(
                  *list->tableView, kSearchPath, [&] { return !list->loading && loadingDone(); },
                  [&] { return !list->more; }),
              2u);
    EXPECT_EQ(sent(kSearchPath, "pageNo"), "3");
    EXPECT_EQ(list->hotelList.size(), 30u);
    EXPECT_EQ(footerText(), "加载完成");
    EXPECT_FALSE(hubShowing());
}

TEST_F(HotelResultListTest, ARowShowsItsHotel) {
    list = openList(conditionIn("深圳"));
    auto cell = row(0);
    ASSERT_TRUE(cell);
    auto& first = *cell;
    EXPECT_EQ(first.hotelNameLabel->text(), "深圳香格里拉酒店华强店");
    EXPECT_EQ(priceShown(first), "¥1541.5起");
    EXPECT_EQ(first.hotelStarLabel->text(), "五星级");
    EXPECT_EQ(first.hotelZoneLabel->text(), "华强北商业区");
    // An empty answer means that the driver found no fault in how the text is drawn, which the
    // label's text alone would not show.
    for (const char* text : {"深圳香格里拉酒店华强店", "¥1541.5起", "五星级", "华强北商业区"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    // The picture loads after the row appears; its width is 0 until then.
    ASSERT_TRUE(until([&] { return first.hotelImageView->image().size().width > 0; }));

    // A row opens the detail with the hotel, the city and the stay.
    ASSERT_TRUE(driver().tap(first));
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelDetailViewController>() != nullptr; }));
    auto detail = top<KXHotelDetailViewController>();
    EXPECT_EQ(detail->hotleSummary->productId, "300001");
    EXPECT_EQ(detail->hotleCity->cityId, kShenzhenId);
    EXPECT_EQ(detail->checkInDate, "2026-01-05");
    EXPECT_EQ(detail->checkOutDate, "2026-01-07");
}

TEST_F(HotelResultListTest, PriceStarAndIconsOfUnusualRows) {
    using J = nlohmann::ordered_json;
    // J marks each hotel as an object of its own, so the braces around the two form an array. The
    // first row has no price and no star, the second has both, and each shows a different icon.
    server->script(kSearchPath,
                   sandbox::Scripted::withJson({{"status", "200"},
                                                {"data",
                                                 {{"pagePO",
                                                   {{"totalCount", "2"},
                                                    {"items",
                                                     {J{{"productId", "1"},
                                                        {"productName", "无价酒店"},
                                                        {"price", "0"},
                                                        {"hotelType", "经济型"},
                                                        {"wifi", "1"},
                                                        {"park", "0"}},
                                                      J{{"productId", "2"},
                                                        {"productName", "停车酒店"},
                                                        {"price", "299.00"},
                                                        {"hotelStar", "三星级"},
                                                        {"wifi", "0"},
                                                        {"park", "2"}}}}}}}}}),
                   1);
    list = openList(conditionIn("深圳"));
    ASSERT_EQ(list->hotelList.size(), 2u);
    auto& noPrice = *row(0);
    // A price of "0" counts as no price and gets its own text without "起".
    EXPECT_EQ(priceShown(noPrice), "暂无价格");
    // Without a star the hotel type takes the label.
    EXPECT_EQ(noPrice.hotelStarLabel->text(), "经济型");
    EXPECT_TRUE(driver().isVisible(*noPrice.wifi));
    EXPECT_FALSE(driver().isVisible(*noPrice.park));
    // The icon's place follows the end of the star label, which changes with the text, so it is
    // computed and not fixed.
    EXPECT_EQ(noPrice.wifi->frame().x(), noPrice.hotelStarLabel->frame().maxX() + 5);
    auto& parking = *row(1);
    // "299.00" loses its empty decimals, while the "1541.5" of the ordinary row keeps its own.
    EXPECT_EQ(priceShown(parking), "¥299起");
    EXPECT_FALSE(driver().isVisible(*parking.wifi));
    EXPECT_TRUE(driver().isVisible(*parking.park));
    // With the wifi icon hidden, the parking icon moves up to the star label, at a distance of 10
    // where wifi has 5.
    EXPECT_EQ(parking.park->frame().x(), parking.hotelStarLabel->frame().maxX() + 10);
}

TEST_F(HotelResultListTest, SortingReloadsFromTheFirstPage) {
    list = openList(conditionIn("深圳"));
    // Loads the second page first, so the list holds more than 20 hotels. The count of 20 after
    // sorting then shows that the old rows were replaced and not added to.
    scrollToEnd();
    tapBar(2);
    ASSERT_TRUE(tapText("价格降序"));
    ASSERT_TRUE(untilSettled([&] { return !list->loading; }));
    EXPECT_EQ(sent(kSearchPath, "order"), "0");
    EXPECT_EQ(sent(kSearchPath, "orderBy"), "11");
    EXPECT_EQ(list->hotelList.size(), 20u);
    tapBar(2);
    auto sheet = driver().find<KXHotelSortView>();
    ASSERT_TRUE(sheet);
    // Opening the sheet again must show the order now in use.
    EXPECT_EQ(sheet->selectedIdx, 2);
    ASSERT_TRUE(tapText("名称排序"));
    ASSERT_TRUE(untilSettled([&] { return !list->loading; }));
    EXPECT_EQ(sent(kSearchPath, "pageNo"), "1");
    EXPECT_EQ(sent(kSearchPath, "order"), "1");
    EXPECT_EQ(sent(kSearchPath, "orderBy"), "31");
    EXPECT_EQ(list->hotelList.size(), 20u);
    tapBar(2);
    ASSERT_TRUE(tapText("默认排序"));
    ASSERT_TRUE(untilSettled([&] { return !list->loading; }));
    // The default order is asked for by leaving both fields out, not by sending a value for it.
    EXPECT_FALSE(sentHas(kSearchPath, "order"));
    EXPECT_FALSE(sentHas(kSearchPath, "orderBy"));
}

TEST_F(HotelResultListTest, TheFilterScreenNarrowsByDistrictAreaOrDistance) {
    auto condition = conditionIn("深圳");
    list = openList(condition);
    tapBar(0);
    ASSERT_TRUE(untilSettled([&] { return top<KXConditionSettingViewController>() != nullptr; }));
    EXPECT_TRUE(driver().findByText("商业区"));
    ASSERT_TRUE(tapText("行政区"));
    driver().wait(0.5);
    ASSERT_TRUE(tapText("南山区"));
    // Choosing a district leads back to the list and reloads it without a separate confirmation.
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelListViewController>() && !list->loading; }));
    EXPECT_EQ(expandedSent()["districtId"], "10303");
    ASSERT_FALSE(list->hotelList.empty());
    // Fewer than a full page of 20 shows that the server really narrowed the search.
    EXPECT_LT(list->hotelList.size(), 20u);
    for (auto& h : list->hotelList) EXPECT_EQ(h->districtName, "南山区");

    tapBar(0);
    ASSERT_TRUE(untilSettled([&] { return top<KXConditionSettingViewController>() != nullptr; }));
    ASSERT_TRUE(tapText("蛇口"));
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelListViewController>() && !list->loading; }));
    EXPECT_EQ(expandedSent()["commercialId"], "10354");
    // The area replaces the district chosen before. Sending both would narrow the search twice.
    EXPECT_FALSE(expandedSent().contains("districtId"));
    for (auto& h : list->hotelList) EXPECT_EQ(h->commercialName, "蛇口");

    // Going back clears the distance only.
    condition->selectConditionType(KXHotelCondition::Distance, 6);
    list->backToRootViewController();
    // Clearing means going back to index 3, not having no distance: the 6 set above is gone, while
    // the chosen area stays.
    EXPECT_EQ(condition->distance()->index(), 3);
    EXPECT_EQ(condition->commercialInfo()->name, "蛇口");
}

TEST_F(HotelResultListTest, ThePriceAndStarSheetNarrowsTheList) {
    list = openList(conditionIn("北京"));
    tapBar(1);
    ASSERT_TRUE(tapText("五星/豪华"));
    ASSERT_TRUE(tapText("确定"));
    ASSERT_TRUE(untilSettled([&] { return !list->loading; }));
    // One ticked level can stand for several hotel types, here two, so the field is an array even
    // for a single choice.
    EXPECT_EQ(expandedSent()["hotelType"].dump(), R"(["10","11"])");
    ASSERT_FALSE(list->hotelList.empty());
    for (auto& h : list->hotelList) EXPECT_EQ(h->hotelStar, "五星级");
}

TEST_F(HotelResultListTest, FailuresOfTheFirstPageAndRetry) {
    // touchable tells whether the message offers a reload by touch.
    struct Row {
        const char* name;
        sandbox::Scripted fault;
        const char* shown;
        bool touchable;
        bool late = false;  // the reply comes after the transport gave up
    };
    // Only the lost connections offer a reload. A refusal shows the server's own message, but
    // status "0" does not: it counts as an answer without hotels, as the bare array does, and gets
    // the list's own text.
    const Row rows[] = {
        {"server error page", sandbox::Scripted::http(500), "服务器请求异常", false},
        {"dropped", sandbox::Scripted::drop(), "由于网络原因加载失败，请点击重新加载", true},
        {"timed out", sandbox::Scripted::drop(), "由于网络原因加载失败，请点击重新加载", true, true},
        {"not JSON", sandbox::Scripted::raw("<html>"), "服务器请求异常", false},
        {"an array", sandbox::Scripted::raw("[1,2]", "application/json"), "暂无酒店数据，请稍后再试", false},
        {"refused with a message", sandbox::Scripted::reply("300", "城市暂未开通"), "城市暂未开通", false},
        {"status 0 with a message", sandbox::Scripted::reply("0", "查询完成"), "暂无酒店数据，请稍后再试", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the timed-out row's search has the short limit: a slow answer of another row is no time-out.
        server->script(kSearchPath, row.late ? timedOut(kSearchPath) : row.fault, 1);
        // Lets go of the navigation of the row before, so each row starts on a new one.
        nav.reset();
        list = openList(conditionIn("深圳"));
        // Called once the list has settled and before the next row starts, so the short limit does
        // not reach another row's search.
        endTimeOuts();
        EXPECT_EQ(nullText(), row.shown);
        EXPECT_EQ(list->nullView->needTouch(), row.touchable);
        EXPECT_TRUE(list->tableView->isHidden());
        EXPECT_FALSE(hubShowing());
        EXPECT_EQ(driver().drawnTextFault(row.shown), "");
    }
    // A touch on the reload text loads the first page again.
    server->script(kSearchPath, sandbox::Scripted::drop(), 1);
    nav.reset();
    list = openList(conditionIn("深圳"));
    ASSERT_TRUE(tapText("由于网络原因加载失败，请点击重新加载"));
    ASSERT_TRUE(untilSettled([&] { return !list->loading; }));
    EXPECT_EQ(list->hotelList.size(), 20u);
    EXPECT_FALSE(list->tableView->isHidden());
    EXPECT_EQ(nullText(), "");
}

TEST_F(HotelResultListTest, AFirstPageThatEndsWithoutAnswerOffersAReloadOfTheFirstPage) {
    // Both statuses come with an empty message and are shown like a lost connection, although the
    // server did reply.
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        server->script(kSearchPath, sandbox::Scripted::reply(status, ""), 1);
        nav.reset();
        list = openList(conditionIn("深圳"));
        EXPECT_TRUE(list->hotelList.empty());
        // With more false, scrolling cannot ask for a page, which leaves the touch on the message
        // as the way on.
        EXPECT_FALSE(list->more);
        EXPECT_TRUE(list->tableView->isHidden());
        EXPECT_EQ(nullText(), "由于网络原因加载失败，请点击重新加载");
        EXPECT_EQ(driver().drawnTextFault("由于网络原因加载失败，请点击重新加载"), "");
        ASSERT_TRUE(tapText("由于网络原因加载失败，请点击重新加载"));
        ASSERT_TRUE(untilSettled([&] { return !list->loading; }));
        // The failed attempt must not move the page count on, or the first 20 hotels would be
        // skipped.
        EXPECT_EQ(sent(kSearchPath, "pageNo"), "1");
        ASSERT_EQ(list->hotelList.size(), 20u);
        EXPECT_FALSE(list->tableView->isHidden());
        EXPECT_EQ(nullText(), "");
    }
}

TEST_F(HotelResultListTest, ALaterPageThatEndsWithoutAnswerIsAskedForAgain) {
    list = openList(conditionIn("深圳"));
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        // Emptied before each scroll, so a call found afterwards belongs to this scroll and not to
        // an earlier page.
        seam->calls.clear();
        server->script(kSearchPath, sandbox::Scripted::reply(status, ""), 1);
        scrollToEnd();
        ASSERT_FALSE(seam->calls.empty());
        EXPECT_FALSE(list->loading);
        EXPECT_EQ(footerText(), "加载完成");
        // The page number stays at 1 after the failure. That lets the next scroll ask for page 2
        // again, and the hotels already loaded remain.
        EXPECT_EQ(list->pageNumber, 1);
        EXPECT_EQ(list->hotelList.size(), 20u);
    }
    // No script is left, so page 2 now arrives and its 10 hotels join the first 20.
    scrollToEnd();
    EXPECT_EQ(sent(kSearchPath, "pageNo"), "2");
    EXPECT_EQ(list->hotelList.size(), 30u);

    // A later page that fails keeps the hotels and shows nothing.
    server->script(kSearchPath, sandbox::Scripted::http(500), 1);
    // Unlike on the first page, the same server error hides neither the table nor shows a message,
    // since there are rows to keep.
    scrollToEnd();
    EXPECT_EQ(list->hotelList.size(), 30u);
    EXPECT_FALSE(list->tableView->isHidden());
    EXPECT_EQ(nullText(), "");
}

TEST_F(HotelResultListTest, TheBarHidesWhileTheListMovesUpAndComesBack) {
    list = openList(conditionIn("深圳"));
    // Taken before the drag, as the later positions are measured against it.
    const double shownY = list->segmentBar->frame().y();
    auto& table = *list->tableView;
    auto f = table.convertRectTo(table.bounds(), nullptr);
    auto touch = driver().touchDown({f.midX(), f.y() + 400});
    // Ten moves of 20 points drag the list up by 200 points in small steps, and the finger stays
    // down afterwards.
    for (int step = 1; step <= 10; ++step) driver().touchMove(touch, {f.midX(), f.y() + 400 - step * 20.0});
    driver().wait(0.5);
    // The bar has slid down by 64 points while the touch still lasts. The scroll indicator then
    // needs no room at the bottom, so its inset goes to 0.
    EXPECT_EQ(list->segmentBar->frame().y(), shownY + 64);
    EXPECT_EQ(table.scrollIndicatorInsets.bottom, 0);
    driver().touchUp(touch);
    // The list may glide on and load a page after the finger lifts. Both must end before the bar's
    // return is checked, and the extra second lets its animation finish.
    ASSERT_TRUE(untilSettled([&] { return !table.isDecelerating() && !list->loading; }));
    driver().wait(1);
    EXPECT_EQ(list->segmentBar->frame().y(), shownY);
    // With the bar back, the indicator is kept clear of it again by 48 points.
    EXPECT_EQ(table.scrollIndicatorInsets.bottom, 48);
}
