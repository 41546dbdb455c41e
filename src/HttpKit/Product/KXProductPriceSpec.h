#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"
#include "platform/foundation/Object.h"

// The price and stock of one option of the older product detail.
class KXProductPriceSpec : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXProductPriceSpec)
public:
    std::optional<std::string> spec_id, color_rgb, sku;
    double marketing_price = 0;
    int64_t stock = 0;
    double price = 0;
    int64_t points = 0;  // cash coupons
    void initWithDataInfo(const fnd::Value& info) override;
};
