#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// Merchants of a city by name, area, category and sort: a list page (no name, 20 a page) or a search by name (page 1,
// 100).
class SearchMerchantRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(SearchMerchantRequest)
    SearchMerchantRequest() : LocalEnvelopeRequest(local::LocalHost::Merchant) {}
    std::string MerchantName;
    std::string City;
    // The member's position; none when the member was not located (0,0 is a real place at sea).
    std::optional<double> Longitude;
    std::optional<double> Latitude;
    int64_t PageIndex = 0;
    int64_t PageSize = 0;
    int64_t AreaId = 0;
    int64_t CategoryId = 0;
    int64_t SortType = 0;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
