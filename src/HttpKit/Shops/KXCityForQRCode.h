#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One city of the partner shops' city list.
class KXCityForQRCode : public fnd::Object {
public:
    FND_CREATE(KXCityForQRCode)
    static std::shared_ptr<KXCityForQRCode> initWithData(const fnd::Value& data);

    int64_t region_id = 0;
    std::optional<std::string> region_name;  // the full name, shown in the city list
    // The short name the shop list shows and sends ("深圳市" → "深圳"); worked out on first read
    // and kept.
    const std::string& region_use() const;

private:
    mutable std::optional<std::string> regionUse_;
};
