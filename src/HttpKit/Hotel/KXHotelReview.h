#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"
#include "platform/foundation/Object.h"

// A hotel's score summary: the overall score, four category scores and how many reviews it has.
// Scores are texts read as 32-bit floats; a value that is missing or no text reads as 0.
class KXHotelReview : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXHotelReview)
public:
    double RatingAll = 0;
    double RatingRoom = 0;         // shown as hygiene
    double RatingPosit = 0;        // shown as environment
    double RatingService = 0;      // shown as service
    double RatingCostBenefit = 0;  // shown as facilities
    int64_t ratingCount = 0;

    static std::shared_ptr<KXHotelReview> withDataInfo(const fnd::Value& info);
    void initWithDataInfo(const fnd::Value& info) override;
};

// One guest's review. Its overall score comes from "Rating"; a text field that is missing or no
// text stays unset.
class KXHotelReviewDetail : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXHotelReviewDetail)
public:
    double RatingAll = 0;
    double RatingRoom = 0, RatingPosit = 0, RatingService = 0, RatingCostBenefit = 0;
    std::optional<std::string> UID;          // the reviewer as shown
    std::optional<std::string> WritingDate;  // as the server writes it
    std::optional<std::string> Content;

    static std::shared_ptr<KXHotelReviewDetail> withDataInfo(const fnd::Value& info);
    void initWithDataInfo(const fnd::Value& info) override;
};
