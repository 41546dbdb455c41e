/*
 * Checks the room popup in three parts: the fact rows derived from a rate plan, the popup on
 * screen with its price and buttons, and the picture strip. The fact rows are tested through the
 * static factsOf without showing anything. For the popup, a recorder stands in as delegate and
 * keeps the plan names it is told, which tells booking from mere closing.
 */
#include "HotelTestEnv.h"
#include "hotel/detail/KXHotelRoomView.h"
#include "platform/ui/PageControl.h"

namespace {

struct BookingRecorder : KXAdvanceBookingDelegate {
    std::vector<std::string> booked;
    void advanceBookingRoom(const std::shared_ptr<KXHotelSKU>& plan) override {
        booked.push_back(plan ? plan->roomRatePlanName.value_or("") : "<none>");
    }
};

// Fills every field that the fact rows read; name, fee and type code vary because the popup's
// title, price and button text depend on them.
std::shared_ptr<KXHotelSKU> ratePlan(const std::string& name, double fee, const char* typeCode) {
    auto p = KXHotelSKU::create();
    p->roomRatePlanName = name;
    p->averageFee = fee;
    p->points = "20";
    p->productTypeCode = typeCode;
    p->areaSize = "32";
    p->standardOccupancy = 2;
    p->floor = "5-12";
    p->bedType = "大床1.8米";
    p->wifi = 1;
    p->broadBand = 2;
    p->numberOfBreakfast = 2;
    return p;
}

// Joins icon and text as "icon:info", so one comparison covers content, pairing and order of the
// rows.
std::vector<std::string> infos(const KXHotelSKU& plan) {
    std::vector<std::string> out;
    for (const auto& f : KXHotelRoomView::factsOf(plan)) out.push_back(f.icon + ":" + f.info);
    return out;
}

}  // namespace

class HotelRoomPopupTest : public HotelTestEnv {
protected:
    void SetUp() override {
        HotelTestEnv::SetUp();
        show(KXHotelViewBaseController::create());
    }
    std::shared_ptr<KXHotelRoomView> popUp(const std::shared_ptr<KXHotelSKU>& plan,
                                           const std::shared_ptr<BookingRecorder>& recorder) {
        auto view = KXHotelRoomView::initWithRoomInfo(plan);
        // A null recorder leaves the delegate unset, which is how the case without a delegate is
        // made.
        if (recorder) view->delegate = recorder;
        view->showWithAnimation(true);
        driver().wait(0.5);
        return view;
    }
};

TEST_F(HotelRoomPopupTest, FactRowsFollowTheirConditionsInOrder) {
    auto full = ratePlan("含双早", 358.6, "3");
    EXPECT_EQ(infos(*full), (std::vector<std::string>{"hotel_icon_1:面积 32平方米", "hotel_icon_2:可住 2人",
                                                      "hotel_icon_3:楼层 5-12", "hotel_icon_4:床型 大床1.8米",
                                                      "hotel_icon_6:免费wifi 收费有线网络", "hotel_icon_7:2早餐"}));
    auto bare = KXHotelSKU::create();
    // A plan with nothing filled in gives no rows at all, rather than rows with empty values.
    EXPECT_TRUE(infos(*bare).empty());

    struct Row {
        int64_t wifi, broadBand;
        const char* network;  // "-" no row
    };
    // 1 reads as free and 2 as charged. 3 still makes a row but with an empty text, while 0 for
    // both makes none: 3/0 gives "", 0/0 gives "-". The blank after the wifi part stays even when
    // no wired part follows.
    for (const Row& row : {Row{0, 1, "免费有线网络"}, Row{2, 0, "收费wifi "}, Row{3, 0, ""}, Row{0, 3, ""},
                           Row{1, 1, "免费wifi 免费有线网络"}, Row{0, 0, "-"}}) {
        auto p = KXHotelSKU::create();
        p->wifi = row.wifi;
        p->broadBand = row.broadBand;
        auto facts = KXHotelRoomView::factsOf(*p);
        // The network row is at index 0 because nothing else is filled in; the check for empty
        // comes first, as facts[0] needs a row.
        EXPECT_EQ(facts.empty() ? "-" : facts[0].info, row.network) << row.wifi << "/" << row.broadBand;
    }
}

