#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXProductListSummary.h"
#include "core/RWBaseRequest.h"

// One page of an activity's products, in reply order; empty for any other reply shape.
class KXActivityGoodsResponse : public RWBaseResponse {
public:
    FND_CREATE(KXActivityGoodsResponse)
    std::vector<std::shared_ptr<KXProductListSummary>> goodsArray;  // "data"."pagePO"."items"
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The products of an activity, ten a page. The opener's parameter text (an item's url) adds its
// pairs as fields last, over the request's own, but never over a field of the signed envelope.
class KXActivityGoodsRequest : public RWBaseRequest {
public:
    FND_CREATE(KXActivityGoodsRequest)
    KXActivityGoodsRequest();
    std::optional<std::string> activityCode;
    int64_t pageNo = 1;
    int64_t pageSize = 10;
    std::optional<std::string> reqParam;

    static std::shared_ptr<KXActivityGoodsRequest> initReqWithParamStr(const std::optional<std::string>& params) {
        auto r = create();
        r->reqParam = params;
        return r;
    }
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
