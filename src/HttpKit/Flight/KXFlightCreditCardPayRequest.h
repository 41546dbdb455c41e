#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXFlightCreditCardPayResponse : public RWBaseResponse {
    FND_CREATE(KXFlightCreditCardPayResponse)
};

// Pays an order already placed for a partner-issued cabin with a credit card. The card fields
// travel DES-encrypted as the ticket order's card fields do; the issuer code goes as it is.
class KXFlightCreditCardPayRequest : public RWBaseRequest {
    FND_CREATE(KXFlightCreditCardPayRequest)
public:
    KXFlightCreditCardPayRequest();
    std::optional<std::string> user_id, orderCode;
    std::optional<std::string> creditCardType, creditCardNumber, creditCardSeriesCode, creditCardEffectiveDate;
    std::optional<std::string> creditCardHolderName, creditCardHolderIDCardType, creditCardHolderIDCardNumber;

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
