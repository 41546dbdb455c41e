#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One product of a flash-sale activity; prices stay the server's decimal texts (shown as they come).
class KXSeckillGoodsListModel : public fnd::Object {
    FND_CREATE(KXSeckillGoodsListModel)
public:
    std::optional<std::string> productCode, productName, marketPrice, seckillPrice, productPicUrl, totalRemindNum,
        isShowSeckillIcon;
    int64_t point = 0;
    int64_t totalStock = 0;
    int64_t stock = 0;
    int64_t isHaveReminded = 0;
    int64_t remindId = 0;

    // Nothing when the dictionary does not map.
    static std::shared_ptr<KXSeckillGoodsListModel> fromDictionary(const fnd::Value& dict);
};
