#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One partner shop of the shop list. Numbers arrive as texts; a value of another kind leaves its
// field empty.
class KXQRCodeShop : public fnd::Object {
public:
    FND_CREATE(KXQRCodeShop)
    static std::shared_ptr<KXQRCodeShop> initWithData(const fnd::Value& data);

    int64_t user_id = 0;
    int64_t store_id = 0;  // sent back as "merchant_id" by the detail request
    std::optional<std::string> store_name, region_name;
    int64_t region_id = 0;
    std::optional<std::string> tel, merchant_brief, merchant_description, merchant_cate_name, business_hours_start,
        business_hours_end, address;
    // Read in single precision, as the service's clients always have; 0 and 0 is no position.
    double latitude = 0;
    double lontitude = 0;
    std::optional<std::string> distance;  // metres from the requested position
    std::vector<std::string> img_url;
};
