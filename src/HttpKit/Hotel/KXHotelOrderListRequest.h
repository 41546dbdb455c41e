#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Hotel/KXHotelOrderDetail.h"
#include "core/RWBaseRequest.h"

// One page of hotel orders, mapped from the "data" list; elements that are no record are skipped.
class KXHotelOrderListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXHotelOrderListResponse)
    std::vector<std::shared_ptr<KXHotelOrderDetail>> orderList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// A page of the member's hotel orders; an enterprise account names one employee to read that
// employee's orders instead.
class KXHotelOrderListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXHotelOrderListRequest)
    KXHotelOrderListRequest();
    std::string pageNo = "1", pageSize = "10", isEnterprise = "0";
    std::optional<std::string> employeeId;
    int64_t is_enterprise = 0;  // kept for the employee view; never sent
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
