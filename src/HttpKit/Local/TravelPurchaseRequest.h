#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"
#include "HttpKit/Local/TravelPurchaseRequestTicket.h"

// Buys tickets of a sight for one day.
class TravelPurchaseRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(TravelPurchaseRequest)
    TravelPurchaseRequest() : LocalEnvelopeRequest(local::LocalHost::Travel) {}
    std::string merId;
    std::string cardNo;
    std::string priceType;
    std::string merchantName;
    std::string userName;
    std::string userDate;
    std::vector<TravelPurchaseRequestTicket> tickets;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
