#pragma once
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"

// A product picture of the older snake_case detail record.
class KXProductImageInfo : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXProductImageInfo)
public:
    std::optional<std::string> image_id, goods_id, sort_order, file_id, image_url, thumbnail, thumbnail_middle,
        thumbnail_small;
    // Keys of the fields' own names; a value that is not a text leaves its field empty.
    void initWithDataInfo(const fnd::Value& info) override;
};
