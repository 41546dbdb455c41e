#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Order/KXMallGoodsInfo.h"
#include "HttpKit/Product/KXMallGoodCommentInfo.h"

// The older order line that the older return form holds.
class KXMallOrderGoodsInfo : public KXMallGoodsInfo {
public:
    FND_CREATE(KXMallOrderGoodsInfo)
    std::optional<std::string> order_id, cost_price, marketing_price, credit_value;
    int64_t serviceStatus = 0;  // never read from the reply
    int32_t evaluable = 0;
    std::optional<std::string> indemnityId;  // "guijiupei_id"
    int32_t indemnityStatus = 0;             // 2 whenever a claim id exists, else "guijiupei_status"
    std::shared_ptr<KXMallGoodCommentInfo> commentInfo;
    bool is_valid = false;

    void initWithDataInfo(const fnd::Value& info) override;
};
