/*
 * Fetches one page of hotel reviews through the gateway proxy and splits the reply's "result" into
 * a score summary and a list. The request rewrites its paging fields on each call, so one object
 * can ask for page after page.
 */
#include "HttpKit/Hotel/KXHotelCommentReuqest.h"

#include "core/Constants.h"

void KXHotelCommentResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    hotelReview.reset();
    // Both parts are cleared before the early returns, so a reply without "result" leaves nothing
    // of the previous page.
    reviewList.reset();
    const fnd::Value* result = fnd::child(dict, "result");
    if (!fnd::isDictionary(result)) return;
    if (const fnd::Value* rating = fnd::child(*result, "rating"); fnd::isDictionary(rating))
        hotelReview = KXHotelReview::withDataInfo(*rating);
    const fnd::Value* comment = fnd::child(*result, "comment");
    // An empty array ends here as a missing one does, so a list that is set has at least one
    // entry.
    if (!fnd::isArray(comment) || comment->empty()) return;
    std::vector<std::shared_ptr<KXHotelReviewDetail>> list;
    // An element that is no dictionary still takes its place, with nothing in it.
    for (const auto& e : *comment)
        list.push_back(KXHotelReviewDetail::withDataInfo(e.is_object() ? e : fnd::Value::object()));
    reviewList = std::move(list);
}

KXHotelCommentReuqest::KXHotelCommentReuqest() {
    interfaceURL = gatewayProxyURL(kHotelPortalBase(), "json/hotels/get_hotel_comment/");
    httpMethod = "POST";
}

fnd::Value* KXHotelCommentReuqest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // A kept envelope is renewed for each page: the fields are written again every time.
    if (!env->is_object()) return env;
    // Without a hotel the paging fields mean nothing, so all three keys are removed; otherwise a
    // kept envelope would still name the hotel of an earlier call.
    if (!fnd::hasLength(HotelID)) {
        for (const char* key : {"HotelID", "num_per_page", "page"}) env->erase(key);
        return env;
    }
    (*env)["HotelID"] = *HotelID;
    (*env)["num_per_page"] = std::to_string(num_per_page);
    (*env)["page"] = std::to_string(page);
    return env;
}

std::shared_ptr<RWBaseResponse> KXHotelCommentReuqest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXHotelCommentResponse>(dict);
}
