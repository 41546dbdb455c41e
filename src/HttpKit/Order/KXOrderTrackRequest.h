#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Order/KXMallLogisticsInfo.h"
#include "core/RWBaseRequest.h"

class KXOrderTrackResponse : public RWBaseResponse {
public:
    FND_CREATE(KXOrderTrackResponse)
    std::shared_ptr<KXMallLogisticsInfo> trackInfo;  // "data" when it is a dictionary
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Asks where the parcel of a mall order is.
class KXOrderTrackRequest : public RWBaseRequest {
public:
    FND_CREATE(KXOrderTrackRequest)
    KXOrderTrackRequest();
    std::optional<std::string> order_code;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
