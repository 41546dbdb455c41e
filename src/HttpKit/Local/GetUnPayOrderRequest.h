#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// The numbers of the member's unpaid merchant, travel and billiards orders (the order centre's "/v3" base).
class GetUnPayOrderRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(GetUnPayOrderRequest)
    GetUnPayOrderRequest() : LocalEnvelopeRequest(local::LocalHost::OrderCentre) {}
    std::string UId;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
