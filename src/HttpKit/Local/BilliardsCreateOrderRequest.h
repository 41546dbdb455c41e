#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// Makes the online payment order of a closed table order.
class BilliardsCreateOrderRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(BilliardsCreateOrderRequest)
    BilliardsCreateOrderRequest() : LocalEnvelopeRequest(local::LocalHost::Billiards) {}
    std::string uId;
    std::string merId;
    std::string uName;
    std::string cardNo;
    std::string mobile;
    std::string orId;
    int64_t isPayCoupon = 0;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
