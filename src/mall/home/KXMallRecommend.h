/*
 * Declares a reply model that parses itself from a generic value: a title that may be missing, and
 * entries in the reply's order.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseResponse.h"
#include "mall/home/KXMallHomeItemsInfo.h"
#include "platform/foundation/Object.h"

// A title with a list of older-style home entries.
class KXMallRecommend : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXMallRecommend)
public:
    std::optional<std::string> title;
    std::vector<std::shared_ptr<KXMallHomeItemsInfo>> products;
    void initWithDataInfo(const fnd::Value& info) override;
};
