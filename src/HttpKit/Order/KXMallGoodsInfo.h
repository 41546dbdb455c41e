/*
 * Holds the fields of one order line, mostly as optional texts, so a missing value stays distinct
 * from an empty one. KXMallOrderGoodsInfo derives from it and runs this initWithDataInfo before
 * reading its own keys.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"

// An order line of the older portal API, in its snake_case keys.
class KXMallGoodsInfo : public fnd::Object, public RWResponseResolve {
public:
    FND_CREATE(KXMallGoodsInfo)
    std::optional<std::string> rec_id, user_id, session_id, store_id, goods_id, goods_name, spec_id, attributesText,
        price;
    int64_t quantity = 0;
    std::optional<std::string> goods_image, store_name, points, subtotal, subtotal_points, small_goods_image,
        middle_goods_image;
    bool isSelect = false;
    std::optional<std::string> refund_id, related_id;
    int64_t returnable = 0;

    void initWithDataInfo(const fnd::Value& info) override;
};
