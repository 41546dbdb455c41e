#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Mall/KXMallHomeBoard.h"
#include "core/RWBaseRequest.h"

// A new batch of the recommendation board: the board in "data".
class KXMallRecommendResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallRecommendResponse)
    std::shared_ptr<KXMallHomeBoard> boradInfo;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Change-a-batch of a board: page and size as decimal texts, the board code when set.
class KXMallRecommendRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallRecommendRequest)
    KXMallRecommendRequest();
    std::optional<std::string> boardCode;
    int64_t pageNo = 0;
    int64_t pageSize = 0;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
