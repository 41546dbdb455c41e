/*
 * Checks how order records are built from JSON and which states they derive from it, without any
 * server. Records come into being in two ways: initWithDictionary maps gateway keys, while
 * initWithDataInfo reads a dictionary by hand into an object that already exists. The two fill
 * different lists and treat missing or mistyped values differently, which is what most of these
 * tests pin down.
 */
#include <gtest/gtest.h>

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/Order/KXMallOrderDetail.h"
#include "HttpKit/Order/KXMallOrderGoodsInfo.h"
#include "HttpKit/Order/KXMallOrderSummary.h"

namespace {

using fnd::Value;

TEST(OrderRecordsTest, StatusWordsFollowTheStatusTable) {
    // Codes without words of their own fall back to the customer service text: 0 and 77 read the
    // same as 11, 31, 51 and 100. Negative codes are valid and have their own words.
    const std::pair<int64_t, const char*> table[] = {
        {10, "待付款"},  {11, "联系客服"}, {20, "待审核"},   {30, "待发货"},    {31, "联系客服"},
        {40, "待收货"},  {50, "交易完成"}, {51, "联系客服"}, {100, "联系客服"}, {-10, "申请取消中"},
        {-20, "已取消"}, {0, "联系客服"},  {77, "联系客服"},
    };
    for (auto [status, words] : table) {
        // The status is passed as a text, since that is how replies carry numbers, and must come
        // out as an integer.
        auto order = KXMallOrderSummary::initWithDictionary({{"status", std::to_string(status)}});
        EXPECT_EQ(order->status, status);
        EXPECT_EQ(order->statusDesc(), words) << status;
    }
}

TEST(OrderRecordsTest, CommentStateOfAnOrderComesFromItsChildOrders) {
    struct Case {
        std::vector<const char*> children;
        // The expected state follows a priority and not the order of the children: a 1 wins even
        // after a 2, a 2 wins over 0, and other values such as 3 count as 0. An order without
        // children gives 0.
        int32_t evaluable;
    } cases[] = {{{"2", "1", "0"}, 1}, {{"0", "2", "0"}, 2}, {{"3", "0"}, 0}, {{}, 0}};
    for (const auto& c : cases) {
        Value d = {{"childOrderPOList", Value::array()}};
        for (const char* e : c.children) d["childOrderPOList"].push_back({{"isEvaluable", e}});
        EXPECT_EQ(KXMallOrderSummary::initWithDictionary(d)->evaluable(), c.evaluable);
    }
}

TEST(OrderRecordsTest, PriceGuaranteeStateIsTwoOnceAClaimExists) {
    struct Case {
        // A claim id other than empty or "0" forces state 2, whatever was stored: claim "7" with
        // stored "0" gives 2. Otherwise the stored value stands, so no claim with stored "2" also
        // gives 2.
        Value claimId;
        const char* stored;
        int32_t state;
    } cases[] = {{"12", "1", 2}, {"0", "1", 1}, {Value(), "1", 1}, {"", "0", 0}, {"7", "0", 2}, {Value(), "2", 2}};
    for (const auto& c : cases) {
        Value d = {{"isCanApplyGuijiupei", c.stored}};
        // A null in the table stands for a key that is absent from the dictionary.
        if (!c.claimId.is_null()) d["guijiupeiId"] = c.claimId;
        EXPECT_EQ(KXMallOrderItem::initWithDictionary(d)->isCanApplyGuijiupei(), c.state) << d.dump();
    }
    // The older line type follows the same rule, but keeps the outcome in a field when it is read.
    // Reading into the same object again replaces the 2 with a 1, so no state is left over from
    // the first dictionary.
    auto older = std::make_shared<KXMallOrderGoodsInfo>();
    older->initWithDataInfo({{"guijiupei_id", "7"}, {"guijiupei_status", "0"}});
    EXPECT_EQ(older->indemnityStatus, 2);
    older->initWithDataInfo({{"guijiupei_id", "0"}, {"guijiupei_status", "1"}, {"evaluation_list", Value::array()}});
    EXPECT_EQ(older->indemnityStatus, 1);
}

TEST(OrderRecordsTest, LinesReadTheirGatewayKeys) {
    // When both attribute keys are present the list key wins. The flags accept a JSON true as well
    // as the text "1", and a missing flag reads as false.
    auto line = KXMallOrderItem::initWithDictionary({{httpkit::kAttributesListKey, "颜色: 曜石黑"},
                                                     {httpkit::kAttributesKey, "ignored"},
                                                     {"quantity", "2"},
                                                     {"isCanApplyAfterSale", true},
                                                     {"isCanApplyReturn", "1"},
                                                     {"returnableQuantity", "2"},
                                                     {"price", "59.90"}});
    EXPECT_EQ(*line->attributesText, "颜色: 曜石黑");
    EXPECT_EQ(line->quantity, 2);
    EXPECT_TRUE(line->isCanApplyAfterSale && line->isCanApplyReturn);
    EXPECT_FALSE(line->isCanApplyExchange);
    EXPECT_FALSE(line->commentInfo);
    // An empty evaluation list means no comment, the same as a missing one.
    EXPECT_FALSE(KXMallOrderItem::initWithDictionary({{"evaluationPOList", Value::array()}})->commentInfo);
    // The specification comes from the attributes even though an SKU description is also given,
    // and the picture list is read from the key exactly as spelt here.
    auto commented = KXMallOrderItem::initWithDictionary({{"evaluationPOList",
                                                           {{{"id", "5"},
                                                             {"productSKUDescription", "x"},
                                                             {httpkit::kAttributesKey, "颜色: 白"},
                                                             {"pictrueUrlList", {"a"}}}}}});
    ASSERT_TRUE(commented->commentInfo);
    EXPECT_EQ(*commented->commentInfo->goods_spec_name, "颜色: 白");
    EXPECT_EQ(commented->commentInfo->pics->size(), 1u);
}

TEST(OrderRecordsTest, ChildOrdersAndHandReadLinesNeverShareAList) {
    auto mapped = KXMallOrderDetail::initWithDictionary({{"orderId", "100001"},
                                                         {"status", "40"},
                                                         {"address", {{"addressId", "3"}, {"consignee", "张伟"}}},
                                                         {"childOrderPOList",
                                                          {{{"orderCode", "C1"},
                                                            {"status", "40"},
                                                            {"orderItemPOList", {{{"productName", "手机"}}}},
                                                            {"deliveryAddressPO", {{"consignee", "张伟"}}}}}},
                                                         {"refoundsList", Value::array()}});
    // Mapped child orders land in orderItem, each with its own lines and address, and the flat
    // list of lines stays empty.
    ASSERT_EQ(mapped->orderItem.size(), 1u);
    EXPECT_EQ(*mapped->orderItem[0]->orderCode, "C1");
    EXPECT_EQ(*mapped->orderItem[0]->orderItemPOList[0]->productName, "手机");
    EXPECT_EQ(*mapped->orderItem[0]->deliveryAddressPO->consignee, "张伟");
    EXPECT_EQ(*mapped->address->addr_id, "3");
    EXPECT_TRUE(mapped->orderItemLines.empty());
    // This list is set even though it arrived empty, so its presence does not mean that it has
    // entries.
    EXPECT_TRUE(mapped->refoundsList);

    // Reading by hand goes the other way: the lines go to orderItemLines, orderItem stays empty,
    // and each line is given the order's id.
    auto hand = KXMallOrderSummary::create();
    hand->initWithDataInfo({{"orderId", "9"},
                            {"orderCode", Value::object()},
                            {"status", "50"},
                            {"orderItemList", {{{"goods_name", "耳机"}, {"quantity", "3"}, {"rec_id", "4"}}}},
                            {"deliveryAddressPO", {{"consignee", "李娜"}, {"phone_mob", ""}, {"telephone", "0755"}}}});
    EXPECT_TRUE(hand->orderItem.empty());
    ASSERT_EQ(hand->orderItemLines.size(), 1u);
    EXPECT_EQ(*hand->orderItemLines[0]->orderId, "9");
    EXPECT_EQ(hand->orderItemLines[0]->quantity, 3);
    // An object where a text belongs leaves the field unset.
    EXPECT_FALSE(hand->orderCode);
    EXPECT_EQ(hand->status, 50);
    // The mobile number arrived empty, so the telephone takes its place.
    EXPECT_EQ(*hand->address->phoneMobile, "0755");

    auto bare = KXMallOrderSummary::create();
    bare->initWithDataInfo({{"status", 40}});  // not a text
    EXPECT_EQ(bare->status, 0);
    // The address object exists even when the dictionary has none; its fields are what remain
    // unset.
    ASSERT_TRUE(bare->address);
    EXPECT_FALSE(bare->address->consignee);
}

TEST(OrderRecordsTest, OlderPortalLinesReadSnakeCaseKeys) {
    auto goods = std::make_shared<KXMallGoodsInfo>();
    goods->initWithDataInfo({{"goods_name", "耳机"}, {"quantity", "2"}, {"returnable", "1"}, {"price", 5}});
    // A line starts out ticked, though no key in the dictionary says so.
    EXPECT_TRUE(goods->isSelect);
    EXPECT_EQ(*goods->goods_name, "耳机");
    EXPECT_EQ(goods->quantity, 2);
    EXPECT_EQ(goods->returnable, 1);
    // The price came as a number and not as a text, so the hand-written reader ignores it.
    EXPECT_FALSE(goods->price);
    auto older = std::make_shared<KXMallOrderGoodsInfo>();
    older->initWithDataInfo({{"is_valid", "1"}, {"evaluable", "2"}, {"evaluation_list", {{{"comment", "好"}}}}});
    EXPECT_TRUE(older->is_valid);
    EXPECT_EQ(older->evaluable, 2);
    EXPECT_EQ(*older->commentInfo->comment, "好");
}

}  // namespace
