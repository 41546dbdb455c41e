/*
 * Asks the gateway which taxi rules and car types apply at a position, and unpacks the nested
 * reply. The response maps each rule, and each rule maps its car types. A failure at the lowest
 * level travels up as null and voids the whole rule list, but not the city code, which is read
 * separately.
 */
#include "HttpKit/Taxi/KXTaxiGetCityRuleRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/Taxi/TaxiRecordFields.h"

std::shared_ptr<KXTaxiCarType> KXTaxiCarType::fromDictionary(const fnd::Value& dict) {
    using C = KXTaxiCarType;
    static const taxirecord::TextFields<C> fields = {{"carTypeCode", &C::carTypeCode},
                                                     {"carTypeName", &C::carTypeName},
                                                     {"isDefault", &C::isDefault},
                                                     {"startPrice", &C::startPrice},
                                                     {"normalUnitPrice", &C::normalUnitPrice}};
    // Each of the five keys must be present: a car type without "isDefault" is refused, not given
    // a default.
    if (!taxirecord::hasKeys(dict, {"carTypeCode", "carTypeName", "isDefault", "startPrice", "normalUnitPrice"}))
        return nullptr;
    auto type = KXTaxiCarType::create();
    if (!taxirecord::readTexts(dict, *type, fields)) return nullptr;
    return type;
}

std::shared_ptr<KXTaxiRule> KXTaxiRule::fromDictionary(const fnd::Value& dict) {
    using R = KXTaxiRule;
    static const taxirecord::TextFields<R> fields = {{"ruleCode", &R::ruleCode}, {"ruleName", &R::ruleName}};
    // This check comes first because "carTypeArray" is fetched below with at(), which needs the
    // key to exist.
    if (!taxirecord::hasKeys(dict, {"ruleCode", "ruleName", "carTypeArray"})) return nullptr;
    auto rule = KXTaxiRule::create();
    if (!taxirecord::readTexts(dict, *rule, fields)) return nullptr;
    const auto& types = dict.at("carTypeArray");
    if (!types.is_array()) return nullptr;
    // An empty array passes and gives a rule without car types, but a single bad entry rejects the
    // rule.
    for (const auto& item : types) {
        auto type = KXTaxiCarType::fromDictionary(item);
        if (!type) return nullptr;
        rule->carTypeArray.push_back(type);
    }
    return rule;
}

void KXTaxiGetCityRuleResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    auto data = httpkit::dataDictionary(dict);
    if (!data || !data->is_object()) return;
    if (const fnd::Value* rules = fnd::child(*data, "ruleArray"); rules && rules->is_array()) {
        std::vector<std::shared_ptr<KXTaxiRule>> list;
        // Tracks whether every rule mapped. The loop breaks instead of returning so that the city
        // code below is still read.
        bool whole = true;
        for (const auto& item : *rules) {
            auto rule = KXTaxiRule::fromDictionary(item);
            if (!rule) {
                whole = false;
                break;
            }
            list.push_back(rule);
        }
        // With two rules of which the second lacks "ruleName", carDataList stays unset though the
        // first rule mapped; an empty "ruleArray" sets an empty list.
        if (whole) carDataList = std::move(list);
    }
    // Numbers arrive as their decimal text; an object or a list is no code.
    if (const fnd::Value* code = fnd::child(*data, "cityCode"); code && code->is_string())
        cityCode = code->get<std::string>();
}

KXTaxiGetCityRuleRequest::KXTaxiGetCityRuleRequest() {
    httpkit::postToGateway(*this, "traffic/didi/getCityRuleList.action");
}

std::optional<fnd::Value> KXTaxiGetCityRuleRequest::getDataDictionary() {
    // A position needs both coordinates, so with either one unset there is no data at all, rather
    // than a dictionary with half a position.
    if (!latitude || !longitude) return std::nullopt;
    fnd::Value d = fnd::Value::object();
    d["latitude"] = *latitude;
    d["longitude"] = *longitude;
    return d;
}

std::shared_ptr<RWBaseResponse> KXTaxiGetCityRuleRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXTaxiGetCityRuleResponse>(dict);
}
