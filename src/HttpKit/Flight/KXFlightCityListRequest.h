#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Flight/KXFlightCity.h"
#include "core/RWBaseRequest.h"

// The whole flight city list.
class KXFlightCityListResponse : public RWBaseResponse {
    FND_CREATE(KXFlightCityListResponse)
public:
    std::vector<std::shared_ptr<KXFlightCity>> cityList;  // numbered as the stored file numbers them
    std::optional<fnd::Value> cityListJson;               // "data" when it is an array, for the file
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXFlightCityListRequest : public RWBaseRequest {
    FND_CREATE(KXFlightCityListRequest)
public:
    KXFlightCityListRequest();
    std::optional<std::string> keyword;  // not sent
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
