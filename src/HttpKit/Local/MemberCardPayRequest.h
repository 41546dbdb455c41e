#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// Pays a closed table order from the member's recharge card.
class MemberCardPayRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(MemberCardPayRequest)
    MemberCardPayRequest() : LocalEnvelopeRequest(local::LocalHost::Billiards) {}
    std::string merId;
    std::string payType;
    std::string cardNo;
    std::string orId;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
