#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/KXImageInfo.h"
#include "core/Money.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One product line of a store group in the cart, on the order confirmation and in the order
// submission. The same line objects travel from the cart to the order: nothing copies them.
class KXMallCartProduct : public fnd::Object {
public:
    FND_CREATE(KXMallCartProduct)
    std::optional<std::string> userId;
    std::optional<std::string> businessType;
    std::optional<std::string> productId;
    std::optional<std::string> productName;
    std::optional<std::string> productSKUPicUrl;
    std::optional<KXImageInfo> productSKUImage;
    std::optional<std::string> productSKUId;
    std::optional<std::string> productSKUSpecification;
    std::optional<std::string> salePrice;                // unit price, yuan
    std::optional<std::string> salePoints;               // unit cash coupons
    std::optional<std::string> quantity;                 // pieces
    std::optional<std::string> subTotal;                 // the line's money, yuan
    std::optional<std::string> subTotalPoints;           // the line's cash coupons
    std::optional<std::string> subPromotionAmount;       // the line's money after the cart's promotion
    std::optional<std::string> subPromotionSpareAmount;  // the line's saving, whole yuan
    std::optional<std::string> subPromotionPoints;       // the line's cash coupons after promotion
    bool isSelect = false;
    // The last spare-amount answer for the line (unit values); empty when there is none.
    std::optional<std::string> spareAmount;
    std::optional<std::string> amountAfterSpare;
    std::optional<std::string> pointAterSpare;

    // Mapped from a line dictionary of the cart reply (each field from the key of its own name;
    // other keys are ignored); the line starts ticked. No caller asks for an error.
    static std::shared_ptr<KXMallCartProduct> initWithDictionaryError(const fnd::Value& dict,
                                                                      fnd::Error* error = nullptr);

    // What the cart row shows: each value from the promotion answer when its field has one,
    // otherwise from the cart reply.
    Money lineAmount() const;
    int64_t linePoints() const;
    int64_t lineSpare() const;

    // The line as the order confirmation takes it: with a promotion price, the unit values become
    // the promotion's and the subtotals their exact products with the quantity. Changes the line.
    void applySettlementForm();
    // Forgets the promotion answer.
    void clearSpare();
    bool hasSpare() const { return fnd::hasLength(amountAfterSpare); }

    // The quantity read as a whole number (0 when absent).
    int64_t quantityValue() const;
};
