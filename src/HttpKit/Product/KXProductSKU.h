#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/KXImageInfo.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace httpkit {
class ModelReader;
}

// One SKU (one combination of up to two attribute values) with its prices in money plus cash
// coupons, its stock, the quantity chosen for it and the totals derived from them. Amounts are
// decimal texts and are computed on exactly.
class KXProductSKU : public fnd::Object {
    FND_CREATE(KXProductSKU)
public:
    KXProductSKU() = default;

    std::optional<std::string> productSKUId, attributeValue1, attributeValue2;
    std::vector<KXImageInfo> productSKUImagArray;
    bool isMajor = false;
    std::optional<std::string> currencyCode;
    std::optional<std::string> marketPrice;  // shown as the "网络指导价"
    std::optional<std::string> price;        // money of one unit
    std::optional<std::string> points;       // cash coupons of one unit
    std::optional<std::string> returnAmount;
    std::optional<std::string> stock;

    // The chosen quantity; a stored 0 reads (and becomes) 1.
    uint64_t quantity();
    void setQuantity(uint64_t q) { quantity_ = q; }
    // Money and cash coupons of the chosen quantity: while unset, price (points) x quantity as a
    // plain decimal text, computed once and kept until a screen sets the result of its price request.
    const std::string& totalPrice();
    void setTotalPrice(std::optional<std::string> t) { totalPrice_ = std::move(t); }
    const std::string& totalPoint();
    void setTotalPoint(std::optional<std::string> t) { totalPoint_ = std::move(t); }
    // While unset, "%0.1f" of price / marketPrice x 10 (exactly, halves up), computed once and kept.
    // Nothing without a market price above zero: no discount is shown then.
    std::optional<std::string> discountRate();
    void setDiscountRate(std::optional<std::string> r) { discountRate_ = std::move(r); }
    void setPrice(std::optional<std::string> p) { price = std::move(p); }
    void setPoints(std::optional<std::string> p) { points = std::move(p); }

    // The stock read as an integer (leading digits).
    int64_t stockCount() const;

    // A SKU of one reply dictionary; nothing when it does not map.
    static std::shared_ptr<KXProductSKU> fromDictionary(const fnd::Value& dict);
    // Reads the record's own fields; hotel and flight SKUs read theirs after the base.
    virtual void readFields(httpkit::ModelReader& r);

private:
    uint64_t quantity_ = 0;
    std::optional<std::string> totalPrice_, totalPoint_, discountRate_;
};
