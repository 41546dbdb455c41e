#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Mall/KXSeckillActivityModel.h"
#include "core/RWBaseRequest.h"

// The current flash-sale activities: the list when "data" is a non-empty array, else nothing.
class KXSeckillActivityListResp : public RWBaseResponse {
public:
    FND_CREATE(KXSeckillActivityListResp)
    std::optional<std::vector<std::shared_ptr<KXSeckillActivityModel>>> activityList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Up to `limit` activities of page `page`.
class KXSeckillActivityListReq : public RWBaseRequest {
public:
    FND_CREATE(KXSeckillActivityListReq)
    KXSeckillActivityListReq();
    int64_t limit = 3;
    int64_t page = 1;
    int64_t pageSize = 20;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
