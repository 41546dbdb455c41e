#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One comment of the member's own comment list (the earlier comment of an order line).
class KXGetCommentModel : public fnd::Object {
public:
    FND_CREATE(KXGetCommentModel)
    std::optional<std::string> commentId, orderCode, userId, userName, productCode, commentType, status;
    std::optional<std::string> productScore, serviceScore, deliveryScore;
    std::optional<std::string> commentMessage;
    std::vector<std::string> imageList;  // picture addresses

    // Nothing when the dictionary does not map.
    static std::shared_ptr<KXGetCommentModel> fromDictionary(const fnd::Value& dict);
};
