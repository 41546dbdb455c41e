#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One product comment as the comment lists show it and as a commented order line carries it.
class KXMallGoodCommentInfo : public fnd::Object {
public:
    FND_CREATE(KXMallGoodCommentInfo)
    std::optional<std::string> m_id;             // "id"
    std::optional<std::string> user_id;          // "userId"
    std::optional<std::string> user_name;        // "userName"
    std::optional<std::string> goods_id;         // "productId"
    std::optional<std::string> order_id;         // "orderId"
    std::optional<std::string> order_goods_id;   // "orderItemId"
    std::optional<std::string> goods_name;       // "goods_name"
    std::optional<std::string> goods_spec_name;  // "productSKUDescription"
    int64_t goods_score = 0;                     // "productScore", 1 to 5
    int64_t service_score = 0;                   // "serviceScore"
    int64_t delivery_score = 0;                  // "deliveryScore"
    std::optional<std::string> comment;          // "comment"
    // "commentPicArray": the picture dictionaries as the server sends them ("picSmallUrl", "image", "thumb").
    std::optional<fnd::Value> pics;
    bool is_anonymous = false;                                    // "is_anonymous"
    std::vector<std::shared_ptr<KXMallGoodCommentInfo>> replies;  // "commentReplayArray"
    std::optional<std::string> created;                           // "createdTime", as the server formats it

    // The plain mapping; nothing when the dictionary does not map.
    static std::shared_ptr<KXMallGoodCommentInfo> initWithDictionary(const fnd::Value& dict);
    // An order line's evaluation: the plain mapping, then the attribute line and "pictrueUrlList".
    static std::shared_ptr<KXMallGoodCommentInfo> initWithOrderInfo(const fnd::Value& dict);
};
