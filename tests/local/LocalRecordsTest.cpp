/*
 * Feeds literal JSON replies to the local records and checks what comes out: whether a reply
 * counts as a success, which fields are filled, and when a whole record is refused. Texts go
 * through one parsing helper, then through a record's fromDictionary or listFrom, and the tests
 * read the resulting fields. Later tests go past parsing, to the state of a scanned table, an
 * archive round trip and the sums of a ticket line. No state is shared between the tests, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include "HttpKit/Local/BilliardsOrderInfo.h"
#include "HttpKit/Local/BilliardsTableInfo.h"
#include "HttpKit/Local/BusinessListInfo.h"
#include "HttpKit/Local/BusinessdetailInfo.h"
#include "HttpKit/Local/GNBilliardsOrderInfo.h"
#include "HttpKit/Local/GNOrderNumModel.h"
#include "HttpKit/Local/LocalReply.h"
#include "HttpKit/Local/OrderInfo.h"
#include "HttpKit/Local/TravelPurchaseRequestTicket.h"
#include "HttpKit/Local/TravelTicketsListModel.h"
#include "HttpKit/Local/goodsInfo.h"
#include "platform/foundation/Value.h"

namespace {

// The parse result is dereferenced without a check, so each literal passed here has to be valid
// JSON. Bad input belongs inside valid JSON, such as a wrong kind or an absent key.
fnd::Value json(const char* text) { return *fnd::json::parseNumbersAsText(text); }

TEST(LocalReplyRule, OnlyAStatusThatIsThereAndRightIsASuccess) {
    // One reply with three independent verdicts. The envelope verdict looks for "code" equal to 0,
    // the result verdict for "Result" equal to 1, and the yes verdict is wider than the second.
    struct Case {
        const char* reply;
        bool envelopeOk;
        bool resultOk;
        bool resultYes;
    };
    // Numbers and their quoted forms must be judged alike, while an absent key, null, an array,
    // true or a half-readable "0x" must not pass as a valid status. Result "2" separates the last
    // two verdicts: it is not a success, yet it is a yes.
    const Case cases[] = {
        {R"({"code":0,"msg":"成功"})", true, false, false},
        {R"({"code":"0"})", true, false, false},
        {R"({"msg":"成功","data":{}})", false, false, false},  // no "code" at all
        {R"({"code":"1","msg":"现金券不足"})", false, false, false},
        {R"({"code":[0]})", false, false, false},
        {R"({"code":null})", false, false, false},
        {R"({"code":"0x"})", false, false, false},
        {R"({"Result":1,"Data":[]})", false, true, true},
        {R"({"Result":"1"})", false, true, true},
        {R"({"Remark":"ok"})", false, false, false},  // no "Result" at all
        {R"({"Result":"2"})", false, false, true},
        {R"({"Result":"0","Remark":"您在该商户没有待评价的订单"})", false, false, false},
        {R"({"Result":true})", false, false, false},
        {R"([1])", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        auto v = json(c.reply);
        EXPECT_EQ(local::envelopeSucceeded(v), c.envelopeOk);
        EXPECT_EQ(local::resultSucceeded(v), c.resultOk);
        EXPECT_EQ(local::resultIsYes(v), c.resultYes);
    }
    EXPECT_EQ(local::envelopeMessage(json(R"({"code":"1","msg":"现金券不足"})")).value_or("<none>"), "现金券不足");
    // An empty message is reported as absent, so a caller can fall back to its own text with
    // value_or.
    EXPECT_FALSE(local::envelopeMessage(json(R"({"code":"1","msg":""})")));
    EXPECT_EQ(local::resultRemark(json(R"({"Result":"0","Remark":"订单未支付"})")).value_or("<none>"), "订单未支付");
}

TEST(LocalRecords, NumbersAsTextLandInNumberFieldsAndAWrongKindRefusesTheRecord) {
    // Latitude is a bare number here while Distance and Longitude are quoted, and all three must
    // arrive as doubles. The brackets in the shop's name are why the raw string needs the
    // delimiter j: a plain one would end at the first bracket followed by a quote.
    auto row = BusinessListInfo::fromDictionary(json(
        R"j({"MerId":"1001","MerchantsName":"喜茶(福田购物公园店)","Distance":"1.25","Latitude":22.5431,"Longitude":"114.0579"})j"));
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->Distance, 1.25);
    EXPECT_DOUBLE_EQ(row->Latitude, 22.5431);
    EXPECT_DOUBLE_EQ(row->Longitude, 114.0579);
    EXPECT_EQ(row->MerchantsName.value_or(""), "喜茶(福田购物公园店)");
    // A key that the reply lacks leaves the optional empty and does not refuse the record.
    EXPECT_FALSE(row->Address);

    // An array where text is expected refuses the whole record, and so does a root that is not an
    // object.
    EXPECT_FALSE(BusinessListInfo::fromDictionary(json(R"({"MerId":"1001","MerchantsName":["喜茶"]})")));
    EXPECT_FALSE(BusinessListInfo::fromDictionary(json(R"("1001")")));
    // In a list, a bad row costs only itself. Three rows go in, the middle one has an object as
    // MerId, and two come out in their old order, so index 1 holds "3".
    auto array = json(R"([{"MerId":"1"},{"MerId":{"x":1}},{"MerId":"3"}])");
    auto rows = BusinessListInfo::listFrom(&array);
    // The size is asserted, not just expected, because the next line indexes into the list.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->MerId.value_or(""), "3");
    EXPECT_TRUE(BusinessListInfo::listFrom(nullptr).empty());
}

TEST(LocalRecords, AMerchantDetailWithAndWithoutItsComment) {
    // OpeningHours is a JSON array packed inside a string, so openingRanges has to parse a second
    // time to get the two ranges out.
    auto bare = BusinessdetailInfo::fromDictionary(json(
        R"({"MerId":"1001","IsBankEnable":"1","AverageStars":"4.5","CommentCount":"0","OpeningHours":"[\"10:00-14:00\",\"17:00-22:00\"]","Photos":[{"PhId":"10011","Url":"m1001_1.jpg","Action":""}]})"));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->Comment);
    EXPECT_EQ(bare->IsBankEnable, 1);
    EXPECT_DOUBLE_EQ(bare->AverageStars, 4.5);
    ASSERT_EQ(bare->Photos.size(), 1u);
    EXPECT_EQ(bare->Photos[0]->Url.value_or(""), "m1001_1.jpg");
    EXPECT_EQ(bare->openingRanges(), (std::vector<std::string>{"10:00-14:00", "17:00-22:00"}));

    auto full = BusinessdetailInfo::fromDictionary(json(
        R"({"MerId":"1001","Comment":{"com_id":"50007","likes":"3","is_favorite":"1","stars":"3.5","user_name":"王1380000****","pics":[{"ph_id":"500071","Url":"c.jpg","com_id":"50007"}]}})"));
    // Both the record and its nested comment must exist before the lines below dereference them.
    ASSERT_TRUE(full && full->Comment);
    EXPECT_EQ(full->Comment->com_id, 50007);
    EXPECT_EQ(full->Comment->likes, 3);
    EXPECT_DOUBLE_EQ(full->Comment->stars, 3.5);
    ASSERT_EQ(full->Comment->pics.size(), 1u);
    // Absent lists and absent texts differ: tweetImages is an empty vector, while content is an
    // optional without a value.
    EXPECT_TRUE(full->Comment->tweetImages.empty());
    EXPECT_FALSE(full->Comment->content);

    // A comment of the wrong kind refuses the whole merchant. Opening hours that are not a JSON
    // array are milder: the record stands and merely has no ranges.
    EXPECT_FALSE(BusinessdetailInfo::fromDictionary(json(R"({"MerId":"1001","Comment":"好"})")));
    EXPECT_TRUE(
        BusinessdetailInfo::fromDictionary(json(R"({"MerId":"1001","OpeningHours":"全天"})"))->openingRanges().empty());
}

TEST(LocalRecords, BilliardsAndOrderRecords) {
    auto row = BilliardsOrderInfo::fromDictionary(json(
        R"({"OrderId":"BT1","MerchantLogo":"hall.png","EndTime":"","actionType":"2","DiscountList":[{"GoodsName":"x"}]})"));
    ASSERT_TRUE(row);  // a DiscountList is dropped, not a failure
    // The reply says actionType "2", but the field keeps 0, so the server's value is not taken
    // over.
    EXPECT_EQ(row->actionType, 0);
    EXPECT_EQ(row->EndTime.value_or("<none>"), "");

    // Here the same DiscountList key is kept and becomes records, unlike in the order row above.
    auto table = BilliardsTableInfo::fromDictionary(json(
        R"({"TableStatus":"2","OrderId":"BT1","DiscountList":[{"GoodsName":"红牛","PayAmount":"7.5","Coupon":"2"}]})"));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->DiscountList.size(), 1u);
    EXPECT_EQ(table->DiscountList[0]->PayAmount.value_or(""), "7.5");

    auto order = GNBilliardsOrderInfo::fromDictionary(json(
        R"({"OrderAmount":"46.50","DrinksList":[{"GoodsName":"红牛 250ml","Num":"2","PayAmount":"15.00","Coupon":"4"}]})"));
    ASSERT_TRUE(order);
    ASSERT_EQ(order->DrinksList.size(), 1u);
    // Num becomes an integer, while amounts such as PayAmount stay text and so keep the digits
    // they came with.
    EXPECT_EQ(order->DrinksList[0]->Num, 2);

    auto info = OrderInfo::fromDictionary(json(R"({"ActionType":"1","Amount":"30.00","Coupon":"5","Is_Coupon":"0"})"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ActionType, 0);  // set by the order list, never by the server
    EXPECT_EQ(info->Amount.value_or(""), "30.00");
}

TEST(LocalRecords, WhatAScannedTableMeansForTheMember) {
    struct Case {
        const char* data;
        BilliardsTableState state;
    };
    // The table's status alone does not decide. Status 2 with an order id is the member's own
    // game, but with an empty id it is someone else's, even though an end time is given. Status 1
    // without an order is free; with an ended order it is free again at order status 3, and awaits
    // payment when no order status came. Status 3 awaits payment with an ended order of status 0
    // and is disabled without one.
    const Case cases[] = {
        {R"({"TableStatus":"2","OrderId":"BT1","EndTime":"","OrderStatus":"7"})", BilliardsTableState::OwnOrderRunning},
        {R"({"TableStatus":"2","OrderId":"","EndTime":"2026-01-01 09:30:00"})", BilliardsTableState::UsedByOther},
        {R"({"TableStatus":"1"})", BilliardsTableState::Free},
        {R"({"TableStatus":"1","OrderId":"BT1","EndTime":"2026-01-01 09:30:00","OrderStatus":"3"})",
         BilliardsTableState::FreeAgain},
        // Free with an order of status 2 is not free: it falls to the last rows.
        {R"({"TableStatus":"1","OrderId":"BT1","EndTime":"","OrderStatus":"2"})", BilliardsTableState::Unknown},
        {R"({"TableStatus":"1","OrderId":"BT1","EndTime":"2026-01-01 09:30:00"})",
         BilliardsTableState::AwaitingPayment},
        {R"({"TableStatus":"3","OrderId":"BT1","EndTime":"2026-01-01 09:30:00","OrderStatus":"0"})",
         BilliardsTableState::AwaitingPayment},
        {R"({"TableStatus":"3"})", BilliardsTableState::Disabled},
        {R"({"TableStatus":"9"})", BilliardsTableState::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        auto info = BilliardsTableInfo::fromDictionary(json(c.data));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->stateForMember(), c.state);
    }
    auto row = BilliardsOrderInfo::fromDictionary(json(R"({"MerchantLogo":"hall9001.png"})"));
    EXPECT_EQ(row->logoThumbnailURL(), "hall9001.png?imageView2/1/w/180/h/180");
}

TEST(LocalRecords, ADrinkKeepsItsCentsAndItsArchiveKeepsTheChosenFields) {
    // SalePrice, Rmb and TeBi of a drink become salePrice, productCash and productCoupon of the
    // goods row. They travel as text, so "7.5" is not rounded to whole yuan.
    auto drink = GNDrinksListInfo::fromDictionary(
        json(R"({"MerId":"9001","Name":"红牛 250ml","SalePrice":"10","Rmb":"7.5","TeBi":"2","Gid":"G900103"})"));
    ASSERT_TRUE(drink);
    auto row = goodsInfo::fromDrink(*drink);
    EXPECT_EQ(row->salePrice.value_or(""), "10");
    EXPECT_EQ(row->productCash.value_or(""), "7.5");
    EXPECT_EQ(row->productCoupon.value_or(""), "2");
    row->buyAmount = 3;
    // The round trip is deliberately partial. The row had a salePrice of "10" before archiving and
    // has none afterwards, while the name, the cash price and the chosen amount of 3 survive.
    auto back = goodsInfo::unarchive(row->archive());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->productName.value_or(""), "红牛 250ml");
    EXPECT_EQ(back->buyAmount, 3);
    EXPECT_EQ(back->productCash.value_or(""), "7.5");
    EXPECT_FALSE(back->salePrice);
    EXPECT_FALSE(back->gid);
    // Text that is no archive yields an empty result, so callers must test it before use.
    EXPECT_FALSE(goodsInfo::unarchive("not an archive"));
}

TEST(LocalRecords, TravelRecordsAndExactLineSubtotals) {
    auto list = TravelTicketsListModel::fromDictionary(json(
        R"({"merId":"7001","serverDate":"2026-01-01","touristName":"世界之窗","tickets":[{"tId":"700101","ticketName":"成人日场票","vtrAdultPrice":"180"}]})"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->tickets.size(), 1u);
    EXPECT_EQ(list->tickets[0]->ticketName.value_or(""), "成人日场票");

    // An empty tickets array is still a valid order, not a reason to refuse it.
    auto bought = GNOrderNumModel::fromDictionary(json(R"({"o2o_trade_no":"O2O1","tickets":[]})"));
    ASSERT_TRUE(bought);
    EXPECT_TRUE(bought->tickets.empty());

    // Unit prices and head counts go in, and three sums come out. Each sum is the adult unit times
    // adults plus the child unit times children.
    struct LineCase {
        const char *adult, *child, *vtrAdult, *vtrChild, *couponAdult, *couponChild;
        int64_t adults, children;
        const char *price, *vtrPrice, *coupon;
    };
    // In the second row, 3 adults and 1 child give 3 x 320 + 160 = 1120, then 3 x 258.5 + 129 =
    // 904.5, and coupons of 3 x 30 + 15 = 105. The last row would betray binary floating point,
    // where 0.1 + 0.2 is not exactly 0.3.
    const LineCase cases[] = {
        {"220", "110", "180", "90", "20", "10", 2, 0, "440", "360", "40"},
        {"320", "160", "258.5", "129", "30", "15", 3, 1, "1120", "904.5", "105"},
        // Past seven significant digits the sums stay exact.
        {"99999.99", "0", "99999.99", "0", "0", "0", 3, 0, "299999.97", "299999.97", "0"},
        {"0.1", "0.2", "0.1", "0.2", "0", "0", 1, 1, "0.3", "0.3", "0"},
    };
    for (const auto& c : cases) {
        TravelSightInfo kind;
        kind.adultPrice = c.adult, kind.childPrice = c.child, kind.vtrAdultPrice = c.vtrAdult;
        kind.vtrChildPrice = c.vtrChild, kind.vtrAdultCoupon = c.couponAdult, kind.vtrChildCoupon = c.couponChild;
        auto line = TravelPurchaseRequestTicket::lineFor(kind, c.adults, c.children);
        // Sums are compared as text, so a trailing zero or a rounding tail would fail the test
        // too.
        EXPECT_EQ(line->price.value_or(""), c.price);
        EXPECT_EQ(line->vtrPrice.value_or(""), c.vtrPrice);
        EXPECT_EQ(line->coupon.value_or(""), c.coupon);
        EXPECT_EQ(line->adultTickets.value_or(""), std::to_string(c.adults));
    }
}

}  // namespace
