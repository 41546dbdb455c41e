#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Cancels an after-sale case (statuses 10, 20, 21). The reply is the plain base reply.
class KXAfterSaleCancelRequest : public RWBaseRequest {
public:
    FND_CREATE(KXAfterSaleCancelRequest)
    KXAfterSaleCancelRequest();
    std::optional<std::string> flowCode;  // sent as "returnFlowCode" when set
    fnd::Value* getJsonDictionary() override;
};
