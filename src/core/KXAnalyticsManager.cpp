/*
 * Turns user events into requests: each method creates its own request object, fills it from the
 * arguments and sends it with nullptr, and the caller gets no result back. Missing input returns
 * before a request is created.
 */
#include "core/KXAnalyticsManager.h"

void KXAnalyticsManager::searchEventWithResult(const std::optional<std::string>& keyword, bool found) {
    if (!keyword) return;
    auto req = KXSearchKeywordReq::create();
    req->key_words = keyword;
    // The outcome travels as text: "1" when found, "0" when not.
    req->result_ind = found ? "1" : "0";
    req->sendReuqest(nullptr);
}

void KXAnalyticsManager::purchaseEventWith(const std::vector<std::shared_ptr<KXOrderItem>>& items) {
    if (items.empty()) return;
    auto req = KXPurchaseItemReq::create();
    req->order_detail = items;
    req->sendReuqest(nullptr);
}

void KXAnalyticsManager::commentEventWith(const std::vector<std::shared_ptr<KXCommentItem>>& items) {
    if (items.empty()) return;
    auto req = KXCommentItemReq::create();
    req->ct_detail = items;
    req->sendReuqest(nullptr);
}

void KXAnalyticsManager::feedbackEventWithType(const std::vector<std::shared_ptr<KXFeedbackItemInfo>>& items,
                                               const std::string& type) {
    if (items.empty()) return;
    auto req = KXFeedbackItemInfoReq::create();
    // The type is passed on unchecked; only the item list decides whether anything is sent.
    req->fb_type = type;
    req->fb_detail = items;
    req->sendReuqest(nullptr);
}
