/*
 * Checks the hotel facilities page, fed either with a detail fetched from the sandbox or with a
 * record built by hand, and the parsing of the description record. Section 0 of the page lists a
 * summary and the categories the hotel has; section 1 holds a switch between traffic and
 * introduction above the brief text.
 */
#include "HotelTestEnv.h"
#include "HttpKit/Hotel/KXHotelDetailReuqest.h"
#include "hotel/detail/KXHotelInfoViewController.h"

class HotelFacilitiesPageTest : public HotelTestEnv {
protected:
    std::shared_ptr<KXHotelInfoViewController> openPage(std::shared_ptr<KXHotelInfoDetail> hotel) {
        show(KXHotelViewBaseController::create());
        auto page = KXHotelInfoViewController::create();
        // Set before the push, so the page has its hotel when it loads.
        page->hotelInfo = std::move(hotel);
        nav->pushViewController(page, true);
        driver().wait(0.5);
        return page;
    }
    std::shared_ptr<KXHotelInfoDetail> sandboxHotel(const std::string& id) {
        auto r = KXHotelDetailReuqest::create();
        r->productId = id;
        r->startDate = "2026-01-05";
        r->endDate = "2026-01-06";
        auto reply = sendAndWait(r)->result.as<KXHotelDetailResponse>();
        // Null when the result is not a detail response, so callers must check before use.
        return reply ? reply->hotelDetail : nullptr;
    }
};

TEST_F(HotelFacilitiesPageTest, ShowsThePresentCategoriesThenSwitchesTrafficForTheIntroduction) {
    auto hotel = sandboxHotel("300003");
    ASSERT_TRUE(hotel);
    auto page = openPage(hotel);
    EXPECT_TRUE(driver().findByText("酒店信息"));
    EXPECT_TRUE(driver().findByText("深圳汉庭酒店东门店设施"));
    EXPECT_EQ(page->titleArray, (std::vector<std::string>{"酒店基础服务设施", "酒店房间设施"}));
    // The summary row plus the two categories present.
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(driver().findByText("酒店房间设施"));
    EXPECT_FALSE(driver().findByText("酒店休闲娱乐设施"));
    EXPECT_EQ(page->briefText().rfind("距东门商业区约0.5公里", 0), 0u);
    EXPECT_NE(page->briefText().find("\r\n"), std::string::npos);

    auto sw = std::dynamic_pointer_cast<KXHotelInfoSwitchCell>(page->tableView->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(sw);
    // Three quarters across is the middle of the switch's right half; one quarter, used later, is
    // the middle of the left.
    driver().tapAt(sw->convertPointTo({sw->bounds().width() * 0.75, 22}, nullptr));
    driver().wait(0.2);
    // 0.2 seconds in, the flag is still unchanged; 0.4 seconds later it has flipped and the bar
    // rests at the tapped half.
    EXPECT_FALSE(page->showIntroduction) << "told only after the bar has moved";
    driver().wait(0.4);
    EXPECT_TRUE(page->showIntroduction);
    EXPECT_NEAR(sw->bar->center().x, sw->bounds().width() * 0.75, 0.5);
    EXPECT_EQ(page->briefText().rfind("深圳汉庭酒店东门店位于罗湖区东门商业区", 0), 0u);
    driver().tapAt(sw->convertPointTo({sw->bounds().width() * 0.25, 22}, nullptr));
    driver().wait(0.6);
    EXPECT_FALSE(page->showIntroduction);
}

TEST_F(HotelFacilitiesPageTest, AHotelWithoutFacilitiesShowsItsSummaryAndAShortBrief) {
    auto hotel = KXHotelInfoDetail::create();
    hotel->productName = "无设施酒店";
    auto page = openPage(hotel);
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(driver().findByText("无设施酒店设施"));
    EXPECT_EQ(page->heightForRowAtIndexPath(*page->tableView, {1, 1}), 44);

    hotel = KXHotelInfoDetail::create();
    hotel->roomAmenities = "空调";
    hotel->otherAmenities = "接机服务";
    page = openPage(hotel);
    // Empty categories are skipped, and titles and icons must stay in step, since they are matched
    // by index.
    EXPECT_EQ(page->titleArray, (std::vector<std::string>{"酒店房间设施", "酒店其他设施"}));
    EXPECT_EQ(page->iconArray, (std::vector<std::string>{"hotel_detail_room_serviec", "hotel_detail_room_other"}));
}

TEST(HotelInfoDescRecord, ReadsOnlyTextsAndKeepsEmptyLists) {
    // Mixes in values of the wrong kind: bracketed numbers where text belongs become empty
    // strings, and the bare string among the traffic entries is dropped, leaving one. The empty
    // Service list still counts as present.
    auto desc = KXHotelInfoDesc::initWithDataInfo(
        {{"BaseInfo", {{"Brief", "简介"}, {"Roomquantity", {120}}}},
         {"Service", fnd::Value::array()},
         {"Traffic", {{{"PlaceName", "罗湖火车站"}, {"Distance", "2.5"}, {"ArrivalWay", {1}}}, "odd"}}});
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->Brief, "简介");
    EXPECT_EQ(desc->Roomquantity, "");
    EXPECT_TRUE(desc->hasServiceList);
    EXPECT_TRUE(desc->serviceList.empty());
    ASSERT_EQ(desc->trafficList.size(), 1u);
    EXPECT_EQ(desc->trafficList[0]->PlaceName, "罗湖火车站");
    EXPECT_EQ(desc->trafficList[0]->ArrivalWay, "");
}
