// The partner shops' requests and records against the sandbox, and the records' reading rules.
#include "HttpKit/Shops/KXCityForQRCode.h"
#include "HttpKit/Shops/KXGetGroupOrderListReq.h"
#include "HttpKit/Shops/KXPayWaysRequest.h"
#include "HttpKit/Shops/KXQRCodeGetCityListRequest.h"
#include "HttpKit/Shops/KXQRCodeGetShopCategoryRequest.h"
#include "HttpKit/Shops/KXQRCodeGetShopDetailRequest.h"
#include "HttpKit/Shops/KXQRCodeGetShopListRequest.h"
#include "HttpKit/Shops/KXQRCodeShop.h"
#include "ShopsTestEnv.h"

namespace {

// The parse result is dereferenced unchecked, so every literal passed in must be well-formed JSON.
// Numbers come out as texts, so 1042 reaches a record as "1042".
fnd::Value parsed(const char* json) { return *fnd::json::parseNumbersAsText(json); }

}  // namespace

// An empty fixture that only gives the request tests their own suite name. The record tests use
// plain TEST because they parse literals and send nothing.
class ShopRequestsTest : public ShopsTestEnv {};

TEST(ShopRecords, ShopFieldsAreTakenOnlyFromTexts) {
    // A JSON number arrives as text like any other; an object or a string where a list belongs
    // leaves the field empty.
    auto shop = KXQRCodeShop::initWithData(parsed(
        R"({"store_id": 1042, "user_id": {"id": 7}, "store_name": "满记甜品", "img_url": "http://x/1.jpg",
            "latitude": "22.5431", "longitude": "114.05791234", "distance": 1830})"));
    // The text "1042" is turned back into an integer here, while distance below stays the text
    // "1830".
    EXPECT_EQ(shop->store_id, 1042);
    // The id nested inside the object is not dug out: the field reads 0, not 7.
    EXPECT_EQ(shop->user_id, 0);
    EXPECT_EQ(shop->store_name, "满记甜品");
    EXPECT_TRUE(shop->img_url.empty());
    EXPECT_EQ(shop->distance, "1830");
    // Single precision: a nine-digit longitude keeps about seven digits.
    EXPECT_DOUBLE_EQ(shop->lontitude, static_cast<double>(114.05791234f));
    // Floats of this size lie about 0.0000076 apart, so the stored value cannot equal the double.
    // This fails if the field is ever read at double precision.
    EXPECT_NE(shop->lontitude, 114.05791234);
    // A key missing from the reply leaves no value at all, which a caller can tell from an empty
    // text.
    EXPECT_FALSE(shop->tel.has_value());
}

TEST(ShopRecords, ShortCityNames) {
    // Only a closing "市" is cut: "市" alone becomes empty, while "市中心" keeps its leading one. A
    // missing name gives an empty text.
    struct Case {
        std::optional<std::string> name;
        const char* shortName;
    } cases[] = {{"深圳市", "深圳"}, {"香港", "香港"}, {"市", ""}, {std::nullopt, ""}, {"市中心", "市中心"}};
    for (const auto& c : cases) {
        // Each case needs a fresh record, since one that has already answered would go on giving
        // the first case's short name.
        auto city = KXCityForQRCode::create();
        city->region_name = c.name;
        EXPECT_EQ(city->region_use(), c.shortName) << c.name.value_or("<none>");
        // Worked out once and kept.
        city->region_name = "广州市";
        EXPECT_EQ(city->region_use(), c.shortName);
    }
}

TEST(ShopRecords, CityReplyWithoutItemsIsNoListButEmptyItemsIsAnEmptyOne) {
    KXQRCodeGetCityListResponse missing, empty;
    missing.initWithJsonDictionary(parsed(R"({"status": "200", "data": {"cities": []}})"));
    empty.initWithJsonDictionary(parsed(R"({"status": "200", "data": {"items": []}})"));
    EXPECT_FALSE(missing.cityList.has_value());
    // Stops the test before the next line dereferences an optional that holds nothing.
    ASSERT_TRUE(empty.cityList.has_value());
    EXPECT_TRUE(empty.cityList->empty());
}

TEST(ShopRecords, GroupOrderTakesTheFirstItemAndExactAmounts) {
    auto order = KXGroupOrderInfo::create();
    order->initWithDataInfo(parsed(R"({"thirdOrderId": "2026001", "orderPayAmount": "39.90", "whetherTebi": "0",
        "orderTbAmount": "4", "orderItemPOList": [{"productName": "观影券", "quantity": "2"},
                                                  {"productName": "爆米花", "quantity": "1"}]})"));
    // Compared as text so that the closing zero counts; "39.9" would fail.
    EXPECT_EQ(order->orderAmount.text(), "39.90");
    EXPECT_EQ(order->points, 4);
    EXPECT_FALSE(order->whetherTebi);
    ASSERT_TRUE(order->orderDetail);
    // The second item is dropped, and the quantity is that of the first item alone: 2, not the sum
    // 3.
    EXPECT_EQ(order->orderDetail->itemName, "观影券");
    EXPECT_EQ(order->orderDetail->itemNumber, "2");
}

