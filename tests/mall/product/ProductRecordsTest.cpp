/*
 * Checks how replies turn into product records and what those records work out for themselves. The
 * fixture tests load details and add favourites through the sandbox server, and compare the result
 * with the server's own catalogue. The plain tests need no server and build records straight from
 * JSON: list items, SKUs and their totals, the two-level choice of attributes, row heights,
 * picture addresses and store summaries. Money is compared in cents or as exact text throughout,
 * so rounding errors show.
 */
#include <gtest/gtest.h>

#include "HttpKit/Flight/KXFlightListSummary.h"
#include "HttpKit/Flower/KXFlowerListSummary.h"
#include "HttpKit/Hotel/KXHotelListSummary.h"
#include "HttpKit/Product/KXMallAddFavoriteRequest.h"
#include "HttpKit/Product/KXMallGoodDetailRequest.h"
#include "HttpKit/Product/KXMallStoreInfo.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "support/AppTestEnv.h"

namespace {

using Json = fnd::Value;

class ProductRecordsTest : public AppTestEnv {
protected:
    // The detail of a product, asked for by member (nobody when empty).
    std::shared_ptr<KXMallGoodsDetail> load(const std::string& productId, const std::string& member = "") {
        auto req = KXMallGoodDetailRequest::create();
        req->productId = productId;
        // Signs the member in and sends the id of the signed-in record. Without a member the field
        // stays unset.
        if (!member.empty()) req->userId = signIn(member)->userId.value_or("");
        auto out = sendAndWait(req);
        // A request error and a reply of the wrong type both come back as null, so callers must
        // assert on the result before using it.
        if (out->error) return nullptr;
        auto reply = out->result.as<KXMallGoodDetailResponse>();
        return reply ? reply->goodDetailInfo : nullptr;
    }
};

// A SKU dictionary of the matrix fixtures.
Json sku(const std::string& id, const std::string& v1, const std::string& v2, bool major = false) {
    // Price and stock are the same for all SKUs made here. Only the id, the two values and the
    // major flag tell them apart.
    return Json{{"productSKUId", id},           {"attributeValue1", v1}, {"attributeValue2", v2},
                {"isMajor", major ? "1" : "0"}, {"price", "10.00"},      {"stock", "5"}};
}

// Three SKUs over two colours and two sizes, with 蓝 in M missing, so the number of second values
// depends on the first. A null majorId marks none of them as major.
std::shared_ptr<KXMallGoodsDetail> redBlue(const char* majorId = nullptr) {
    auto skus = Json::array();
    for (auto [id, v1, v2] : {std::tuple{"1", "红", "S"}, {"2", "红", "M"}, {"3", "蓝", "S"}})
        skus.push_back(sku(id, v1, v2, majorId && std::string(majorId) == id));
    return KXMallGoodsDetail::initWithDictionary(
        Json{{"attributeName1", "颜色"}, {"attributeName2", "尺码"}, {"productSKUArray", skus}});
}

TEST_F(ProductRecordsTest, TheSandboxDetailBecomesTheRecordWithExactMoneyAndTheMajorSKU) {
    auto detail = load("100115", "100861");
    ASSERT_TRUE(detail);
    // What went out: the id and the member beside the signing fields, nothing else.
    EXPECT_EQ(sent("/product/getProductInfo.action", "productId"), "100115");
    EXPECT_EQ(sent("/product/getProductInfo.action", "userId"), "100861");
    EXPECT_FALSE(sentHas("/product/getProductInfo.action", "dataType"));
    EXPECT_FALSE(sentHas("/product/getProductInfo.action", "data"));

    // The expected values come from the catalogue the server answers from, not from numbers copied
    // into the test.
    const auto* goods = server->catalogue().goodsById("100115");
    ASSERT_TRUE(goods);
    EXPECT_EQ(detail->productName, goods->record()["productName"].get<std::string>());
    EXPECT_EQ(detail->attributeName1, "烘焙度");
    EXPECT_EQ(detail->storeName, "茶语官方旗舰店");
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(detail->productSKUArray.size(), goods->skus.size());
    // Every SKU's amounts are the catalogue's, to the cent.
    for (size_t i = 0; i < goods->skus.size(); ++i) {
        const auto& s = *detail->productSKUArray[i];
        // The text price is parsed to whole cents: "74.80" becomes 7480, and no floating-point
        // value takes part in the comparison.
        EXPECT_EQ(Money::parse(*s.price)->cents(), goods->skus[i].price) << *s.productSKUId;
        EXPECT_EQ(Money::parse(*s.marketPrice)->cents(), goods->skus[i].marketPrice) << *s.productSKUId;
        EXPECT_EQ(s.stockCount(), goods->skus[i].stock);
    }
    // The major SKU is current; 74.80 of 91.00 is 8.2折; one unit's totals are exact.
    ASSERT_TRUE(detail->currentsSUK);
    EXPECT_EQ(detail->currentsSUK->productSKUId, "100115001");
    EXPECT_EQ(detail->selectAtt1Index, 0);
    EXPECT_EQ(detail->selectAtt2Index, 0);
    // Built from the price 74.80, with the trailing zero dropped.
    EXPECT_EQ(detail->currentsSUK->totalPrice(), "74.8");
    // 74.80 / 91.00 * 10 is about 8.22, written with one decimal.
    EXPECT_EQ(detail->currentsSUK->discountRate(), "8.2");
    EXPECT_EQ(detail->skuDesc(), "烘焙度: 浅烘 规格: 227g");
    EXPECT_EQ(detail->attribute1List().size(), 3u);
    // Three parallel picture lists, one entry per SKU picture, from the picture's base.
    size_t pictures = 0;
    // The lists are flat over all SKUs: three SKUs with two pictures apiece would make six
    // entries.
    for (const auto& s : detail->productSKUArray) pictures += s->productSKUImagArray.size();
    ASSERT_EQ(detail->bigImgList.size(), pictures);
    ASSERT_EQ(detail->smallImgList.size(), pictures);
    // The stored address has neither size nor file type. The sized lists add "_800X800.jpg" and
    // the like, while defaultURL adds only the file type.
    const std::string base = *detail->productSKUArray[0]->productSKUImagArray[0].imageUrl;
    EXPECT_EQ(detail->bigImgList[0], base + "_800X800.jpg");
    EXPECT_EQ(detail->midImgList[0], base + "_300X300.jpg");
    EXPECT_EQ(detail->smallImgList[0], base + "_160X160.jpg");
    EXPECT_EQ(detail->productSKUArray[0]->productSKUImagArray[0].defaultURL(), base + ".jpg");
    EXPECT_EQ(detail->isPraise, false);
}

TEST_F(ProductRecordsTest, TheTwentyByTwentyMatrixAndAnUnknownProduct) {
    auto big = load("100013");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->productSKUArray.size(), 400u);
    // 400 SKUs share 20 first values, and the list must hold one entry per value, not one per SKU.
    ASSERT_EQ(big->attribute1List().size(), 20u);
    EXPECT_EQ(big->attributeWithId(big->attribute1List()[7]->attributeValue1).size(), 20u);
    // The SKUs are ordered by first value and then by second, 20 to a row. Entry 7 * 20 + 13 = 153
    // is therefore first value 7 and second value 13, the two indexes expected below.
    big->setCurrentSKUWithSKUId(big->productSKUArray[7 * 20 + 13]->productSKUId);
    EXPECT_EQ(big->selectAtt1Index, 7);
    EXPECT_EQ(big->selectAtt2Index, 13);

