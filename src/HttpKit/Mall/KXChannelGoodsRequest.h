#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallChannelGoods.h"
#include "core/RWBaseRequest.h"

// One page of a channel category's goods; empty when the reply has no usable list.
class KXChannelGoodsResponse : public RWBaseResponse {
public:
    FND_CREATE(KXChannelGoodsResponse)
    std::vector<std::shared_ptr<KXMallChannelGoods>> goodsList;  // "data"."items"
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// One page of the goods of one channel category (the category's code travels as "channelCode").
class KXChannelGoodsRequest : public RWBaseRequest {
public:
    FND_CREATE(KXChannelGoodsRequest)
    KXChannelGoodsRequest();
    std::optional<std::string> cateCode;
    int64_t page = 1;
    int64_t pageSize = 20;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
