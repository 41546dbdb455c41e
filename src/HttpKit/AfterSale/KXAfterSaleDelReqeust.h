#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Deletes a closed after-sale case (statuses -10, 50). The reply is the plain base reply.
class KXAfterSaleDelReqeust : public RWBaseRequest {
public:
    FND_CREATE(KXAfterSaleDelReqeust)
    KXAfterSaleDelReqeust();
    std::optional<std::string> flowCode;  // sent as "returnFlowCode" when set
    fnd::Value* getJsonDictionary() override;
};
