#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// One merchant of the merchant list, the map tab and the map's short list. Filled by name from a reply dictionary;
// numbers arrive as text.
struct BusinessListInfo {
    std::optional<std::string> Address;
    std::optional<std::string> Category;
    std::optional<std::string> Logo;
    std::optional<std::string> MerchantsName;
    std::optional<std::string> MerId;
    std::optional<std::string> Strategy;
    double Distance = 0;  // kilometres from the member
    std::optional<std::string> AddressDetail;
    double Latitude = 0;
    double Longitude = 0;

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<BusinessListInfo> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<BusinessListInfo>> listFrom(const fnd::Value* array);
};
