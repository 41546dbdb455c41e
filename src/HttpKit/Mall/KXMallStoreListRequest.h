#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "core/RWBaseRequest.h"

// One page of a board's programme items (the stores of board "04"); empty for any other shape.
class KXMallStoreListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallStoreListResponse)
    std::vector<std::shared_ptr<KXMallHomeItem>> storeList;  // "data"."programPOList"
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// A page of a board's items; without a board code it sends no page fields at all.
class KXMallStoreListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallStoreListRequest)
    KXMallStoreListRequest();
    std::optional<std::string> boardCode;
    int64_t pageNo = 0;
    int64_t pageSize = 10;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
