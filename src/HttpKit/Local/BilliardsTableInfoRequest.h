#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// The state of a scanned billiards table for the member.
class BilliardsTableInfoRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(BilliardsTableInfoRequest)
    BilliardsTableInfoRequest() : LocalEnvelopeRequest(local::LocalHost::Billiards) {}
    std::string UId;
    std::string merId;
    std::string btId;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