    // The refusal travels as the request's error, and no record is made.
    auto req = KXMallGoodDetailRequest::create();
    req->productId = "999999";
    auto out = sendAndWait(req);
    ASSERT_TRUE(out->error);
    // The server's message travels in the error's domain, so that is the field to show to a user.
    EXPECT_EQ(out->error->domain, "商品不存在或已下架");
}

TEST_F(ProductRecordsTest, AFavouriteIsAddedOnceForTheSignedInMember) {
    auto user = signIn("100862");
    // Builds a new request for each call, so the second attempt does not reuse the state of the
    // first.
    auto add = [&] {
        auto req = KXMallAddFavoriteRequest::create();
        req->goodsId = "100115";
        req->userid = user->userId;
        return sendAndWait(req);
    };
    auto first = add();
    EXPECT_FALSE(first->error);
    auto reply = first->result.as<KXMallAddFavoriteResponse>();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_TRUE(reply->result);
    EXPECT_EQ(sent("/collect/addUserCollect.action", "productId"), "100115");
    // The test does not set this field; the request supplies it.
    EXPECT_EQ(sent("/collect/addUserCollect.action", "businessType"), "01");
    auto again = add();
    // The same product for the same member is refused the second time, and the reason arrives as
    // the error's text.
    ASSERT_TRUE(again->error);
    EXPECT_EQ(again->error->domain, "该商品已在您的收藏夹中");
    // The detail now tells the member it is a favourite.
    auto detail = load("100115", "100862");
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->isCollect);
}

