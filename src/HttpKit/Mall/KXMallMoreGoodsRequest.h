#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "core/RWBaseRequest.h"

// One page of a board's items; empty when the reply brings none.
class KXMallMoreGoodsResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallMoreGoodsResponse)
    std::vector<std::shared_ptr<KXMallHomeItem>> products;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// One page of a board's goods: board "08" and six a page unless told otherwise.
class KXMallMoreGoodsRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallMoreGoodsRequest)
    KXMallMoreGoodsRequest();
    std::optional<std::string> boardCode = std::string("08");
    int64_t pageNo = 0;
    int64_t pageSize = 6;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
