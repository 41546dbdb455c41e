/*
 * Holds the cart's stores and keeps three levels of ticks in step: a line's tick decides its
 * store's tick, and the store ticks decide the cart's isSelect. Changes are therefore worked out
 * from the lines upward, and a reload carries the old ticks over before the new list replaces the
 * old one. The footer totals come from the held promotion answer or, without one, from the ticked
 * lines. Changing ticks does not touch that answer, so the caller has to price again or call
 * clearSpare before reading totals for the new ticks.
 */
#include "mall/order/KXMallCartModel.h"

#include <map>
#include <set>

namespace {

// A store without lines counts as fully ticked, which agrees with the 0 == 0 comparison in
// updateWithNewShopList.
bool cartModelAllTicked(const KXMallCartShopInfo& shop) {
    for (const auto& line : shop.goods)
        if (!line->isSelect) return false;
    return true;
}

}  // namespace

std::shared_ptr<KXMallCartShopInfo> KXMallCartModel::shopForIndex(int64_t index) const {
    // The negative test must come before the cast, since a negative index would turn into a huge
    // size_t.
    if (index < 0 || index >= storeCount()) return nullptr;
    return storeList[static_cast<size_t>(index)];
}

int64_t KXMallCartModel::rowForStoreAtIndex(int64_t index) const {
    auto shop = shopForIndex(index);
    return shop ? static_cast<int64_t>(shop->goods.size()) : 0;
}

std::shared_ptr<KXMallCartProduct> KXMallCartModel::productForIndexPath(int64_t section, int64_t row) const {
    auto shop = shopForIndex(section);
    if (!shop || row < 0 || row >= static_cast<int64_t>(shop->goods.size())) return nullptr;
    return shop->goods[static_cast<size_t>(row)];
}

// Checks the store ticks and the line ticks themselves instead of the stored isSelect, so a store
// tick that is out of step with its lines also gives false. With no stores the answer is true.
bool KXMallCartModel::allProductIsSelect() const {
    for (const auto& shop : storeList)
        if (!shop->isSelect || !cartModelAllTicked(*shop)) return false;
    return true;
}

KXMallCartModel::LineList KXMallCartModel::getSelectedProductList() const {
    LineList out;
    for (const auto& shop : storeList)
        for (const auto& line : shop->goods)
            if (line->isSelect) out.push_back(line);
    return out;
}

KXMallCartModel::LineList KXMallCartModel::getProductList() const {
    LineList out;
    for (const auto& shop : storeList) out.insert(out.end(), shop->goods.begin(), shop->goods.end());
    return out;
}

KXMallCartModel::ShopList KXMallCartModel::getSelectedShopListToOrder() {
    ShopList out;
    for (const auto& shop : storeList) {
        std::shared_ptr<KXMallCartShopInfo> copy;
        for (const auto& line : shop->goods) {
            if (!line->isSelect) continue;
            // The copy is made at the first ticked line, so a store with nothing ticked stays out
            // of the order.
            if (!copy) copy = shop->copy();
            line->applySettlementForm();
            copy->goods.push_back(line);
        }
        if (copy) out.push_back(std::move(copy));
    }
    return out;
}

void KXMallCartModel::getPricePointSpare(Money* price, int64_t* point, int64_t* spare) const {
    Money money;
    int64_t coupons = 0;
    int64_t saving = 0;
    // A non-empty spareAmount alone decides that a promotion answer is held. The three totals then
    // come from that answer, and the lines are not read.
    if (fnd::hasLength(spareAmount)) {
        money = Money::leading(amountAfterSpare);
        coupons = pointAfterSpare ? fnd::longLongValue(*pointAfterSpare) : 0;
        saving = fnd::longLongValue(*spareAmount);
    } else {
        for (const auto& shop : storeList)
            for (const auto& line : shop->goods) {
                if (!line->isSelect) continue;
                int64_t pieces = line->quantityValue();
                // Two pieces at 99.75 with 10 coupons each add 199.50 to the money and 20 to the
                // coupons. A line without salePoints adds no coupons.
                money += Money::leading(line->salePrice) * pieces;
                coupons += (line->salePoints ? fnd::longLongValue(*line->salePoints) : 0) * pieces;
            }
        // Without a promotion answer the saving shown is the cash-coupon total.
        saving = coupons;
    }
    // A caller may pass null for a total it does not need.
    if (price) *price = money;
    if (point) *point = coupons;
    if (spare) *spare = saving;
}

