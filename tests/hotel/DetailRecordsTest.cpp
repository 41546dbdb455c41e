/*
 * Checks how hotel detail and picture replies become records, and what the requests send. Some
 * tests let the sandbox server answer; others script a reply, so that one odd field can be tried
 * at a time. The rule behind most cases is that a field is taken only when it has the expected
 * kind: a list or dictionary where a text belongs leaves the field empty and the rest of the
 * record intact. The room record is built directly from a dictionary, and the last test feeds a
 * picture reply to its page.
 */
#include "HotelTestEnv.h"
#include "HttpKit/Hotel/KXHotelDetailReuqest.h"
#include "HttpKit/Hotel/KXHotelImageRequest.h"
#include "HttpKit/Hotel/KXHotelRoom.h"
#include "hotel/detail/KXHotelPictureViewController.h"
#include "kit/loading/KXBaseLineCell.h"

namespace {

constexpr const char* kDetailPath = "/product/getProductInfo.action";
constexpr const char* kImagePath = "/hotel/v2/api/hotels/hotel_image_list";

// An unset plan name shows as "-", so it cannot be mistaken for an empty one.
std::vector<std::string> names(const std::vector<std::shared_ptr<KXHotelSKU>>& plans) {
    std::vector<std::string> out;
    for (const auto& p : plans) out.push_back(p->roomRatePlanName.value_or("-"));
    return out;
}

// One reply element for a rate plan. The name doubles as its id, and expandedResponse is left out
// when empty, so a plan without an extension can be tried too.
fnd::Value plan(const std::string& room, const std::string& name, fnd::Value ex = fnd::Value::object()) {
    fnd::Value p = {{"productSKUId", name}, {"roomTypeName", room}, {"roomRatePlanName", name}};
    if (!ex.empty()) p["expandedResponse"] = ex;
    return p;
}

}  // namespace

class HotelDetailRecordsTest : public HotelTestEnv {
protected:
    // The default stay is two nights. The sandbox accepts its start on 5 January 2026 but refuses
    // 30 December 2025 as past, so its today lies between the two; changed dates must respect
    // that.
    std::shared_ptr<KXHotelDetailReuqest> detailRequest(const std::string& id, const std::string& in = "2026-01-05",
                                                        const std::string& out = "2026-01-07") {
        auto r = KXHotelDetailReuqest::create();
        r->productId = id;
        r->startDate = in;
        r->endDate = out;
        return r;
    }
    // Sends a valid request but replaces the reply's data with the given value, so the hotel id
    // plays no part. Gives null when the reply held no hotel or was not a detail response.
    std::shared_ptr<KXHotelInfoDetail> scriptedDetail(const fnd::Value& data) {
        server->script(kDetailPath, sandbox::Scripted::withJson({{"status", "200"}, {"data", data}}), 1);
        auto reply = sendAndWait(detailRequest("300003"))->result.as<KXHotelDetailResponse>();
        return reply ? reply->hotelDetail : nullptr;
    }
};

TEST_F(HotelDetailRecordsTest, TheSandboxAnswersRoomTypesAndRatePlansForTheStay) {
    auto out = sendAndWait(detailRequest("300003"));
    ASSERT_FALSE(out->error);
    EXPECT_EQ(sent(kDetailPath, "businessType"), "03");
    EXPECT_EQ(sent(kDetailPath, "productId"), "300003");
    // The dates travel as one JSON text inside a single field, so the order of its keys matters
    // for this comparison.
    EXPECT_EQ(sent(kDetailPath, "expandedRequest"), R"({"startDate":"2026-01-05","endDate":"2026-01-07"})");
    EXPECT_FALSE(sentHas(kDetailPath, "data"));
    EXPECT_FALSE(sentHas(kDetailPath, "hotelId"));

    auto hotel = out->result.as<KXHotelDetailResponse>()->hotelDetail;
    ASSERT_TRUE(hotel);
    EXPECT_EQ(hotel->productName.value_or(""), "深圳汉庭酒店东门店");
    EXPECT_EQ(hotel->address.value_or(""), "东门街16号");
    ASSERT_EQ(hotel->roomItems.size(), 2u);
    // Each group is a list of plans for one room type; the group has no name of its own, so it is
    // read from the first plan.
    EXPECT_EQ(hotel->roomItems[0][0]->roomTypeName.value_or(""), "高级大床房");
    EXPECT_EQ(names(hotel->roomItems[0]),
              (std::vector<std::string>{"标准价（不含早）", "提前预付（含双早）", "会员价（含单早，需担保）"}));
    EXPECT_EQ(hotel->roomItems[1][0]->roomTypeName.value_or(""), "豪华双床房");
    const auto& prepaid = hotel->roomItems[0][1];
    EXPECT_TRUE(prepaid->isPrePay());
    EXPECT_FALSE(hotel->roomItems[0][0]->isPrePay());
    // The average is per night: 205 for two nights makes the price of 410.00 below.
    EXPECT_EQ(prepaid->averageFee, 205);
    EXPECT_EQ(prepaid->price.value_or(""), "410.00");  // two nights
    EXPECT_EQ(prepaid->points.value_or(""), "20");
    EXPECT_EQ(prepaid->numberOfBreakfast, 2);
    // Compares the pointers, so the current plan must be the same object as the one in the group,
    // not an equal copy.
    EXPECT_EQ(hotel->currentsSUK, hotel->roomItems[1][2]);
    EXPECT_EQ(hotel->establishmentTime.value_or(""), "2005");
}

