#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"
#include "platform/gfx/Image.h"

// The fields of a case update, held together; it keeps the base request's defaults and is not
// sent on its own.
class KXAfterSaleUpdateRequest : public RWBaseRequest {
public:
    FND_CREATE(KXAfterSaleUpdateRequest)
    std::optional<std::string> contactName, contactMobile, contactProvinceCode, contactCityCode, contactRegionCode,
        contactPostCode, contactAddress, orderCode, orderItemId;
    int64_t quantity = 0;
    std::optional<std::string> remark;
    int64_t operationType = 0;
    std::vector<gfx::Image> thumbPicArray;
};