void KXMallCartModel::updateWithNewShopList(ShopList shops) {
    // With no earlier list there are no ticks to carry over, so the new stores start unticked and
    // out of editing, whatever flags their objects arrived with.
    if (storeList.empty()) {
        for (const auto& shop : shops) {
            shop->isSelect = false;
            shop->isEdit = false;
            for (const auto& line : shop->goods) line->isSelect = false;
        }
        storeList = std::move(shops);
        isSelect = false;
        return;
    }
    // The member's ticks, by store id and SKU id, and the stores being edited.
    std::map<std::string, std::set<std::string>> ticked;
    std::set<std::string> editing;
    for (const auto& shop : storeList) {
        // A store without an id cannot be matched to one in the reply, so its ticks and edit flag
        // are not carried over.
        if (!shop->store_id) continue;
        auto& skus = ticked[*shop->store_id];
        for (const auto& line : shop->goods)
            if (line->isSelect && line->productSKUId) skus.insert(*line->productSKUId);
        if (shop->isEdit) editing.insert(*shop->store_id);
    }
    for (const auto& shop : shops) {
        const std::set<std::string>* skus = nullptr;
        if (shop->store_id)
            if (auto it = ticked.find(*shop->store_id); it != ticked.end()) skus = &it->second;
        size_t count = 0;
        for (const auto& line : shop->goods) {
            // A line stays ticked only if the same SKU was ticked under the same store id; a SKU
            // new to the store starts unticked.
            line->isSelect = skus && line->productSKUId && skus->count(*line->productSKUId) > 0;
            if (line->isSelect) ++count;
        }
        // If A and B were ticked and the reply brings A, B and C, the count is 2 of 3 and the
        // store loses its tick.
        shop->isSelect = count == shop->goods.size();
        shop->isEdit = shop->store_id && editing.count(*shop->store_id) > 0;
    }
    storeList = std::move(shops);
    // Has to follow the move, because it reads the store ticks from storeList.
    updateCartCheckStatus();
}

void KXMallCartModel::recomputeShopTick(KXMallCartShopInfo& shop) { shop.isSelect = cartModelAllTicked(shop); }

void KXMallCartModel::setGoodsAtPathIsSelect(int64_t section, int64_t row, bool flag) {
    auto line = productForIndexPath(section, row);
    if (!line || line->isSelect == flag) return;
    line->isSelect = flag;
    // The section is known to be valid here, since productForIndexPath found a line in it. The
    // store's tick is renewed first because the cart's tick is derived from it.
    recomputeShopTick(*storeList[static_cast<size_t>(section)]);
    updateCartCheckStatus();
}

void KXMallCartModel::setShopAtIndexIsSelect(int64_t index, bool flag) {
    auto shop = shopForIndex(index);
    if (!shop) return;
    for (const auto& line : shop->goods) line->isSelect = flag;
    shop->isSelect = flag;
    updateCartCheckStatus();
}

// Each pass ends in updateCartCheckStatus, so after the last store isSelect equals the flag. With
// no stores it keeps its old value.
void KXMallCartModel::setAllProductIsSelect(bool flag) {
    for (int64_t i = 0; i < storeCount(); ++i) setShopAtIndexIsSelect(i, flag);
}

// Serves callers that have changed line ticks directly. An index outside the list still renews the
// cart's tick.
void KXMallCartModel::updateCheckStatusWithShopIndex(int64_t index) {
    if (auto shop = shopForIndex(index)) recomputeShopTick(*shop);
    updateCartCheckStatus();
}

void KXMallCartModel::updateCartCheckStatus() {
    bool all = true;
    for (const auto& shop : storeList)
        if (!shop->isSelect) all = false;
    isSelect = all;
}

void KXMallCartModel::resetAllEditStats() {
    for (const auto& shop : storeList) shop->isEdit = false;
}

// Once spareAmount is empty, getPricePointSpare goes back to adding up the ticked lines.
void KXMallCartModel::clearSpare() {
    spareAmount.reset();
    amountAfterSpare.reset();
    pointAfterSpare.reset();
    for (const auto& shop : storeList)
        for (const auto& line : shop->goods) line->clearSpare();
}
