#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXOrderReturnSendedResponse : public RWBaseResponse {
public:
    FND_CREATE(KXOrderReturnSendedResponse)
};

// Registers the parcel in which the member sent the goods of an older case back to the seller.
class KXOrderReturnSendedRequest : public RWBaseRequest {
public:
    FND_CREATE(KXOrderReturnSendedRequest)
    KXOrderReturnSendedRequest();
    std::optional<std::string> request_id;  // the case's refund_id
    std::optional<std::string> express_company;
    std::optional<std::string> invoice_no;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
