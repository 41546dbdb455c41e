#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Flight/KXFlightDetailInfo.h"
#include "HttpKit/Product/KXMallGoodDetailRequest.h"

class KXGetFlightDetailResp : public RWBaseResponse {
    FND_CREATE(KXGetFlightDetailResp)
public:
    std::shared_ptr<KXFlightDetailInfo> flightInfo;  // empty (no fields, no cabins) without a "data" object
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// One flight with its bookable cabins of the classes asked for.
class KXGetFlightDetailReq : public KXMallGoodDetailRequest {
    FND_CREATE(KXGetFlightDetailReq)
public:
    KXGetFlightDetailReq();
    std::optional<std::string> startCityId, endCityId, flightDate, isSupportChild;
    fnd::Value cabinType = fnd::Value::array();

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
