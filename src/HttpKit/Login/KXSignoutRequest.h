/*
 * Declares the sign-out call, whose request carries a card number and whose reply holds one flag.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Tells the server that the member signs out.
class KXSignoutResponse : public RWBaseResponse {
public:
    FND_CREATE(KXSignoutResponse)
    bool data = false;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXSignoutRequest : public RWBaseRequest {
public:
    FND_CREATE(KXSignoutRequest)
    KXSignoutRequest();
    std::optional<std::string> cardNumber;
    // Extends the envelope itself rather than the data dictionary, so cardNumber travels at the
    // top level.
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
