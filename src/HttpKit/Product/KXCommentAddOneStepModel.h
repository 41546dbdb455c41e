#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One product of an order waiting for a comment (1) or a follow-up (2).
class KXCommentAddOneStepModel : public fnd::Object {
public:
    FND_CREATE(KXCommentAddOneStepModel)
    std::optional<std::string> orderCode, productName, productCode, productSKUCode, specifications, price, points,
        thumbnailPicUrl, quantity;
    int64_t isEvaluable = 0;

    // Nothing when the dictionary does not map.
    static std::shared_ptr<KXCommentAddOneStepModel> fromDictionary(const fnd::Value& dict);
};