TEST(ProductRecords, TheListFactoryLiftsExpandedResponseAndPicksTheVariant) {
    struct Case {
        const char* name;
        Json item;
        const char* kind;
    };
    // Rows with two keys fix the precedence: flower comes before hotel, and hotel before flight.
    // The nested rows show that keys inside expandedResponse count as well, while an empty nested
    // object leaves the item as it was.
    const Case cases[] = {
        {"plain", Json{{"productId", "1"}}, "plain"},
        {"flower before hotel", Json{{"flowerLanguage", "爱"}, {"hotelType", "1"}}, "flower"},
        {"hotel", Json{{"hotelType", "1"}, {"flightNo", "MU1"}}, "hotel"},
        {"flight", Json{{"flightNo", "MU1"}}, "flight"},
        {"key only nested", Json{{"expandedResponse", Json{{"hotelType", "2"}}}}, "hotel"},
        {"empty nested stays", Json{{"expandedResponse", Json::object()}}, "plain"},
    };
    for (const auto& c : cases) {
        auto r = KXProductListSummary::initWithJsonData(c.item);
        ASSERT_TRUE(r) << c.name;
        // "plain" is what remains when none of the casts succeeds.
        std::string kind = std::dynamic_pointer_cast<KXFlowerListSummary>(r)   ? "flower"
                           : std::dynamic_pointer_cast<KXHotelListSummary>(r)  ? "hotel"
                           : std::dynamic_pointer_cast<KXFlightListSummary>(r) ? "flight"
                                                                               : "plain";
        EXPECT_EQ(kind, c.kind) << c.name;
    }
    // A nested entry replaces the top-level one; money stays exact; the picture falls back to the record.
    auto r = KXProductListSummary::initWithJsonData(
        Json{{"productName", "外层"},
             {"price", "0.10"},
             {"points", "7"},
             {"productImage", Json{{"imageUrl", "http://x/p/1"}, {"imageFileType", ".jpg"}}},
             {"expandedResponse", Json{{"productName", "内层"}, {"price", "19.99"}}}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->productName, "内层");
    EXPECT_EQ(r->price.cents(), 1999);
    EXPECT_EQ(r->points, 7);
    EXPECT_EQ(r->productPicUrl(), "http://x/p/1.jpg");
    // A list where a text belongs rejects the item.
    EXPECT_FALSE(KXProductListSummary::initWithJsonData(Json{{"productName", Json::array()}}));
}

TEST(ProductRecords, SKUValuesDerivedOnReading) {
    struct Case {
        const char* name;
        Json sku;
        uint64_t quantity;  // 0: left as read
        const char* totalPrice;
        const char* totalPoint;
        std::optional<std::string> rate;
    };
    // Three times 0.10 must read "0.3"; in binary floating point it would be 0.30000000000000004.
    // Half price gives 199 / 398 * 10 = 5.0. A rate in the reply wins over the computed one: 1 of
    // 3 would be 3.3, but 7.7 is kept.
    const Case cases[] = {
        {"quantity 0 reads 1", Json{{"price", "120"}, {"points", "3"}}, 0, "120", "3", std::nullopt},
        {"two units", Json{{"price", "120"}, {"points", "3"}}, 2, "240", "6", std::nullopt},
        {"cents stay exact", Json{{"price", "0.10"}, {"points", "1"}}, 3, "0.3", "3", std::nullopt},
        {"half price", Json{{"price", "199"}, {"marketPrice", "398"}}, 0, "199", "0", "5.0"},
        {"rate from the reply", Json{{"price", "1"}, {"marketPrice", "3"}, {"discountRate", "7.7"}}, 0, "1", "0",
         "7.7"},
        // Mend: no market price means no discount, never an infinite rate.
        {"zero market price", Json{{"price", "9.90"}, {"marketPrice", "0.00"}}, 0, "9.9", "0", std::nullopt},
        {"no market price", Json{{"price", "9.90"}}, 0, "9.9", "0", std::nullopt},
    };
    for (const auto& c : cases) {
        auto s = KXProductSKU::fromDictionary(c.sku);
        ASSERT_TRUE(s) << c.name;
        // Skipped for 0, so that the default is tested and not a quantity someone has set.
        if (c.quantity) s->setQuantity(c.quantity);
        EXPECT_EQ(s->quantity(), c.quantity ? c.quantity : 1u) << c.name;
        EXPECT_EQ(s->totalPrice(), c.totalPrice) << c.name;
        EXPECT_EQ(s->totalPoint(), c.totalPoint) << c.name;
        EXPECT_EQ(s->discountRate(), c.rate) << c.name;
    }
    // A total is kept until a screen sets the price request's result.
    auto s = KXProductSKU::fromDictionary(Json{{"price", "120"}});
    s->setQuantity(2);
    EXPECT_EQ(s->totalPrice(), "240");
    // The first read stored 240, so the change to 3 units does not make it 360. Set the quantity
    // before the first read, or set the total itself as done below.
    s->setQuantity(3);
    EXPECT_EQ(s->totalPrice(), "240");
    s->setTotalPrice("345.6");
    EXPECT_EQ(s->totalPrice(), "345.6");
}

// Follows the choice through both levels. The second index counts within the SKUs that share the
// chosen first value, not over the whole list.
TEST(ProductRecords, TheSKUMatrixDefaultChoiceAndRechoice) {
    auto d = redBlue();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->attribute1List().size(), 2u);
    // The list holds the first SKU met for each colour: SKU 1 stands for 红 and SKU 3 for 蓝. SKU 2
    // repeats 红 and adds no entry.
    EXPECT_EQ(d->attribute1List()[1]->productSKUId, "3");
    auto reds = d->attributeWithId(std::string("红"));
    ASSERT_EQ(reds.size(), 2u);
    EXPECT_EQ(reds[1]->productSKUId, "2");
    // With no SKU marked major, the first one becomes current.
    EXPECT_EQ(d->currentsSUK->productSKUId, "1");
    EXPECT_EQ(d->selectAtt1Index, 0);

    auto major = redBlue("3");
    EXPECT_EQ(major->currentsSUK->productSKUId, "3");
    // 蓝 is the second colour, so index 1, and S is the first size among its SKUs, so index 0.
    EXPECT_EQ(major->selectAtt1Index, 1);
    EXPECT_EQ(major->selectAtt2Index, 0);

    // SKU 2 is 红 in M. The colour index stays 0 and the size index moves to 1.
    d->setCurrentSKUWithSKUId(std::string("2"));
    EXPECT_EQ(d->currentsSUK->productSKUId, "2");
    EXPECT_EQ(d->selectAtt1Index, 0);
    EXPECT_EQ(d->selectAtt2Index, 1);
    // An unknown id leaves the earlier choice in place instead of clearing it.
    d->setCurrentSKUWithSKUId(std::string("nope"));
    EXPECT_EQ(d->currentsSUK->productSKUId, "2");
    EXPECT_EQ(d->skuDesc(), "颜色: 红 尺码: M");

    // Only the second attribute named: its part alone.
    auto onlySecond = KXMallGoodsDetail::initWithDictionary(
        Json{{"attributeName2", "尺码"}, {"productSKUArray", Json::array({sku("9", "", "L")})}});
    EXPECT_EQ(onlySecond->skuDesc(), "尺码: L");
    // An empty first value still counts as a value and gives one entry. The next case removes the
    // key altogether and gets none.
    EXPECT_EQ(onlySecond->attribute1List().size(), 1u);

    // No first values at all: nothing current, the bare height.
    Json bare = sku("8", "", "");
    // Removing the key is what matters here, since sku() writes an empty text and not an absent
    // value.
    bare.erase("attributeValue1");
    auto none = KXMallGoodsDetail::initWithDictionary(Json{{"productSKUArray", Json::array({bare})}});
    EXPECT_FALSE(none->currentsSUK);
    EXPECT_TRUE(none->attribute1List().empty());
    EXPECT_EQ(none->attributeHeigth(), 20);
    EXPECT_FALSE(none->skuDesc());
    // A list where SKUs belong rejects the whole record.
    EXPECT_FALSE(KXMallGoodsDetail::initWithDictionary(Json{{"productSKUArray", "x"}}));
}

