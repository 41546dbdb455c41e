#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// The member's comment on an order line. Stands in until the comments land and replace it:
// only what the order records build.
class KXMallGoodCommentInfo : public fnd::Object {
public:
    FND_CREATE(KXMallGoodCommentInfo)
    std::optional<std::string> m_id;             // "id"
    std::optional<std::string> goods_spec_name;  // "productSKUDescription"
    std::optional<std::string> comment;          // "comment"
    std::optional<fnd::Value> pics;              // "commentPicArray"

    // The plain mapping (an older order line's "evaluation_list" element).
    static std::shared_ptr<KXMallGoodCommentInfo> initWithDictionary(const fnd::Value& dict);
    // An order line's evaluation: the plain mapping, then the attribute line and "pictrueUrlList".
    static std::shared_ptr<KXMallGoodCommentInfo> initWithOrderInfo(const fnd::Value& dict);
};
