#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// One merchant's detail with its photos and a comment.
class BusinessDetailRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(BusinessDetailRequest)
    BusinessDetailRequest() : LocalEnvelopeRequest(local::LocalHost::Merchant) {}
    std::string MerId;
    std::string paramJsonString;  // not sent

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
