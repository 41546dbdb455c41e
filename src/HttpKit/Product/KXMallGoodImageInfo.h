#pragma once
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"
#include "platform/foundation/Object.h"

// One picture of the older product detail; every field from the key of its own name.
class KXMallGoodImageInfo : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXMallGoodImageInfo)
public:
    std::optional<std::string> image_id, goods_id, image_url, thumbnail, sort_order, file_id, thumbnail_small,
        thumbnail_middle;
    void initWithDataInfo(const fnd::Value& info) override;
};
