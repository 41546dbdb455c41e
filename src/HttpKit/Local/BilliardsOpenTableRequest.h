#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// Opens a free table for the member.
class BilliardsOpenTableRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(BilliardsOpenTableRequest)
    BilliardsOpenTableRequest() : LocalEnvelopeRequest(local::LocalHost::Billiards) {}
    std::string uId;
    std::string merId;
    std::string btId;
    std::string mobile;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
