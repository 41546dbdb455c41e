#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// One travel order's detail.
class TravelOrderDetailRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(TravelOrderDetailRequest)
    TravelOrderDetailRequest() : LocalEnvelopeRequest(local::LocalHost::Travel) {}
    std::string orderId;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
