#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// One page of the member's table orders: unpaid (0) or paid (1).
class BilliardsOrderListRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(BilliardsOrderListRequest)
    BilliardsOrderListRequest() : LocalEnvelopeRequest(local::LocalHost::Billiards) {}
    std::string UId;
    int64_t Status = 0;
    int64_t pageSize = 0;
    int64_t pageIndex = 0;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
