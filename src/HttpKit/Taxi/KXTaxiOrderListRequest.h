#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Taxi/KXTaxiOrder.h"
#include "core/RWBaseRequest.h"

class KXTaxiOrderListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXTaxiOrderListResponse)
    // One order per element of "data"."items", in reply order.
    std::vector<std::shared_ptr<KXTaxiOrder>> dataList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// A page of the member's taxi orders ("userId" is the base request's member id).
class KXTaxiOrderListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXTaxiOrderListRequest)
    KXTaxiOrderListRequest();
    std::optional<std::string> type, pageNo, pageSize;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
