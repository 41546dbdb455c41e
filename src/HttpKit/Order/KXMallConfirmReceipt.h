#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXMallConfirmReceiptResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallConfirmReceiptResponse)
    bool confireComplte = false;  // "data" read as a boolean when it is a text
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Confirms receipt on the portal API, naming the order by its id alone.
class KXMallConfirmReceipt : public RWBaseRequest {
public:
    FND_CREATE(KXMallConfirmReceipt)
    KXMallConfirmReceipt();
    std::optional<std::string> order_id;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
