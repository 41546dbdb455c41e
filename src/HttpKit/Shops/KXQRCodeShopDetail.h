#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// A partner shop's full record. The detail service answers with HTML instead, so nothing fills it
// yet; the detail screen shows the list's record.
class KXQRCodeShopDetail : public fnd::Object {
public:
    FND_CREATE(KXQRCodeShopDetail)
    static std::shared_ptr<KXQRCodeShopDetail> fromJson(const fnd::Value& dict);

    int32_t store_id = 0;
    std::optional<std::string> store_name, region_name, owner_name, tel, address, zipcode, merchant_brief,
        merchant_description;
    std::vector<std::string> img_url;
};
