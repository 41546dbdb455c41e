#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXProductListSummary.h"
#include "core/RWBaseRequest.h"

// The goods of one page of an activity. The least form the product list reads; replaced by the
// full reply when the activity list lands.
class KXActivityGoodsResponse : public RWBaseResponse {
public:
    FND_CREATE(KXActivityGoodsResponse)
    std::vector<std::shared_ptr<KXProductListSummary>> goodsArray;
};

// An activity's goods, asked with an item's parameter text. The least form the
// mall home and the product list need; replaced by the full request when the activity list lands.
class KXActivityGoodsRequest : public RWBaseRequest {
    FND_CREATE(KXActivityGoodsRequest)
public:
    std::optional<std::string> paramStr;
    int64_t pageNo = 1;
    static std::shared_ptr<KXActivityGoodsRequest> initReqWithParamStr(const std::optional<std::string>& params) {
        auto r = create();
        r->paramStr = params;
        return r;
    }
};
