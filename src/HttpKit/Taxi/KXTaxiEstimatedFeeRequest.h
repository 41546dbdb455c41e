#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"

// One fee estimate, in yuan texts.
class KXTaxiFeeModel : public fnd::Object {
public:
    FND_CREATE(KXTaxiFeeModel)
    std::optional<std::string> carTypeName, carTypeCode, carTypeFee, startPrice, normalPrice, normalUnitPrice;
    static std::shared_ptr<KXTaxiFeeModel> fromDictionary(const fnd::Value& dict);
};

class KXTaxiEstimatedFeeResponse : public RWBaseResponse {
public:
    FND_CREATE(KXTaxiEstimatedFeeResponse)
    std::optional<std::vector<std::shared_ptr<KXTaxiFeeModel>>> dataList;  // nothing when "data" is absent or empty
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The fee estimate of a route and a car type.
class KXTaxiEstimatedFeeRequest : public RWBaseRequest {
public:
    FND_CREATE(KXTaxiEstimatedFeeRequest)
    KXTaxiEstimatedFeeRequest();
    std::optional<std::string> startLatitude, endLatitude, startLongitude, endLongitude, cityCode, ruleCode,
        carTypeCode;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
