#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Object.h"

// A store summary. The least form the mall home reads; replaced by the full
// record when the products feature lands.
class KXMallStoreInfo : public fnd::Object {
    FND_CREATE(KXMallStoreInfo)
public:
    std::optional<std::string> store_id, store_name, desc, img;
};
