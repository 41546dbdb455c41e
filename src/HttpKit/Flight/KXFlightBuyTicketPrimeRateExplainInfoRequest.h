#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXFlightBuyTicketPrimeRateExplainInfoResponse : public RWBaseResponse {
    FND_CREATE(KXFlightBuyTicketPrimeRateExplainInfoResponse)
public:
    std::optional<std::string> air_tips;  // HTML; "data"."air_tips" when it is a text
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// A piece of operator-written copy of the mall portal, by key ("air_tips": the fare explanation).
class KXFlightBuyTicketPrimeRateExplainInfoRequest : public RWBaseRequest {
    FND_CREATE(KXFlightBuyTicketPrimeRateExplainInfoRequest)
public:
    KXFlightBuyTicketPrimeRateExplainInfoRequest();
    std::optional<std::string> copywriting_key;

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
