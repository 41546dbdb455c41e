#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Shops/KXCityForQRCode.h"
#include "core/RWBaseRequest.h"

class KXQRCodeGetCityListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXQRCodeGetCityListResponse)
    // Nothing when "data" has no "items"; an empty "items" is an empty list.
    std::optional<std::vector<std::shared_ptr<KXCityForQRCode>>> cityList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The cities that have partner shops; the envelope alone.
class KXQRCodeGetCityListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXQRCodeGetCityListRequest)
    KXQRCodeGetCityListRequest();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
