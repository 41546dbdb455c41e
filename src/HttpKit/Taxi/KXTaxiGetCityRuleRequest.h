#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"

// One car type of a car kind: its code goes with the estimate and the order.
class KXTaxiCarType : public fnd::Object {
public:
    FND_CREATE(KXTaxiCarType)
    std::optional<std::string> carTypeCode, carTypeName, isDefault, startPrice, normalUnitPrice;
    // Nothing unless every field is there.
    static std::shared_ptr<KXTaxiCarType> fromDictionary(const fnd::Value& dict);
};

// One car kind the partner offers in a city: "301" the fast car, "201" the special car.
class KXTaxiRule : public fnd::Object {
public:
    FND_CREATE(KXTaxiRule)
    std::optional<std::string> ruleCode, ruleName;
    std::vector<std::shared_ptr<KXTaxiCarType>> carTypeArray;
    static std::shared_ptr<KXTaxiRule> fromDictionary(const fnd::Value& dict);
};

class KXTaxiGetCityRuleResponse : public RWBaseResponse {
public:
    FND_CREATE(KXTaxiGetCityRuleResponse)
    // Nothing when "data"."ruleArray" is missing or any rule or car type lacks a key.
    std::optional<std::vector<std::shared_ptr<KXTaxiRule>>> carDataList;
    std::optional<std::string> cityCode;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The car kinds and types the partner offers where the member stands, and the city code.
class KXTaxiGetCityRuleRequest : public RWBaseRequest {
public:
    FND_CREATE(KXTaxiGetCityRuleRequest)
    KXTaxiGetCityRuleRequest();
    std::optional<std::string> latitude, longitude;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
