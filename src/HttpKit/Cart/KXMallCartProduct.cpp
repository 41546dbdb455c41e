/*
 * Reads a cart line from the reply and works out its money, cash coupons and saving. Values stay
 * the texts they came as and become numbers only when asked for. The three promotion fields hold
 * unit values and win over the cart's own line totals; applySettlementForm() writes them into the
 * sale fields and clearSpare() drops them.
 */
#include "HttpKit/Cart/KXMallCartProduct.h"

#include "HttpKit/HttpKitSupport.h"

namespace {

int64_t cartWhole(const std::optional<std::string>& text) { return text ? fnd::longLongValue(*text) : 0; }

}  // namespace

std::shared_ptr<KXMallCartProduct> KXMallCartProduct::initWithDictionaryError(const fnd::Value& dict, fnd::Error*) {
    auto line = create();
    line->isSelect = true;
    if (!dict.is_object()) return line;
    auto text = [&dict](const char* key) { return httpkit::textAt(dict, key); };
    line->userId = text("userId");
    line->businessType = text("businessType");
    line->productId = text("productId");
    line->productName = text("productName");
    line->productSKUPicUrl = text("productSKUPicUrl");
    if (const fnd::Value* image = fnd::child(dict, "productSKUImage"); fnd::isDictionary(image))
        line->productSKUImage = KXImageInfo::fromDictionary(*image);
    line->productSKUId = text("productSKUId");
    line->productSKUSpecification = text("productSKUSpecification");
    line->salePrice = text("salePrice");
    line->salePoints = text("salePoints");
    line->quantity = text("quantity");
    line->subTotal = text("subTotal");
    line->subTotalPoints = text("subTotalPoints");
    line->subPromotionAmount = text("subPromotionAmount");
    line->subPromotionSpareAmount = text("subPromotionSpareAmount");
    line->subPromotionPoints = text("subPromotionPoints");
    // The cart reply may carry the promotion fields too; with a non-empty amountAfterSpare the
    // line has hasSpare() true from the start.
    line->spareAmount = text("spareAmount");
    line->amountAfterSpare = text("amountAfterSpare");
    line->pointAterSpare = text("pointAterSpare");
    return line;
}

int64_t KXMallCartProduct::quantityValue() const { return cartWhole(quantity); }

// The promotion price is per piece, so it is multiplied; subPromotionAmount already covers the
// whole line, so it is not. At quantity "2" a price of "99.5" gives 199.00.
Money KXMallCartProduct::lineAmount() const {
    if (fnd::hasLength(amountAfterSpare)) return Money::leading(*amountAfterSpare) * quantityValue();
    return Money::leading(subPromotionAmount);
}

int64_t KXMallCartProduct::linePoints() const {
    if (fnd::hasLength(pointAterSpare)) return cartWhole(pointAterSpare) * quantityValue();
    return cartWhole(subPromotionPoints);
}

int64_t KXMallCartProduct::lineSpare() const {
    if (fnd::hasLength(spareAmount)) return cartWhole(spareAmount) * quantityValue();
    return cartWhole(subPromotionSpareAmount);
}

// Reads only the quantity and the promotion fields and writes only the sale and subtotal fields,
// so a second call changes nothing. Without pointAterSpare, salePoints becomes absent and
// subTotalPoints "0".
void KXMallCartProduct::applySettlementForm() {
    if (!fnd::hasLength(amountAfterSpare)) return;
    int64_t pieces = quantityValue();
    salePrice = amountAfterSpare;
    salePoints = pointAterSpare;
    // The exact unit price times the quantity: 99.5 x 2 is 199.00, not 198.
    subTotal = (Money::leading(*amountAfterSpare) * pieces).text();
    subTotalPoints = std::to_string(cartWhole(pointAterSpare) * pieces);
}

// Sale fields and subtotals that applySettlementForm() has rewritten keep the promotion's values.
void KXMallCartProduct::clearSpare() {
    spareAmount.reset();
    amountAfterSpare.reset();
    pointAterSpare.reset();
}
