#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Hotel/KXHotelReview.h"
#include "core/RWBaseRequest.h"

// One page of a hotel's reviews with its score summary; the list is unset when the page has none.
class KXHotelCommentResponse : public RWBaseResponse {
public:
    FND_CREATE(KXHotelCommentResponse)
    std::shared_ptr<KXHotelReview> hotelReview;
    std::optional<std::vector<std::shared_ptr<KXHotelReviewDetail>>> reviewList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Asks the hotel service, through the gateway proxy, for one page of a hotel's reviews.
class KXHotelCommentReuqest : public RWBaseRequest {
public:
    FND_CREATE(KXHotelCommentReuqest)
    KXHotelCommentReuqest();
    std::optional<std::string> HotelID;  // the hotel's product id
    int64_t num_per_page = 10;
    int64_t page = 1;  // counted from 1

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
