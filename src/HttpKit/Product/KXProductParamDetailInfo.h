#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "HttpKit/Product/KXProductParamBaseInfo.h"

// One option dimension of the older product detail with its values.
class KXProductParamDetailInfo : public KXProductParamBaseInfo {
    FND_CREATE(KXProductParamDetailInfo)
public:
    std::vector<std::shared_ptr<KXProductParamBaseInfo>> items;  // each with index = its position
    int64_t selectIndex = 0;
    void initWithDataInfo(const fnd::Value& info) override;
};
