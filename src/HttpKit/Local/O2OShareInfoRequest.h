#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// The text and link of a share after a local order.
class O2OShareInfoRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(O2OShareInfoRequest)
    O2OShareInfoRequest() : LocalEnvelopeRequest(local::LocalHost::OrderCentre) {}
    std::string uId;
    std::string type;
    std::string price;
    std::string merchantId;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