TEST_F(HotelDetailRecordsTest, TheSandboxRefusesUnknownHotelsAndPastStays) {
    struct Row {
        const char* id;
        const char *in, *out, *message;
    };
    // An unknown id, a start before today, and an end before the start; the dates of the first row
    // are good, so only its id can be refused.
    for (const Row& row : {Row{"999999", "2026-01-05", "2026-01-07", "酒店不存在或已下线"},
                           Row{"300003", "2025-12-30", "2026-01-02", "入住日期不能早于今天"},
                           Row{"300003", "2026-01-07", "2026-01-05", "入住日期不正确"}}) {
        auto out = sendAndWait(detailRequest(row.id, row.in, row.out));
        ASSERT_TRUE(out->error) << row.message;
        // The server's message arrives as the error's domain.
        EXPECT_EQ(out->error->domain, row.message);
    }
}

TEST_F(HotelDetailRecordsTest, AnEmptyProductIdIsNotSent) {
    sendAndWait(detailRequest(""));
    // An empty id is left out of the request, not sent as an empty field; the dates still go.
    EXPECT_FALSE(sentHas(kDetailPath, "productId"));
    EXPECT_TRUE(sentHas(kDetailPath, "expandedRequest"));
}

TEST_F(HotelDetailRecordsTest, PlansAreGroupedByRoomTypeInOrderOfFirstAppearance) {
    auto hotel =
        scriptedDetail({{"productId", "1"},
                        {"productSKUArray", {plan("A", "a1"), plan("B", "b1"), plan("A", "a2"), plan("A", "a3")}}});
    ASSERT_TRUE(hotel);
    // The reply's order is a1, b1, a2, a3. A plan joins the group its room type already has, even
    // with another type in between.
    ASSERT_EQ(hotel->roomItems.size(), 2u);
    EXPECT_EQ(names(hotel->roomItems[0]), (std::vector<std::string>{"a1", "a2", "a3"}));
    EXPECT_EQ(names(hotel->roomItems[1]), (std::vector<std::string>{"b1"}));
    // The current plan is the last of the reply, a3, although the last group is B.
    EXPECT_EQ(hotel->currentsSUK->roomRatePlanName.value_or(""), "a3");

    // A text in place of the plan list costs just the plans: the hotel is still made, with no
    // group and no current plan.
    auto none = scriptedDetail({{"productId", "1"}, {"productSKUArray", "none"}});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->roomItems.empty());
    EXPECT_FALSE(none->currentsSUK);
}

