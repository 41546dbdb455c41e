#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/KXAnalyticsBaseReq.h"
#include "platform/foundation/Object.h"

// Fire-and-forget click-stream events for purchases, comments, product
// feedback and searches. Holds no state; make one per event.
class KXAnalyticsManager : public fnd::Object {
    FND_CREATE(KXAnalyticsManager)
public:
    // Nothing is sent for a missing keyword (an empty one is sent).
    void searchEventWithResult(const std::optional<std::string>& keyword, bool found);
    // Nothing is sent for an empty list.
    void purchaseEventWith(const std::vector<std::shared_ptr<KXOrderItem>>& items);
    void commentEventWith(const std::vector<std::shared_ptr<KXCommentItem>>& items);
    void feedbackEventWithType(const std::vector<std::shared_ptr<KXFeedbackItemInfo>>& items, const std::string& type);
};
