#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/AfterSale/KXDeliverCompany.h"
#include "core/RWBaseRequest.h"

class KXDeliverCompanyResponse : public RWBaseResponse {
public:
    FND_CREATE(KXDeliverCompanyResponse)
    // "data" mapped element by element; none when it is no array or any element does not map.
    std::optional<std::vector<std::shared_ptr<KXDeliverCompany>>> companyList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The express companies a return parcel can be registered with.
class KXDeliverCompanyListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXDeliverCompanyListRequest)
    KXDeliverCompanyListRequest();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