// Uses a record whose first values differ widely in their number of sizes, so the height has to
// change with the selection.
TEST(ProductRecords, TheChoiceCellHeightFollowsTheChosenFirstValue) {
    // 红 has one size, 蓝 has sizes enough to wrap onto further lines.
    auto skus = Json::array({sku("1", "红", "S")});
    for (int i = 0; i < 12; ++i)
        skus.push_back(sku("b" + std::to_string(i), "蓝", "尺码很长的规格" + std::to_string(i)));
    auto d = KXMallGoodsDetail::initWithDictionary(Json{{"productSKUArray", skus}});
    const double red = d->attributeHeigth();
    // 92 in all: the bare 20 found above for a record without first values, plus 36 twice.
    EXPECT_EQ(red, 36 + 36 + 20);
    // Read a second time to show that the height does not add up from one reading to the next.
    EXPECT_EQ(d->attributeHeigth(), red);
    // Mend: choosing a first value with more options makes the cell taller (never cut off).
    d->selectAtt1Index = 1;
    d->selectAtt2Index = 0;
    // More than 92 + 34 = 126, which needs further lines of sizes and not just a slightly taller
    // one.
    EXPECT_GT(d->attributeHeigth(), red + 34);
}

TEST(ProductRecords, APictureRecordGivesItsAddresses) {
    struct Case {
        const char* name;
        Json dict;
        const char* full;
        const char* big;
    };
    // A number where the address belongs is treated as absent, not turned into text. The address
    // is then built from an empty base, and only the endings remain.
    const Case cases[] = {
        {"whole", Json{{"imageUrl", "http://h/p/123"}, {"imageFileType", ".jpg"}, {"imageName", "x.png"}},
         "http://h/p/123.jpg", "http://h/p/123_800X800.jpg"},
        {"no type", Json{{"imageUrl", "http://h/p/123"}}, "http://h/p/123", "http://h/p/123_800X800.jpg"},
        {"a number is no text", Json{{"imageUrl", 5}, {"imageFileType", ".jpg"}}, ".jpg", "_800X800.jpg"},
    };
    for (const auto& c : cases) {
        auto info = KXImageInfo::fromDictionary(c.dict);
        EXPECT_EQ(info.defaultURL(), c.full) << c.name;
        // The sized address takes its ending from the argument, not from the record's file type.
        // That is why the row without a type still ends in ".jpg" here.
        EXPECT_EQ(imageSizedURL(info.imageUrl.value_or(""), "800X800.jpg"), c.big) << c.name;
    }
}

// An object in place of the id leaves only that field unset, and the name and description are
// still read. This is milder than the list item above, which is rejected as a whole for a list in
// its name.
TEST(ProductRecords, AStoreSummaryTakesTextsOnly) {
    auto s = KXMallStoreInfo::create();
    s->initWithDataInfo(Json{{"store_id", Json::object()}, {"store_name", "茶语官方旗舰店"}, {"description", "好茶"}});
    EXPECT_FALSE(s->store_id);
    EXPECT_EQ(s->store_name, "茶语官方旗舰店");
    EXPECT_EQ(s->desc, "好茶");
}

}  // namespace