TEST_F(HotelDetailRecordsTest, ExtensionValuesWinAndOnlyTextsAreKept) {
    struct Row {
        const char* name;
        fnd::Value data;
        const char *productName, *establishment, *traffic;  // "-" unset
    };
    // The founding date is measured in UTF-16 units and cut to ten from twelve units up.
    // "2012-09-01 " has eleven and stays; "1998年5月18日开业" has exactly twelve and loses its last
    // two. "2008年" with four hotel signs has 5 + 4 × 2 = 13 units; ten would split the third sign,
    // so it is dropped whole and nine units remain.
    for (const Row& row : std::vector<Row>{
             {"extension name wins",
              {{"productName", "顶层"}, {"expandedResponse", {{"productName", "扩展"}}}},
              "扩展",
              "-",
              "-"},
             {"no extension clears the name", {{"productName", "顶层"}}, "-", "-", "-"},
             {"a date and time keeps the date",
              {{"expandedResponse", {{"establishmentTime", "2008-06-18 00:00:00"}, {"traffic", {"步行"}}}}},
              "-",
              "2008-06-18",
              "-"},
             {"ten characters stay",
              {{"expandedResponse", {{"establishmentTime", "2012-09-01"}}}},
              "-",
              "2012-09-01",
              "-"},
             {"eleven characters stay",
              {{"expandedResponse", {{"establishmentTime", "2012-09-01 "}}}},
              "-",
              "2012-09-01 ",
              "-"},
             {"a date in words under twelve characters stays whole",
              {{"expandedResponse", {{"establishmentTime", "1998年5月开业"}}}},
              "-",
              "1998年5月开业",
              "-"},
             {"a date in words of twelve characters keeps its first ten",
              {{"expandedResponse", {{"establishmentTime", "1998年5月18日开业"}}}},
              "-",
              "1998年5月18日",
              "-"},
             {"a character of two units is kept whole or not at all",
              {{"expandedResponse", {{"establishmentTime", "2008年🏨🏨🏨🏨"}}}},
              "-",
              "2008年🏨🏨",
              "-"},
             {"a list is no text",
              {{"expandedResponse", {{"establishmentTime", {2005}}, {"traffic", "步行5分钟"}}}},
              "-",
              "-",
              "步行5分钟"},
         }) {
        auto hotel = scriptedDetail(row.data);
        ASSERT_TRUE(hotel) << row.name;
        // The name comes from the extension alone, so a name at the top level does not fill in
        // when the extension is missing.
        EXPECT_EQ(hotel->productName.value_or("-"), row.productName) << row.name;
        EXPECT_EQ(hotel->establishmentTime.value_or("-"), row.establishment) << row.name;
        EXPECT_EQ(hotel->traffic.value_or("-"), row.traffic) << row.name;
    }
}

TEST_F(HotelDetailRecordsTest, RatePlansLiftTheirExtensionAndReadThePrepayCode) {
    struct Row {
        fnd::Value code;
        bool prepaid;
    };
    // The code is compared by its number, so "3" and "03" both mean prepaid; a missing code does
    // not.
    for (const Row& row : {Row{"3", true}, Row{"03", true}, Row{"2", false}, Row{nullptr, false}}) {
        fnd::Value ex = {{"averageFee", "358.60"}};
        // The null row leaves the key out altogether, so it stands for a reply without the code.
        if (!row.code.is_null()) ex["productTypeCode"] = row.code;
        fnd::Value element = plan("A", "a1", ex);
        // Put beside the extension's 358.60 to show which one wins: the extension's value replaces
        // it.
        element["averageFee"] = "100";
        auto hotel = scriptedDetail({{"productSKUArray", {element}}});
        ASSERT_TRUE(hotel);
        ASSERT_EQ(hotel->hotelSKUs.size(), 1u);
        EXPECT_EQ(hotel->hotelSKUs[0]->isPrePay(), row.prepaid) << row.code.dump();
        EXPECT_EQ(hotel->hotelSKUs[0]->averageFee, 358.6);
    }
}

TEST_F(HotelDetailRecordsTest, PlanPicturesGiveTheThreeSizes) {
    fnd::Value element = plan("A", "a1");
    element["productSKUImagArray"] = {{{"imageUrl", "http://img/r1"}}};
    auto hotel = scriptedDetail({{"productSKUArray", {element}}});
    ASSERT_TRUE(hotel);
    EXPECT_EQ(hotel->bigImgList, (std::vector<std::string>{"http://img/r1_800X800.jpg"}));
    EXPECT_EQ(hotel->midImgList, (std::vector<std::string>{"http://img/r1_300X300.jpg"}));
    EXPECT_EQ(hotel->smallImgList, (std::vector<std::string>{"http://img/r1_160X160.jpg"}));
}

