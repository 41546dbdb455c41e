#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Returns/KXMallReturnsInfo.h"
#include "core/RWBaseRequest.h"

class KXOrderReturnDetailResponse : public RWBaseResponse {
public:
    FND_CREATE(KXOrderReturnDetailResponse)
    std::shared_ptr<KXMallReturnsInfo> retInfo;  // "data" when it is a dictionary that maps
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Loads one older return or exchange case by its id from the mall portal.
class KXOrderReturnDetailRequest : public RWBaseRequest {
public:
    FND_CREATE(KXOrderReturnDetailRequest)
    KXOrderReturnDetailRequest();
    std::optional<std::string> return_id;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