TEST_F(HotelRoomPopupTest, ShowsThePlanWithItsRoundedPriceAndBooksThroughTheDelegate) {
    auto recorder = std::make_shared<BookingRecorder>();
    auto view = popUp(ratePlan("提前预付（含双早）", 358.6, "3"), recorder);
    EXPECT_TRUE(driver().findByText("提前预付（含双早）"));
    EXPECT_TRUE(driver().findByText("面积 32平方米"));
    EXPECT_TRUE(driver().findByText("2早餐"));
    // A nightly price, captioned as one, not as the stay's total.
    EXPECT_EQ(driver().drawnTextFault("每晚均价:"), "");
    EXPECT_FALSE(driver().findByText("总额:"));
    EXPECT_TRUE(driver().findByText("赠送现金券:20"));
    // The fee of 358.6 is rounded to whole yuan, not cut off to 358.
    EXPECT_EQ(labelText("hotel.room.price"), "￥359");
    EXPECT_EQ(driver().drawnTextFault("￥359"), "");
    ASSERT_TRUE(driver().tap("立即预付"));
    EXPECT_EQ(recorder->booked, (std::vector<std::string>{"提前预付（含双早）"}));
    driver().wait(0.5);
    EXPECT_FALSE(view->superview());
    EXPECT_FALSE(driver().findByText("提前预付（含双早）"));
}

TEST_F(HotelRoomPopupTest, ClosingTellsNobodyAndABookButtonWithoutADelegateStillCloses) {
    auto recorder = std::make_shared<BookingRecorder>();
    // Type code "1" gives the button 立即预订, where "3" gave 立即预付 above; a plan without a code, as
    // further down, also gets 立即预订.
    auto view = popUp(ratePlan("标准价（不含早）", 0, "1"), recorder);
    EXPECT_TRUE(driver().findByText("立即预订"));
    EXPECT_FALSE(driver().findByText("立即预付"));
    ASSERT_TRUE(driver().tapTestId("hotel.room.close"));
    driver().wait(0.5);
    EXPECT_FALSE(view->superview());
    EXPECT_TRUE(recorder->booked.empty());

    auto bare = KXHotelSKU::create();
    bare->roomRatePlanName = "空房型";
    auto alone = popUp(bare, nullptr);
    EXPECT_TRUE(driver().findByText("每晚均价:"));
    ASSERT_TRUE(driver().tap("立即预订"));
    driver().wait(0.5);
    EXPECT_FALSE(alone->superview());
}

TEST_F(HotelRoomPopupTest, ThePictureStripPagesWithItsDots) {
    auto one = KXHotelRoomPictureView::initWithFrame({0, 100, 320, 180},
                                                     {server->baseUrl() + "/hotel/img/300003-1_640X400.jpg"});
    // A single picture needs no dots, so no page control is made.
    EXPECT_FALSE(one->pageControl);

    std::vector<std::string> urls;
    for (int i = 1; i <= 3; ++i)
        urls.push_back(server->baseUrl() + "/hotel/img/300003-" + std::to_string(i) + "_640X400.jpg");
    auto strip = KXHotelRoomPictureView::initWithFrame({0, 100, 320, 180}, urls);
    driver().window().addSubview(strip);
    ASSERT_TRUE(strip->pageControl);
    EXPECT_EQ(strip->pageControl->numberOfPages(), 3);
    auto dots = strip->pageControl;
    for (int i = 0; i < 2; ++i) {
        // Taps 2 points inside the right edge of the dots, at mid height, converted to window
        // coordinates. Each tap there moves one page on.
        driver().tapAt(dots->convertPointTo({dots->bounds().width() - 2, dots->bounds().midY()}, nullptr));
        driver().wait(0.5);
    }
    // Two pages of 320 make 640, and the third page has index 2, as pages count from 0.
    EXPECT_DOUBLE_EQ(strip->scrollView->contentOffset().x, 640);
    EXPECT_EQ(dots->displayedPage(), 2);
}