TEST_F(HotelDetailRecordsTest, TheListEntryCompletesWhatItKnows) {
    auto hotel = scriptedDetail({{"latitude", "22.5"},
                                 {"longitude", "114.1"},
                                 {"bigLogoUrl", "http://reply/logo.jpg"},
                                 {"address", "回复地址"},
                                 {"score", "4.5"},
                                 {"wifi", "1"}});
    ASSERT_TRUE(hotel);
    auto entry = KXHotelListSummary::create();
    entry->productId = "300003";
    entry->productName = "列表名称";
    entry->bigLogoUrl = "http://list/logo.jpg";
    entry->score = "3.0";
    // Zero counts as unknown for a coordinate, so the reply's 22.5 stays, while 113.5 replaces the
    // reply's 114.1. Each coordinate is decided by itself.
    entry->latitude = 0;
    entry->longitude = 113.5f;
    hotel->setWithSummaryInfo(*entry);
    EXPECT_EQ(hotel->productName.value_or(""), "列表名称");
    EXPECT_EQ(hotel->bigLogoUrl.value_or(""), "http://list/logo.jpg");
    // The entry has no address, so the reply's stays.
    EXPECT_EQ(hotel->address.value_or(""), "回复地址");
    // The score stays the reply's although the entry has one; name and logo are taken from the
    // entry.
    EXPECT_EQ(hotel->score.value_or(""), "4.5");
    EXPECT_FLOAT_EQ(hotel->latitude, 22.5f);
    EXPECT_FLOAT_EQ(hotel->longitude, 113.5f);
    EXPECT_EQ(hotel->wifi, 1);
}

TEST_F(HotelDetailRecordsTest, LineFeedsBecomeCarriageReturnLineFeeds) {
    auto hotel = scriptedDetail({{"expandedResponse", {{"hotelDescription", "一\n二\n"}}}});
    ASSERT_TRUE(hotel);
    // A line feed at the very end is turned as well.
    EXPECT_EQ(hotel->hotelDescriptionEscaped().value_or("-"), "一\r\n二\r\n");
    // An unset text gives no value, not an empty one.
    EXPECT_FALSE(hotel->trafficEscaped());
}

TEST_F(HotelDetailRecordsTest, AReplyWithoutADataDictionaryGivesNoHotel) {
    server->script(kDetailPath, sandbox::Scripted::withJson({{"status", "200"}, {"data", {1, 2}}}), 1);
    auto reply = sendAndWait(detailRequest("300003"))->result.as<KXHotelDetailResponse>();
    // The response object is there even though its data is a list; callers must test the hotel
    // inside it.
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->hotelDetail);
}

// Needs no server, so it runs without the fixture.
TEST(HotelRoomRecord, RatesReadOnlyTextsAndTheSelectedRateStaysInTheList) {
    auto room = KXHotelRoom::fromDictionary(
        {{"roomTypeName", "高级大床房"},
         {"productTypeCode", "3"},
         {"selectIndex", "1"},
         {"rateList",
          {{{"roomRatePlanName", "含早"}, {"averageFee", "358.6"}, {"productTypeCode", "3"}, {"stock", {5}}},
           {{"roomRatePlanName", {7}}, {"points", "20"}, {"status", "1"}, {"productTypeCode", "2"}}}}});
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->isPrePay());
    // Choosing a rate takes nothing out of the list: both entries are still there.
    ASSERT_EQ(room->rateList.size(), 2u);
    EXPECT_DOUBLE_EQ(room->rateList[0].averageFee, 358.6);
    EXPECT_EQ(room->rateList[0].stock, 0);  // a list is no text
    EXPECT_TRUE(room->rateList[0].isPrePay());
    ASSERT_TRUE(room->selectRate());
    // This is the second rate, as selectIndex "1" counts from zero. Its name was a list and stays
    // unset, while its other fields are read.
    EXPECT_FALSE(room->selectRate()->roomRatePlanName);
    EXPECT_TRUE(room->selectRate()->status);
    EXPECT_DOUBLE_EQ(room->selectRate()->point, 20);
    // The room and its rates have separate codes: the room has 3 and is prepaid, the chosen rate
    // has 2 and is not.
    EXPECT_FALSE(room->selectRate()->isPrePay());
    // With two rates, 2 is the first index past the end and gives null.
    room->selectIndex = 2;
    EXPECT_EQ(room->selectRate(), nullptr);
}