TEST_F(ShopRequestsTest, ListRequestSendsTheOrderAndOnlyTheFieldsThatAreSet) {
    // A nullptr means the field must be absent from the request, not sent empty. Sort 0 sends
    // intelligent, 1 sends latestPosts and 2 sends neither.
    struct Case {
        int64_t sort;
        const char* intelligent;
        const char* latest;
    } cases[] = {{0, "1", nullptr}, {1, nullptr, "1"}, {2, nullptr, nullptr}};
    for (const auto& c : cases) {
        auto req = KXQRCodeGetShopListRequest::create();
        req->sort = c.sort;
        // An empty city name counts as not set, so region_name must stay out of the body.
        req->cityName = "";
        req->pageNumber = 2;
        auto out = sendAndWait(req);
        ASSERT_TRUE(out->result.as<KXQRCodeGetShopListResponse>()) << c.sort;
        auto rec = server->lastRequest(kListPath);
        ASSERT_TRUE(rec);
        // Presence is compared in both directions, so a flag left over from another sort order
        // fails as surely as a missing one.
        EXPECT_EQ(rec->hasField("intelligent"), c.intelligent != nullptr) << c.sort;
        EXPECT_EQ(rec->hasField("latestPosts"), c.latest != nullptr) << c.sort;
        if (c.intelligent) EXPECT_EQ(rec->field("intelligent"), "1");
        if (c.latest) EXPECT_EQ(rec->field("latestPosts"), "1");
        EXPECT_FALSE(rec->hasField("region_name"));
        EXPECT_FALSE(rec->hasField("latitude"));
        EXPECT_FALSE(rec->hasField("longitude"));
        EXPECT_EQ(rec->field("page"), "2");
        // The test never sets a page size; 20 is what the request sends by itself.
        EXPECT_EQ(rec->field("num_per_page"), "20");
        // One JSON body through the gateway's proxy.
        EXPECT_NE(rec->contentType.find("json"), std::string::npos);
    }
    auto cats = KXQRCodeGetShopCategoryRequest::create();
    cats->cityName = "";
    auto out = sendAndWait(cats);
    auto reply = out->result.as<KXQRCodeGetShopCategoryResponse>();
    ASSERT_TRUE(reply && reply->shopCateList());
    EXPECT_EQ(reply->shopCateList()->size(), 4u);
    EXPECT_FALSE(sentHas(kCategoryPath, "region_name"));
}

TEST_F(ShopRequestsTest, AnEmptyLongitudeIsStillSent) {
    auto req = KXQRCodeGetShopListRequest::create();
    // Both are set to empty texts here, not left unset as in the list test above, where neither
    // field goes out.
    req->lontitude = "";
    req->latitude = "";
    sendAndWait(req);
    EXPECT_TRUE(sentHas(kListPath, "longitude"));
    EXPECT_FALSE(sentHas(kListPath, "latitude"));
}

TEST_F(ShopRequestsTest, CategoriesOfACityCarryTheirShopCounts) {
    auto req = KXQRCodeGetShopCategoryRequest::create();
    req->cityName = "香港";
    auto reply = sendAndWait(req)->result.as<KXQRCodeGetShopCategoryResponse>();
    ASSERT_TRUE(reply && reply->shopCateList());
    const auto& food = reply->shopCateList()->front();
    EXPECT_EQ(food->category_name, "美食");
    // Has to be an ASSERT, because the next line indexes into the items.
    ASSERT_EQ(food->items.size(), 4u);
    EXPECT_EQ(food->items[0]->category_name, "火锅");
    EXPECT_EQ(sent(kCategoryPath, "region_name"), "香港");
}

TEST_F(ShopRequestsTest, DescriptionIsFetchedWithoutTheMembersToken) {
    // Signing in first gives the test a real token to look for; signed out, the checks below would
    // prove nothing.
    auto user = signIn("100861");
    auto req = KXQRCodeGetShopDetailRequest::create();
    req->merchant_id = 1001;
    auto out = sendAndWait(req);
    ASSERT_FALSE(out->error);
    // The description comes back as plain text in the result, not as a response record.
    ASSERT_TRUE(out->result.text);
    EXPECT_NE(out->result.text->find("商户介绍"), std::string::npos);
    auto rec = server->lastRequest(kDetailPath);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->method, "GET");
    EXPECT_EQ(rec->field("merchant_id"), "1001");
    // Neither the token nor the member's id goes into the address, which is kept and cached.
    EXPECT_EQ(rec->target.find(*user->token), std::string::npos);
    EXPECT_FALSE(rec->hasField("token"));
    EXPECT_FALSE(rec->hasField("userId"));
    EXPECT_TRUE(rec->signatureValid);
    ASSERT_TRUE(req->keptReply);
    EXPECT_EQ(req->keptReply->url.find(*user->token), std::string::npos);
}

