#pragma once
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"
#include "platform/foundation/Object.h"

// The parameters of a jump of an older-style home entry, all texts.
class TypeInfo : public fnd::Object, public RWResponseResolve {
    FND_CREATE(TypeInfo)
public:
    std::optional<std::string> keyword, cate_id, store_id, layer, brand, region_id, price, points, props, goodsID, url,
        title, ProductID, CategoryID, activity_id, activity_cate_id;
    // Each value only when it is a text; a missing dictionary leaves all empty.
    void initWithDataInfo(const fnd::Value& info) override;
};
