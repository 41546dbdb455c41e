#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXProductListSummary.h"
#include "core/RWBaseRequest.h"

// One page of the flights of a day between two cities.
class KXFlightSearchResponse : public RWBaseResponse {
    FND_CREATE(KXFlightSearchResponse)
public:
    // "data"."pagePO"."items" in reply order (an item without "flightNo" is a plain product entry);
    // nothing when there are no items.
    std::optional<std::vector<std::shared_ptr<KXProductListSummary>>> flightList;
    // "data"."pagePO"."totalCount" when the reply names it (later pages are asked for up to it).
    std::optional<int64_t> totalCount;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXFlightSearchRequest : public RWBaseRequest {
    FND_CREATE(KXFlightSearchRequest)
public:
    KXFlightSearchRequest();
    std::optional<std::string> flightDate, startCityId, endCityId, isSupportChild;
    fnd::Value cabinType = fnd::Value::array();  // numbers or texts, sent as they are
    int64_t pageSize = 20;
    int64_t pageNo = 1;

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
