/*
 * Exercises the cart model without a server: stores and lines are built from dictionaries shaped
 * like the cart reply, put in through updateWithNewShopList, and then ticked, totalled and picked
 * for settlement. Ticks live on the lines, and the store and cart ticks are kept in step with them
 * as lines, stores or the whole cart are ticked. Lines are addressed by store index and then row.
 * Totals are summed from the ticked lines until promotion values are set on the model, which then
 * take their place.
 */
#include <gtest/gtest.h>

#include "mall/order/KXMallCartModel.h"

namespace {

using fnd::Value;

// Price, points and quantity are text, as in the reply. The defaults let a test that is about
// ticks name the SKU alone.
struct LineSpec {
    const char* sku;
    const char* price = "10.00";
    const char* points = "0";
    const char* quantity = "1";
};

// A store as the cart reply gives it.
std::shared_ptr<KXMallCartShopInfo> store(const char* id, std::vector<LineSpec> lines) {
    Value d = {{"storeId", id}, {"storeName", std::string("店铺") + id}, {"productSKUArray", Value::array()}};
    for (const auto& l : lines)
        d["productSKUArray"].push_back(
            {{"productSKUId", l.sku}, {"salePrice", l.price}, {"salePoints", l.points}, {"quantity", l.quantity}});
    return KXMallCartShopInfo::withDataInfo(d);
}

// Flattens the ticks store by store and row by row: with two lines in A and one in B, {false,
// false, true} means that B's line alone is ticked.
std::vector<bool> ticks(const KXMallCartModel& m) {
    std::vector<bool> out;
    for (const auto& s : m.storeList)
        for (const auto& l : s->goods) out.push_back(l->isSelect);
    return out;
}

TEST(CartModelTest, FirstLoadArrivesUntickedWithZeroTotals) {
    auto m = KXMallCartModel::create();
    m->updateWithNewShopList({store("A", {{"1"}, {"2"}}), store("B", {{"3"}})});
    EXPECT_EQ(ticks(*m), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(m->isSelect);
    EXPECT_FALSE(m->allProductIsSelect());
    // The outputs start at non-zero values, so the zeros below prove that the call wrote them.
    Money price = Money::fromCents(100);
    int64_t point = 1, spare = 1;
    m->getPricePointSpare(&price, &point, &spare);
    EXPECT_TRUE(price.isZero());
    EXPECT_EQ(point, 0);
    EXPECT_EQ(spare, 0);
}

TEST(CartModelTest, TicksCarryOverReloadsByStoreAndSku) {
    auto m = KXMallCartModel::create();
    m->updateWithNewShopList({store("A", {{"1"}, {"2"}})});
    m->setGoodsAtPathIsSelect(0, 0, true);
    EXPECT_FALSE(m->shopForIndex(0)->isSelect);
    m->shopForIndex(0)->isEdit = true;

    // Reload: the same line ticked again; a line that moved store, a replaced SKU and a new line
    // arrive unticked; a store without lines counts as ticked.
    m->updateWithNewShopList({store("A", {{"1"}, {"2"}, {"9"}}), store("B", {{"2"}}), store("C", {})});
    EXPECT_EQ(ticks(*m), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(m->shopForIndex(0)->isEdit);
    EXPECT_FALSE(m->shopForIndex(1)->isEdit);
    EXPECT_TRUE(m->shopForIndex(2)->isSelect);
    EXPECT_FALSE(m->isSelect);

    m->updateWithNewShopList({store("A", {{"1"}, {"2"}})});
    m->setGoodsAtPathIsSelect(0, 1, true);
    EXPECT_TRUE(m->shopForIndex(0)->isSelect);
    EXPECT_TRUE(m->isSelect);
    EXPECT_TRUE(m->allProductIsSelect());

    // A size change: the line's SKU is replaced; it arrives unticked.
    m->updateWithNewShopList({store("A", {{"1"}, {"5"}})});
    EXPECT_EQ(ticks(*m), (std::vector<bool>{true, false}));
    EXPECT_FALSE(m->isSelect);
    m->resetAllEditStats();
    EXPECT_FALSE(m->shopForIndex(0)->isEdit);
}

TEST(CartModelTest, TickOperationsKeepStoreAndCartTicks) {
    auto m = KXMallCartModel::create();
    auto empty = KXMallCartModel::create();
    empty->setAllProductIsSelect(true);
    EXPECT_FALSE(empty->isSelect);  // no stores: nothing changes
    // With no line to contradict it, this check is true for an empty cart although the cart's own
    // tick stays false.
    EXPECT_TRUE(empty->allProductIsSelect());

    m->updateWithNewShopList({store("A", {{"1"}, {"2"}}), store("B", {{"3"}})});
    m->setShopAtIndexIsSelect(1, true);
    EXPECT_EQ(ticks(*m), (std::vector<bool>{false, false, true}));
    m->setAllProductIsSelect(true);
    EXPECT_TRUE(m->isSelect);
    m->setGoodsAtPathIsSelect(0, 0, false);
    EXPECT_FALSE(m->shopForIndex(0)->isSelect);
    EXPECT_FALSE(m->isSelect);
    m->setGoodsAtPathIsSelect(7, 0, true);  // outside: nothing
    m->setShopAtIndexIsSelect(-1, true);
    EXPECT_EQ(ticks(*m), (std::vector<bool>{false, true, true}));
    // Writing the field directly leaves the store and cart ticks behind;
    // updateCheckStatusWithShopIndex brings them back in step with the lines.
    m->shopForIndex(0)->goods[0]->isSelect = true;
    m->updateCheckStatusWithShopIndex(0);
    EXPECT_TRUE(m->isSelect);
    EXPECT_EQ(m->rowForStoreAtIndex(5), 0);
    EXPECT_FALSE(m->productForIndexPath(0, 2));
    EXPECT_EQ(m->getSelectedProductList().size(), 3u);
    EXPECT_EQ(m->getProductList().size(), 3u);
}

TEST(CartModelTest, FooterTotalsAreExact) {
    auto m = KXMallCartModel::create();
    m->updateWithNewShopList(
        {store("A", {{"1", "10.5", "30", "2"}, {"2", "0.1", "1", "3"}}), store("B", {{"3", "0.2", "0", "1"}})});
    m->setAllProductIsSelect(true);
    Money price;
    int64_t point = 0, spare = 0;
    m->getPricePointSpare(&price, &point, &spare);
    // 2 x 10.5 + 3 x 0.1 + 1 x 0.2 = 21.50, and 2 x 30 + 3 x 1 + 1 x 0 = 63.
    EXPECT_EQ(price.text(), "21.50");
    EXPECT_EQ(point, 63);
    EXPECT_EQ(spare, 63);  // without a promotion answer the saving is the cash-coupon total

    // Once set, the promotion's totals replace the sums over the lines. The saving loses its
    // fraction, so 12.9 becomes 12.
    m->amountAfterSpare = "188.5";
    m->pointAfterSpare = "40";
    m->spareAmount = "12.9";
    m->getPricePointSpare(&price, &point, &spare);
    EXPECT_EQ(price.text(), "188.50");
    EXPECT_EQ(point, 40);
    EXPECT_EQ(spare, 12);

    m->clearSpare();
    m->setAllProductIsSelect(false);
    m->getPricePointSpare(&price, &point, &spare);
    EXPECT_TRUE(price.isZero());
}

TEST(CartModelTest, SettlementListHoldsCopiesWithTheCartsOwnTickedLines) {
    auto m = KXMallCartModel::create();
    m->updateWithNewShopList(
        {store("A", {{"1", "70.00", "25", "3"}, {"2"}}), store("B", {{"3"}, {"4"}}), store("C", {{"5"}})});
    m->setGoodsAtPathIsSelect(0, 0, true);
    m->setShopAtIndexIsSelect(1, true);
    auto a0 = m->productForIndexPath(0, 0);
    a0->amountAfterSpare = "59.9";
    a0->pointAterSpare = "20";

    auto list = m->getSelectedShopListToOrder();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(list[0], m->shopForIndex(0));
    EXPECT_EQ(*list[0]->store_id, "A");
    EXPECT_FALSE(list[0]->isSelect);  // partly ticked: the section starts folded
    ASSERT_EQ(list[0]->goods.size(), 1u);
    EXPECT_EQ(list[0]->goods[0], a0);  // the same line object, in settlement form
    // The promotion price has replaced 70.00 on the line, and 3 x 59.9 gives 179.70. Building the
    // settlement list therefore changes the cart's own line, since the copied store shares it.
    EXPECT_EQ(*a0->subTotal, "179.70");
    EXPECT_EQ(*a0->salePrice, "59.9");
    EXPECT_TRUE(list[1]->isSelect);
    EXPECT_EQ(list[1]->goods.size(), 2u);
    m->setAllProductIsSelect(false);
    EXPECT_TRUE(m->getSelectedShopListToOrder().empty());
}

}  // namespace
