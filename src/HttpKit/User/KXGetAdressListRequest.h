#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/User/KXAddressInfo.h"
#include "core/RWBaseRequest.h"

// The member's addresses, the default first; nothing (not an empty list) when none came.
class KXGetAdressListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetAdressListResponse)
    std::optional<std::vector<std::shared_ptr<KXAddressInfo>>> addressList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Lists the member's delivery addresses.
class KXGetAdressListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetAdressListRequest)
    KXGetAdressListRequest();
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
