#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// Closes the member's table; the answer is the order's end time.
class CloseTableRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(CloseTableRequest)
    CloseTableRequest() : LocalEnvelopeRequest(local::LocalHost::Billiards) {}
    std::string uId;
    std::string merId;
    std::string btId;
    std::string orId;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
