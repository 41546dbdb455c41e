#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"
#include "mall/home/TypeInfo.h"
#include "platform/foundation/Object.h"

class KXMallStoreInfo;
class KXMallCategoryInfo;
class KXMallCategorySummary;

// An older-style home entry with a textual jump type ("search" 1 ... "show_hand" 15).
class KXMallHomeItemsInfo : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXMallHomeItemsInfo)
public:
    std::optional<std::string> title, desc, image;
    int32_t type = 0;
    std::shared_ptr<TypeInfo> itemInfo;

    void initWithDataInfo(const fnd::Value& info) override;
    void initWithStoreInfo(const KXMallStoreInfo& store);
    void initWithCategoryInfo(const KXMallCategoryInfo& category);
    void initWithCategorySummary(const KXMallCategorySummary& category);
    // The jump type of a "type" text, 0 for one outside the table.
    static int32_t typeOfText(const std::string& text);
};
