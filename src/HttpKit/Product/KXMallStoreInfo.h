#pragma once
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"

// A store summary, filled to open or search a store's products.
class KXMallStoreInfo : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXMallStoreInfo)
public:
    std::optional<std::string> store_id, store_name, owner_name, keyword, desc, img, thumb;
    // From snake_case keys; a value that is not a text leaves its field empty.
    void initWithDataInfo(const fnd::Value& info) override;
};
