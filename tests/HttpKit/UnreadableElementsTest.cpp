/*
 * Decodes canned JSON replies with the HttpKit response classes and checks which list elements
 * come out as records. In the first test each table row pairs a reply text with a reader that
 * decodes it and reduces the records to one name apiece, so a single loop can compare replies of
 * quite different types. The second test separates a page whose elements were all refused from a
 * reply that has no list at all. The replies are literals parsed on the spot, so no request has to
 * be sent first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HttpKit/AfterSale/KXMallOrderReturnListRequest.h"
#include "HttpKit/Flight/KXFlightSearchRequest.h"
#include "HttpKit/Hotel/KXHotelDetailReuqest.h"
#include "HttpKit/Hotel/KXHotelInfoDetail.h"
#include "HttpKit/Hotel/KXHotelOrderDetail.h"
#include "HttpKit/Hotel/KXHotelSKU.h"
#include "HttpKit/Insurance/KXCIGetCityListReq.h"
#include "HttpKit/Local/BusinessListInfo.h"
#include "HttpKit/Mall/KXChannelGoodsRequest.h"
#include "HttpKit/Mall/KXSeckillGoodsListRequest.h"
#include "HttpKit/Product/KXGetFavoriteGoodsListRequest.h"
#include "HttpKit/Product/KXMallGetGoodsCommentRequest.h"
#include "HttpKit/Wish/KXWishRequests.h"
#include "platform/foundation/Value.h"

namespace {

using Names = std::vector<std::string>;

// The parse result is dereferenced without a test, so a literal passed in here has to be one the
// parser accepts.
fnd::Value replyOf(const std::string& text) { return *fnd::json::parseNumbersAsText(text); }

// Takes a container of pointer-like records and a pointer to an optional text member. A record
// without that field still yields "(none)", so it keeps its place in the result; an element the
// reader left out makes the result shorter instead. The two cases therefore cannot be confused in
// a failure message.
template <class Records, class Field>
Names namesOf(const Records& records, Field field) {
    Names out;
    // The record is dereferenced before its field is picked, so the list must hold real records
    // and not null entries.
    for (const auto& r : records) out.push_back(((*r).*field).value_or("(none)"));
    return out;
}

// Each list reply carries three elements; the middle one has a value of a kind its record cannot
// take. The reader leaves that one out and keeps the other two in order.
TEST(UnreadableElementsTest, AListReplyLeavesOutTheElementItCannotRead) {
    // Every reply decodes to its own response type and record field, so the row stores a function
    // that hides both and hands back plain names. The business text serves only as the label of a
    // failed comparison.
    struct Row {
        const char* business;
        Names kept;
        std::string reply;
        std::function<Names(const fnd::Value&)> read;
    };
    // The refused values differ on purpose: an array or an object where text belongs, a bare
    // string where an object belongs, and in some rows a bad value in a field other than the one
    // being read.
    const std::vector<Row> rows = {
        {"favourites",
         {"北欧实木餐椅", "胡桃木茶几"},
         R"({"status":"200","data":{"items":[{"productId":"1","productName":"北欧实木餐椅"},
             {"productId":"2","productName":["坏"]},{"productId":"3","productName":"胡桃木茶几"}]}})",
         [](const fnd::Value& reply) {
             // The list may be absent in this response, so it is tested before use. An absent list
             // gives no names, which fails against the two expected ones instead of crashing.
             auto r = RWBaseResponse::withJsonDictionary<KXGetFavoriteGoodsListResponse>(reply);
             return r->goodsList ? namesOf(*r->goodsList, &KXMallFavouriteItem::productName) : Names{};
         }},
        {"mall channel",
         {"智能电饭煲", "空气炸锅"},
         R"({"status":"200","data":{"items":[{"productName":"智能电饭煲"},{"productName":{"x":1}},
             {"productName":"空气炸锅"}]}})",
         [](const fnd::Value& reply) {
             // This response holds its list directly, so there is nothing to test before reading
             // it. The refused name is an object here, not an array.
             auto r = RWBaseResponse::withJsonDictionary<KXChannelGoodsResponse>(reply);
             return namesOf(r->goodsList, &KXMallChannelGoods::productName);
         }},
        {"flash sale",
         {"蓝牙耳机", "电动牙刷"},
         R"({"status":"200","data":{"seckillActivityProductPOList":{"items":[{"productName":"蓝牙耳机"},
             {"productName":"移动电源","point":["x"]},{"productName":"电动牙刷"}]}}})",
         [](const fnd::Value& reply) {
             // The middle element has a readable name and only its point is an array. If just the
             // bad field were skipped, "移动电源" would appear as a third name, so the row shows that
             // one bad field costs the whole element.
             auto r = RWBaseResponse::withJsonDictionary<KXSeckillGoodsListResponse>(reply);
             return namesOf(r->dataList, &KXSeckillGoodsListModel::productName);
         }},
        {"product comments",
         {"张三", "王五"},
         R"({"status":"200","data":{"items":[{"userName":"张三"},{"userName":["李四"]},{"userName":"王五"}]}})",
         [](const fnd::Value& reply) {
             auto r = RWBaseResponse::withJsonDictionary<KXMallGetGoodsCommentResponse>(reply);
             return namesOf(r->commentArray, &KXMallGoodCommentInfo::user_name);
         }},
        {"after-sale",
         {"R1", "R3"},
         R"({"status":"200","data":{"items":[{"returnFlowCode":"R1"},{"returnFlowCode":["R2"]},
             {"returnFlowCode":"R3"}]}})",
         [](const fnd::Value& reply) {
             auto r = RWBaseResponse::withJsonDictionary<KXMallOrderReturnListResponse>(reply);
             return r->returnList ? namesOf(*r->returnList, &KXMallAfterSaleInfo::returnFlowCode) : Names{};
         }},
        {"wish pool",
         {"一台咖啡机", "儿童自行车"},
         R"({"status":"200","data":{"items":[{"wishTitle":"一台咖啡机"},{"wishTitle":"露营帐篷","status":["1"]},
             {"wishTitle":"儿童自行车"}]}})",
         [](const fnd::Value& reply) {
             // As with the flash sale, the refused element's title is fine; the array in its
             // status is what removes it.
             auto r = RWBaseResponse::withJsonDictionary<KXMyDesirePoolResponse>(reply);
             return namesOf(r->dataList, &KXMyDesirePoolModel::wishTitle);
         }},
        {"flights",
         {"深圳-北京", "上海-北京"},
         R"({"status":"200","data":{"pagePO":{"items":[{"flightNo":"ZH1035","productName":"深圳-北京"},
             {"flightNo":"CA1302","productName":["北京-深圳"]},{"flightNo":"MU5101","productName":"上海-北京"}]}}})",
         [](const fnd::Value& reply) {
             // The items sit one level deeper here, under pagePO, and the readable flightNo of the
             // middle element does not save it.
             auto r = RWBaseResponse::withJsonDictionary<KXFlightSearchResponse>(reply);
             return r->flightList ? namesOf(*r->flightList, &KXProductListSummary::productName) : Names{};
         }},
        {"hotel rate plans",
         {"含早", "无早"},
         R"({"status":"200","data":{"productId":"9","productSKUArray":[
             {"roomTypeName":"大床房","roomRatePlanName":"含早"},{"roomTypeName":["双床房"],"roomRatePlanName":"无早"},
             {"roomTypeName":"大床房","roomRatePlanName":"无早"}]}})",
         [](const fnd::Value& reply) {
             // The refused plan and the last one are both called "无早". Keeping the bad element
             // would give 含早, 无早, 无早, so it is the number of names that shows it was left out.
             auto r = RWBaseResponse::withJsonDictionary<KXHotelDetailResponse>(reply);
             return r->hotelDetail ? namesOf(r->hotelDetail->hotelSKUs, &KXHotelSKU::roomRatePlanName) : Names{};
         }},
        {"hotel order guests",
         {"张三", "王五"},
         R"({"guestPOList":[{"name":"张三"},"李四",{"name":"王五"}]})",
         [](const fnd::Value& order) {
             // The guests are held by value, so namesOf(), which dereferences its records, does
             // not fit and the loop is written out. The input is the order itself without a status
             // envelope, and the refused guest is a bare string.
             Names out;
             auto read = KXHotelOrderDetail::initWithDictionary(order);
             for (const auto& g : read->guestPOList) out.push_back(g.name.value_or("(none)"));
             return out;
         }},
        {"car insurance regions",
         {"深圳市", "东莞市"},
         R"({"status":"200","data":[{"regionName":"深圳市"},{"regionName":["广州市"]},{"regionName":"东莞市"}]})",
         [](const fnd::Value& reply) {
             // Here data is the array itself, with no items key in between.
             auto r = RWBaseResponse::withJsonDictionary<KXCIGetCityListResp>(reply);
             return namesOf(r->cityList, &KXCICityInfo::regionName);
         }},
        {"local merchants",
         {"星光台球", "城市咖啡"},
         R"({"data":[{"MerchantsName":"星光台球"},{"MerchantsName":["坏"]},{"MerchantsName":"城市咖啡"}]})",
         [](const fnd::Value& reply) {
             // No response class takes part: the list is built straight from the data child, and
             // the reply carries no status.
             return namesOf(BusinessListInfo::listFrom(fnd::child(reply, "data")), &BusinessListInfo::MerchantsName);
         }},
    };
    for (const Row& row : rows) EXPECT_EQ(row.read(replyOf(row.reply)), row.kept) << row.business;
}

// Every element refused leaves an empty list where the reply had a list, not entries without records.
TEST(UnreadableElementsTest, APageOfOnlyUnreadableElementsIsAnEmptyPage) {
    // One element is an object with an array for its name, and the other two are not objects at
    // all.
    auto r = RWBaseResponse::withJsonDictionary<KXGetFavoriteGoodsListResponse>(
        replyOf(R"({"status":"200","data":{"items":[{"productName":["坏"]},"x",3]}})"));
    // Presence is asserted first because the next line dereferences the list.
    ASSERT_TRUE(r->goodsList);
    EXPECT_TRUE(r->goodsList->empty());
    // An object in place of the items array is not a list, so the member stays unset and does not
    // become an empty page.
    auto none = RWBaseResponse::withJsonDictionary<KXGetFavoriteGoodsListResponse>(
        replyOf(R"({"status":"200","data":{"items":{}}})"));
    EXPECT_FALSE(none->goodsList);
}

}  // namespace
