#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// One page of a hall's drinks (20 a page, from page 1).
class DrinksListRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(DrinksListRequest)
    DrinksListRequest() : LocalEnvelopeRequest(local::LocalHost::Billiards) {}
    std::string merId;
    int64_t pageSize = 0;
    int64_t pageIndex = 0;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
