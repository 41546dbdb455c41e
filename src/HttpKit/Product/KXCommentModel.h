#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Order/KXMallOrderItem.h"
#include "platform/foundation/Object.h"

class KXMallOrderSummary;

// The comment being written for one order line on the single-screen comment form.
class KXCommentModel : public fnd::Object {
public:
    FND_CREATE(KXCommentModel)
    int64_t desctiptionLevel = 5;  // "描述相符"
    int64_t serviceLevel = 5;      // "服务态度"
    int64_t deliverLevel = 5;      // "发货速度"
    std::optional<std::string> comment;
    // A first comment's picked pictures (gfx::Image); a follow-up's earlier picture dictionaries (fnd::Value).
    std::vector<std::any> photos;
    std::shared_ptr<KXMallOrderItem> goods;
    int64_t evaluable = 0;  // 1 first comment, 2 follow-up
    std::optional<std::string> creatTime;
    std::optional<std::string> preComment;

    // One model per commentable line of every store group, in line order.
    static std::vector<std::shared_ptr<KXCommentModel>> modelsWithOrderInfo(const KXMallOrderSummary& order);
    // Whether the model holds enough to be sent.
    bool canApply() const;
};
