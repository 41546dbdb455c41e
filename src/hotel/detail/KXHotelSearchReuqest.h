#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Hotel/KXHotelListSummary.h"
#include "core/RWBaseRequest.h"

class KXHotelCondition;

// One page of hotels and the number of hits.
class KXHotelSearchResponse : public RWBaseResponse {
public:
    FND_CREATE(KXHotelSearchResponse)
    // Unset when the reply has no items.
    std::optional<std::vector<std::shared_ptr<KXHotelListSummary>>> hotelList;
    int64_t total = 0;
    int64_t currendPage = 0;  // never filled
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// One page of the hotels matching a search condition in a sort order ("product/searchProduct.action").
// The hotel fields travel beside the envelope's own; the hotel-only ones as "expandedRequest" JSON text.
class KXHotelSearchReuqest : public RWBaseRequest {
public:
    FND_CREATE(KXHotelSearchReuqest)
    KXHotelSearchReuqest();

    int64_t pageSize = 20;
    int64_t pageNo = 1;
    std::optional<std::string> cityId, startDate, endDate;
    std::optional<std::string> searchType = std::string("10");  // kept, never sent
    std::optional<std::string> keyword;
    std::optional<std::string> districtId, commercialId, lowPrice, highPrice;  // never read
    std::optional<std::string> orderBy;
    int32_t orderType = 1;  // 1 default, 2 price up, 3 price down, 5 by name
    std::optional<std::string> order;
    double latitude = 0, longitude = 0;

    const std::shared_ptr<KXHotelCondition>& condition() const { return condition_; }
    // Keeps the condition and copies its city id, keyword and position.
    void setCondition(std::shared_ptr<KXHotelCondition> condition);

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;

private:
    std::shared_ptr<KXHotelCondition> condition_;
};
