/*
 * Builds a store group from one store of the cart reply and totals its ticked lines.
 * withDataInfo() creates the group and fills it through initWithDataInfo(), which makes a line of
 * each object in the store's list. The totals read the lines' subtotal texts, not lineAmount() or
 * linePoints(), so a line's promotion fields count there after its applySettlementForm().
 */
#include "HttpKit/Cart/KXMallCartShopInfo.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallCartShopInfo::initWithDataInfo(const fnd::Value& info) {
    // Filling a group again replaces its lines instead of adding to them; the flags, delivery
    // option and message are left alone.
    goods.clear();
    if (!info.is_object()) return;
    store_name = httpkit::textAt(info, "storeName");
    amount = httpkit::textAt(info, "subAmount");
    amount_points = httpkit::textAt(info, "subPoints");
    quantity = httpkit::textAt(info, "subQuantity");
    store_id = httpkit::textAt(info, "storeId");
    const fnd::Value* lines = fnd::child(info, "productSKUArray");
    if (fnd::isArray(lines)) {
        goods.reserve(lines->size());
        // The cart reply only ever sends line objects; anything else would be an empty line.
        for (const auto& line : *lines)
            if (line.is_object()) goods.push_back(KXMallCartProduct::initWithDictionaryError(line));
    }
}

std::shared_ptr<KXMallCartShopInfo> KXMallCartShopInfo::withDataInfo(const fnd::Value& info) {
    auto shop = create();
    shop->initWithDataInfo(info);
    return shop;
}

std::shared_ptr<KXMallCartShopInfo> KXMallCartShopInfo::copy() const {
    auto c = create();
    c->store_name = store_name;
    c->amount = amount;
    c->amount_points = amount_points;
    c->quantity = quantity;
    c->store_id = store_id;
    c->isEdit = isEdit;
    c->isSelect = isSelect;
    return c;
}

// Ticked subtotals of 199.00 and 20.00 with a freight of 8.00 give 227.00. The freight does not
// depend on the ticks.
Money KXMallCartShopInfo::totalPrice() const {
    Money sum;
    for (const auto& line : goods)
        if (line->isSelect) sum += Money::leading(line->subTotal);
    if (expressInfo) sum += expressInfo->price;
    return sum;
}

int64_t KXMallCartShopInfo::totalPoint() const {
    int64_t sum = 0;
    for (const auto& line : goods)
        if (line->isSelect && line->subTotalPoints) sum += fnd::longLongValue(*line->subTotalPoints);
    return sum;
}
