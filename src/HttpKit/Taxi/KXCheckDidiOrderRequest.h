#pragma once
#include <memory>

#include "core/RWBaseRequest.h"

class KXCheckDidiOrderResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCheckDidiOrderResponse)
    bool isOrderUnFinished = false;  // the first element of a "data" list
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Whether the member may call a car now; the answer's status and code decide.
class KXCheckDidiOrderRequest : public RWBaseRequest {
public:
    FND_CREATE(KXCheckDidiOrderRequest)
    KXCheckDidiOrderRequest();
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;

    static constexpr int64_t kCodeUnfinishedOrder = 29922002;
    static constexpr int64_t kCodeSuspended = 29922001;
};
