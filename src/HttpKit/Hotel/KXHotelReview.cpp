/*
 * Reads a hotel's score summary and single guest reviews from dictionaries. Each withDataInfo
 * creates an object and hands it to initWithDataInfo, which assigns every field, so reading again
 * leaves no old value behind.
 */
#include "HttpKit/Hotel/KXHotelReview.h"

#include "HttpKit/HttpKitSupport.h"

namespace {

// The servers send scores as texts with one decimal; they are kept as single-precision values.
double hotelScoreAt(const fnd::Value& info, const char* key) {
    // The cast through float limits the precision although the result is a double: "4.6" becomes
    // about 4.5999999, so an exact comparison with 4.6 fails.
    auto text = httpkit::textAt(info, key);
    return text ? static_cast<double>(static_cast<float>(fnd::doubleValue(*text))) : 0.0;
}

}  // namespace

std::shared_ptr<KXHotelReview> KXHotelReview::withDataInfo(const fnd::Value& info) {
    auto r = create();
    r->initWithDataInfo(info);
    return r;
}

void KXHotelReview::initWithDataInfo(const fnd::Value& info) {
    RatingAll = hotelScoreAt(info, "RatingAll");
    RatingRoom = hotelScoreAt(info, "RatingRoom");
    RatingPosit = hotelScoreAt(info, "RatingPosit");
    RatingService = hotelScoreAt(info, "RatingService");
    RatingCostBenefit = hotelScoreAt(info, "RatingCostBenefit");
    // The count must arrive as text too; a JSON number here is not picked up and gives 0.
    auto count = httpkit::textAt(info, "ratingCount");
    ratingCount = count ? fnd::longLongValue(*count) : 0;
}

std::shared_ptr<KXHotelReviewDetail> KXHotelReviewDetail::withDataInfo(const fnd::Value& info) {
    auto r = create();
    r->initWithDataInfo(info);
    return r;
}

void KXHotelReviewDetail::initWithDataInfo(const fnd::Value& info) {
    RatingAll = hotelScoreAt(info, "Rating");
    RatingRoom = hotelScoreAt(info, "RatingRoom");
    RatingPosit = hotelScoreAt(info, "RatingPosit");
    RatingService = hotelScoreAt(info, "RatingService");
    RatingCostBenefit = hotelScoreAt(info, "RatingCostBenefit");
    UID = httpkit::textAt(info, "UID");
    WritingDate = httpkit::textAt(info, "WritingDate");
    Content = httpkit::textAt(info, "Content");
}
