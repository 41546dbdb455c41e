#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// The balances of the member's recharge card and cash coupons (a lower-case "share" in its path).
class CheckCardStatusReqeust : public LocalEnvelopeRequest {
public:
    FND_CREATE(CheckCardStatusReqeust)
    CheckCardStatusReqeust() : LocalEnvelopeRequest(local::LocalHost::Billiards) {}
    std::string cardNo;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
