#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// One table order with its drinks.
class BuyDrinksRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(BuyDrinksRequest)
    BuyDrinksRequest() : LocalEnvelopeRequest(local::LocalHost::Billiards) {}
    std::string merId;
    std::string orId;
    std::string uId;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
