/*
 * Reads a SKU and derives its totals and discount rate on request, keeping each result. The
 * quantity feeds both totals, so it has to be set before they are first read: a later change of
 * quantity, price or points does not refresh a kept value. Passing nothing to the matching setter
 * makes it be computed again.
 */
#include "HttpKit/Product/KXProductSKU.h"

#include <cstdio>

#include "HttpKit/HttpKitSupport.h"
#include "core/Money.h"

namespace {

// An amount text times a quantity, exactly; an amount that does not read counts as 0.
std::string skuTotalText(const std::optional<std::string>& amount, uint64_t quantity) {
    Money unit = amount ? Money::parse(*amount).value_or(Money()) : Money();
    return (unit * static_cast<int64_t>(quantity)).plainText();
}

}  // namespace

uint64_t KXProductSKU::quantity() {
    if (quantity_ == 0) quantity_ = 1;
    return quantity_;
}

const std::string& KXProductSKU::totalPrice() {
    if (!totalPrice_) totalPrice_ = skuTotalText(price, quantity());
    return *totalPrice_;
}

const std::string& KXProductSKU::totalPoint() {
    if (!totalPoint_) totalPoint_ = skuTotalText(points, quantity());
    return *totalPoint_;
}

std::optional<std::string> KXProductSKU::discountRate() {
    if (discountRate_) return discountRate_;
    auto market = marketPrice ? Money::parse(*marketPrice) : std::nullopt;
    // Besides hiding the discount, this keeps the divisor below above zero.
    if (!market || !market->isPositive()) return std::nullopt;
    Money unit = price ? Money::parse(*price).value_or(Money()) : Money();
    // Integer division truncates toward zero, so the half-up rounding below holds only for amounts
    // that are not negative.
    if (unit.cents() < 0) return std::nullopt;
    // Tenths of the rate: price x 100 / market, rounded half up.
    const int64_t m = market->cents();
    // Adding m before dividing by 2m rounds half up. Price 80.00 and market 120.00 give (8000 x
    // 200 + 12000) / 24000 = 67, shown as "6.7".
    const int64_t tenths = (unit.cents() * 200 + m) / (2 * m);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%lld", static_cast<long long>(tenths / 10),
                  static_cast<long long>(tenths % 10));
    discountRate_ = std::string(buf);
    return discountRate_;
}

int64_t KXProductSKU::stockCount() const { return stock ? fnd::longLongValue(*stock) : 0; }

void KXProductSKU::readFields(httpkit::ModelReader& r) {
    r.text("productSKUId", productSKUId);
    r.text("attributeValue1", attributeValue1);
    r.text("attributeValue2", attributeValue2);
    r.list("productSKUImagArray", [this](const fnd::Value& e) {
        if (!e.is_object()) return false;
        productSKUImagArray.push_back(KXImageInfo::fromDictionary(e));
        return true;
    });
    r.boolean("isMajor", isMajor);
    r.text("currencyCode", currencyCode);
    r.text("marketPrice", marketPrice);
    // A rate or total that the reply supplies is stored in the cached field, so it takes the place
    // of the computed one.
    r.text("discountRate", discountRate_);
    r.text("price", price);
    r.text("points", points);
    r.text("returnAmount", returnAmount);
    r.text("totalPrice", totalPrice_);
    r.text("totalPoint", totalPoint_);
    r.text("stock", stock);
    int64_t q = 0;
    r.integer("quantity", q);
    // Zero and negative both become 0, which quantity() turns into 1; casting -1 directly would
    // give a huge unsigned number.
    quantity_ = q > 0 ? static_cast<uint64_t>(q) : 0;
}

std::shared_ptr<KXProductSKU> KXProductSKU::fromDictionary(const fnd::Value& dict) {
    auto sku = KXProductSKU::create();
    httpkit::ModelReader reader(dict);
    sku->readFields(reader);
    return reader.ok() ? sku : nullptr;
}