TEST_F(ShopRequestsTest, GroupOrdersAreOnlyEverTheSignedInMembers) {
    signIn("100861");
    auto own = KXGetGroupOrderListReq::create();
    own->buyerId = "100861";
    auto reply = sendAndWait(own)->result.as<KXGetGroupOrderListResq>();
    ASSERT_TRUE(reply && reply->orderList);
    EXPECT_EQ(reply->orderList->size(), 10u);
    for (const auto& o : *reply->orderList) EXPECT_EQ(o->buyerId, "100861");

    auto other = KXGetGroupOrderListReq::create();
    other->buyerId = "100862";
    auto out = sendAndWait(other);
    ASSERT_TRUE(out->error);
    // The server's refusal message is carried in the error's domain.
    EXPECT_EQ(out->error->domain, "无权查看其他会员的订单");
    auto replyOther = out->result.as<KXGetGroupOrderListResq>();
    // Holds whether there is no reply object or one without a list; either way no order of the
    // other member comes through.
    EXPECT_FALSE(replyOther && replyOther->orderList);
}

TEST_F(ShopRequestsTest, AVoucherRedeemsOnceAndOnlyForTheSignedInBuyer) {
    signIn("100861");
    auto stranger = KXPayWaysRequest::create();
    stranger->buyer_id = "100862";
    // The same code is used by all three requests. Since the refused one comes first, the later
    // success also shows that a refusal does not use the voucher up.
    stranger->voucher_code = "VTP6UWGV9UMVUE8RXX";
    auto refused = sendAndWait(stranger);
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->domain, "买家信息与登录会员不符");

    auto first = KXPayWaysRequest::create();
    first->buyer_id = "100861";
    first->voucher_code = "VTP6UWGV9UMVUE8RXX";
    auto ok = sendAndWait(first);
    ASSERT_FALSE(ok->error);
    auto ways = ok->result.as<KXPayWaysResponse>()->payWays;
    EXPECT_EQ(ways->status, "200");
    EXPECT_EQ(ways->order_amount, "88.50");
    EXPECT_EQ(ways->points, "12");
    EXPECT_EQ(ways->merchant_name, "星美国际影城（福田店）");

    // A fresh request with the same buyer and code, so only the earlier redemption can explain the
    // refusal.
    auto again = KXPayWaysRequest::create();
    again->buyer_id = "100861";
    again->voucher_code = "VTP6UWGV9UMVUE8RXX";
    auto used = sendAndWait(again);
    ASSERT_TRUE(used->error);
    EXPECT_EQ(used->error->domain, "该券码已使用");
}

// Codes are not found by trying: after five unknown codes in an hour the member is refused every
// code, the right one too, while another member still redeems; an hour on, the right code redeems.
TEST_F(ShopRequestsTest, WrongVoucherCodesAreLimitedPerMember) {
    // Folds both outcomes into one text, the refusal message or "redeemed", so each attempt is a
    // single comparison.
    auto redeem = [&](const char* buyer, const char* code) {
        auto r = KXPayWaysRequest::create();
        r->buyer_id = buyer;
        r->voucher_code = code;
        auto out = sendAndWait(r);
        return out->error ? out->error->domain : std::string("redeemed");
    };
    signIn("100862");
    // The last three are near misses of the code tried next: a different last letter, all lower
    // case, and one character short. Each is refused as invalid and counts towards the five.
    for (const char* guess :
         {"VT20260002", "VT20260004", "VTE5EUR5UX7B888F6N", "vte5eur5ux7b888f6m", "VTE5EUR5UX7B888F6"}) {
        SCOPED_TRACE(guess);
        EXPECT_EQ(redeem("100862", guess), "券码无效");
    }
    EXPECT_EQ(redeem("100862", "VTK6RRY0NV4S478I2F"), "券码错误次数过多，请稍后再试");
    EXPECT_EQ(redeem("100862", "VTBGE39UNGQ1ALLPAJ"), "券码错误次数过多，请稍后再试");

    signIn("100861");
    // The code just refused to the other member still redeems here, so the limit neither spends a
    // code nor blocks it for everyone.
    EXPECT_EQ(redeem("100861", "VTK6RRY0NV4S478I2F"), "redeemed");

    signIn("100862");
    // One second past the hour of 3600, moved on the test clock so that nothing has to wait.
    clock->set(clock->now() + 3601);
    // Uses the second code, because the first was spent by the other member above.
    EXPECT_EQ(redeem("100862", "VTBGE39UNGQ1ALLPAJ"), "redeemed");
}

TEST(ShopRecords, VoucherReplyWithoutDataKeepsOnlyItsStatus) {
    KXPayWaysResponse reply;
    reply.initWithJsonDictionary(*fnd::json::parseNumbersAsText(R"({"status": 300, "data": "none"})"));
    // The record exists even though data is a text and not an object, so a caller can still read
    // the status.
    ASSERT_TRUE(reply.payWays);
    EXPECT_EQ(reply.payWays->status, "300");
    EXPECT_FALSE(reply.payWays->order_amount.has_value());
}
