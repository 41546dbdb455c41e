/*
 * Checks the cart's records without a server: delivery options, product lines, store groups and
 * the answer on spare amounts. Records are built from literal dictionaries, so wrong types and
 * absent keys can be tried directly. The later tests follow the amounts, from a line's own values
 * through promotion and spare values to the store's total. Money is compared as text with two
 * decimals, which would expose a rounding error.
 */
#include <gtest/gtest.h>

#include "HttpKit/Cart/KXExpressInfo.h"
#include "HttpKit/Cart/KXMallCartShopInfo.h"
#include "HttpKit/Cart/KXProductSpareAmount.h"

namespace {

using fnd::Value;

std::shared_ptr<KXMallCartProduct> line(const Value& v) { return KXMallCartProduct::initWithDictionaryError(v); }

// A text with length is read as a yes or no the way NSString's boolValue does: "  +007" passes
// over spaces, sign and zeros and finds 7, while "00" finds nothing. Everything else counts as
// deliverable, even a real `false`, null, an empty text or a missing key.
TEST(CartRecordsTest, DeliveryOptionIsAvailableOnlyByATextWithLength) {
    struct Case {
        Value isAvailable;
        bool missing;
        bool deliverable;
    } cases[] = {
        {"1", false, true},    {"0", false, false},    {"Y", false, true},      {"yes", false, true},
        {"T", false, true},    {"true", false, true},  {"  +007", false, true}, {"00", false, false},
        {"no", false, false},  {"N", false, false},    {"false", false, false}, {"", false, true},
        {Value(), true, true}, {nullptr, false, true}, {false, false, true},    {Value::array(), false, true},
    };
    for (const auto& c : cases) {
        Value d = {{"id", "200101"}, {"deliveryName", "中联快递"}, {"deliveryFee", "10.00"}, {"isMajor", "1"}};
        // A missing key and a null value are separate cases, so the key is added only when the row
        // asks for it; the value in a `missing` row is not used.
        if (!c.missing) d["isAvailable"] = c.isAvailable;
        EXPECT_EQ(KXExpressInfo::initWithDictionary(d)->is_support, c.deliverable) << d.dump();
    }
    auto e = KXExpressInfo::initWithDictionary({{"id", "7"},
                                                {"deliveryName", "中联快递"},
                                                {"template_name", "顺丰"},
                                                {"isMajor", "1"},
                                                {"deliveryFee", "12.5"}});
    // `template_name` wins over `deliveryName`, but only when it has length, as the empty one
    // below shows.
    EXPECT_EQ(*e->expressName, "顺丰");
    EXPECT_TRUE(e->is_default);
    EXPECT_EQ(e->price.text(), "12.50");
    EXPECT_EQ(*KXExpressInfo::initWithDictionary({{"deliveryName", "中联快递"}, {"template_name", ""}})->expressName,
              "中联快递");
}

TEST(CartRecordsTest, StoreGroupTakesTextsOnlyAndLinesFromAList) {
    auto shop =
        KXMallCartShopInfo::withDataInfo({{"storeName", "极客派旗舰店"},
                                          {"subAmount", "12.50"},
                                          {"storeId", Value::object()},
                                          {"subQuantity", "3"},
                                          {"subPoints", true},
                                          {"productSKUArray", {{{"productSKUId", "1"}}, {{"productSKUId", "2"}}}}});
    EXPECT_EQ(*shop->store_name, "极客派旗舰店");
    // An object for the id and a boolean for the points are not texts, so both fields stay empty
    // instead of being converted; the rest of the group is still read.
    EXPECT_FALSE(shop->store_id);
    EXPECT_FALSE(shop->amount_points);
    ASSERT_EQ(shop->goods.size(), 2u);
    EXPECT_TRUE(shop->goods[0]->isSelect);  // lines start ticked; the model decides afterwards
    EXPECT_FALSE(shop->isSelect);
    // A text where the list should be gives a store without lines, not a failure.
    EXPECT_TRUE(KXMallCartShopInfo::withDataInfo({{"storeId", "9"}, {"productSKUArray", "x"}})->goods.empty());
    EXPECT_EQ(*KXMallCartShopInfo::withDataInfo({{"storeId", "2004"}})->store_id, "2004");
    // A line made empty starts unticked, unlike one read from a dictionary.
    EXPECT_FALSE(KXMallCartProduct::create()->isSelect);
}

TEST(CartRecordsTest, TotalsSumTickedLinesExactlyPlusFreight) {
    auto shop = KXMallCartShopInfo::create();
    // The fourth line is unticked below, so its 99 must stay out of both sums. The rest give 12.5
    // + 0.1 + 0.2 = 12.80, and 30.9 and 2 points give 32: the fraction is dropped, and a line
    // without points adds nothing.
    shop->goods = {line({{"subTotal", "12.5"}, {"subTotalPoints", "30.9"}}),
                   line({{"subTotal", "0.1"}, {"subTotalPoints", "2"}}), line({{"subTotal", "0.2"}}),
                   line({{"subTotal", "99"}, {"subTotalPoints", "99"}})};
    shop->goods[3]->isSelect = false;
    EXPECT_EQ(shop->totalPrice().text(), "12.80");
    EXPECT_EQ(shop->totalPoint(), 32);
    shop->expressInfo = KXExpressInfo::initWithDictionary({{"id", "1"}, {"deliveryFee", "8.00"}});
    EXPECT_EQ(shop->totalPrice().text(), "20.80");
    for (auto& l : shop->goods) l->isSelect = false;
    // Freight does not depend on the ticks, so a store with nothing selected still totals its
    // delivery fee.
    EXPECT_EQ(shop->totalPrice().text(), "8.00");  // freight alone
    EXPECT_EQ(shop->totalPoint(), 0);
}

TEST(CartRecordsTest, EffectiveValuesComeFromThePromotionWhenItHasOne) {
    auto l = line({{"quantity", "3"},
                   {"subPromotionAmount", "170.70"},
                   {"subPromotionPoints", "57.9"},
                   {"subPromotionSpareAmount", "9"}});
    // The promotion's figures are already totals for the line, so the quantity of 3 is not applied
    // to them; 57.9 points are cut to 57, not rounded.
    EXPECT_EQ(l->lineAmount().text(), "170.70");
    EXPECT_EQ(l->linePoints(), 57);
    EXPECT_EQ(l->lineSpare(), 9);
    // Values after the spare amount are per unit and take precedence over the promotion: 3 × 59.9
    // = 179.70 and 3 × 20 = 60.
    l->amountAfterSpare = "59.9";
    l->pointAterSpare = "20";
    EXPECT_EQ(l->lineAmount().text(), "179.70");
    EXPECT_EQ(l->linePoints(), 60);
    EXPECT_EQ(l->lineSpare(), 9);  // its own field is still empty
    l->spareAmount = "3";
    EXPECT_EQ(l->lineSpare(), 9);
}

TEST(CartRecordsTest, SettlementFormMultipliesTheExactUnitPrice) {
    struct Case {
        const char* amountAfterSpare;
        const char* pointAterSpare;
        const char* quantity;
        const char* subTotal;
        const char* subTotalPoints;
    } cases[] = {
        {"59.9", "20", "3", "179.70", "60"},
        {"99.5", "7", "2", "199.00", "14"},
        {"0.01", "0", "10", "0.10", "0"},
    };
    for (const auto& c : cases) {
        // The old subtotal of "1" fits no row, so a subtotal left as it was would show up at once.
        auto l = line({{"salePrice", "70.00"}, {"salePoints", "25"}, {"quantity", c.quantity}, {"subTotal", "1"}});
        l->amountAfterSpare = c.amountAfterSpare;
        l->pointAterSpare = c.pointAterSpare;
        l->applySettlementForm();
        // The unit price keeps its text as given, "59.9", while the subtotal is worked out anew
        // and written with two decimals: 59.9 × 3 = "179.70".
        EXPECT_EQ(*l->salePrice, c.amountAfterSpare);
        EXPECT_EQ(*l->salePoints, c.pointAterSpare);
        EXPECT_EQ(*l->subTotal, c.subTotal) << c.amountAfterSpare;
        EXPECT_EQ(*l->subTotalPoints, c.subTotalPoints);
    }
    // Without values after the spare amount there is nothing to apply, and the line keeps its
    // prices and subtotal.
    auto plain = line({{"salePrice", "70.00"}, {"salePoints", "25"}, {"quantity", "2"}, {"subTotal", "140.00"}});
    plain->applySettlementForm();
    EXPECT_EQ(*plain->salePrice, "70.00");
    EXPECT_EQ(*plain->subTotal, "140.00");
}

// A copy carries the store's own data and its tick and edit states. Lines, delivery option and
// both messages start empty, so whoever copies a store must fill in the lines before asking for
// totals.
TEST(CartRecordsTest, CopyKeepsTheStoreButNotItsLinesOptionOrMessage) {
    auto shop = KXMallCartShopInfo::withDataInfo(
        {{"storeName", "店"}, {"storeId", "2001"}, {"subAmount", "1"}, {"productSKUArray", {{{"productSKUId", "1"}}}}});
    shop->isSelect = true;
    shop->isEdit = true;
    shop->guestbook = "请尽快发货";
    shop->messageToStore = "x";
    shop->expressInfo = KXExpressInfo::create();
    auto c = shop->copy();
    EXPECT_EQ(*c->store_id, "2001");
    EXPECT_EQ(*c->amount, "1");
    EXPECT_TRUE(c->isSelect && c->isEdit);
    EXPECT_TRUE(c->goods.empty());
    EXPECT_FALSE(c->guestbook || c->messageToStore || c->expressInfo);
}

TEST(CartRecordsTest, SpareAnswerKeepsItsTextsAndSkipsOddElements) {
    auto s = KXProductSpareAmount::initWithDictionary(
        {{"totalAmount", "188.50"},
         {"totalSpareAmount", "12"},
         {"productSKUArray", {{{"productSKUId", "1"}, {"amount", "59.90"}, {"points", "20"}}, "x"}}});
    // `totalPoints` was not in the answer and stays empty rather than becoming zero. The bare "x"
    // in the list is passed over without losing the product before it.
    EXPECT_EQ(*s->totalAmount, "188.50");
    EXPECT_FALSE(s->totalPoints);
    ASSERT_EQ(s->productSKUArray.size(), 1u);
    EXPECT_EQ(*s->productSKUArray[0]->amount, "59.90");
}

}  // namespace