class HotelPictureRecordsTest : public HotelTestEnv {};

TEST_F(HotelPictureRecordsTest, TheHotelServiceListsSixPicturesThroughTheProxy) {
    auto r = KXHotelImageRequest::create();
    r->hotelId = "300003";
    auto out = sendAndWait(r);
    ASSERT_FALSE(out->error);
    EXPECT_EQ(sent(kImagePath, "hotelId"), "300003");
    EXPECT_FALSE(sentHas(kImagePath, "data"));
    auto reply = out->result.as<KXHotelImageResponse>();
    // The list is tested apart from the response, since a valid response may come without one.
    ASSERT_TRUE(reply && reply->imageList);
    ASSERT_EQ(reply->imageList->size(), 6u);
    EXPECT_EQ((*reply->imageList)[0].desc, "酒店外观");
    // Searches for the path alone, so the host in front of it does not matter.
    EXPECT_NE((*reply->imageList)[0].bigUrl.find("/hotel/img/300003-1_640X400.jpg"), std::string::npos);
}

TEST_F(HotelPictureRecordsTest, FieldsOfTheWrongKindStayEmptyAndOddRepliesGiveNoList) {
    server->script(
        kImagePath,
        sandbox::Scripted::withJson(
            {{"status", "200"},
             {"data", {{{"description", {{"text", "外观"}}}, {"bigUrl", "http://b"}, {"midUrl", "http://m"}}, "odd"}}}),
        1);
    auto r = KXHotelImageRequest::create();
    auto reply = sendAndWait(r)->result.as<KXHotelImageResponse>();
    EXPECT_FALSE(sentHas(kImagePath, "hotelId"));
    ASSERT_TRUE(reply && reply->imageList);
    // Two elements were sent; the text "odd" is no dictionary and is skipped. The first keeps its
    // address although its description is of the wrong kind.
    ASSERT_EQ(reply->imageList->size(), 1u);
    EXPECT_EQ((*reply->imageList)[0].desc, "");
    EXPECT_EQ((*reply->imageList)[0].bigUrl, "http://b");

    // An empty list, a text and null all read the same: no list at all, so an empty one is not
    // told apart from a missing one.
    for (fnd::Value data : {fnd::Value::array(), fnd::Value("none"), fnd::Value()}) {
        server->script(kImagePath, sandbox::Scripted::withJson({{"status", "200"}, {"data", data}}), 1);
        auto again = sendAndWait(KXHotelImageRequest::create())->result.as<KXHotelImageResponse>();
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->imageList) << data.dump();
    }
}

TEST_F(HotelPictureRecordsTest, ThePictureListPageHasAnEmptyLineRowPerPictureAndOnlyDeselects) {
    auto r = KXHotelImageRequest::create();
    r->hotelId = "300003";
    auto reply = sendAndWait(r)->result.as<KXHotelImageResponse>();
    ASSERT_TRUE(reply && reply->imageList);

    show(KXHotelViewBaseController::create());
    auto page = KXHotelPictureViewController::create();
    // The pictures are set before the push, so the table has its rows when the page appears.
    page->pictureList = *reply->imageList;
    nav->pushViewController(page, true);
    driver().wait(0.5);
    EXPECT_EQ(page->view()->frame().height(), 568 - 64);
    ASSERT_TRUE(page->tableView->tableHeaderView());
    EXPECT_EQ(page->tableView->tableHeaderView()->frame().height(), 0.5);
    ASSERT_EQ(page->tableView->numberOfRowsInSection(0), 6);
    // The path is section 0, row 2: a row in the middle of the six.
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(page->tableView->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "searchnearID");
    EXPECT_EQ(cell->selectionStyle, ui::TableViewCellSelectionStyle::Gray);
    EXPECT_EQ(cell->frame().height(), 44);

    // The point is in the cell's own coordinates, at half of its height of 44, and is converted to
    // the window's for the tap.
    driver().tapAt(cell->convertPointTo({160, 22}, nullptr));
    driver().wait(0.5);
    // The tap did reach the row, yet no selection may be left once the pause is over.
    EXPECT_FALSE(page->tableView->indexPathForSelectedRow());
    EXPECT_EQ(nav->topViewController(), page) << "a row opens nothing";
}
