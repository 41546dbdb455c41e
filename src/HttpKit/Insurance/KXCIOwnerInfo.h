#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Insurance/KXCIBaseReq.h"

// The car owner as the basic information form fills it; sent as the car-info input list's "data"
// and handed on from screen to screen.
class KXCIOwnerInfo : public KXCIRecord {
public:
    static std::shared_ptr<KXCIOwnerInfo> create() { return std::make_shared<KXCIOwnerInfo>(); }
    std::optional<std::string> cityId, ownerName, plateNumber, ownerIdNo, email, ownerMobilephone;
    std::optional<int64_t> isNewCar;  // 1 a new car without plate, 0 otherwise
    fnd::Value toDictionary() const override;
};
