#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/User/KXPointLogInfo.h"
#include "core/RWBaseResponse.h"

// A page of the points log with the member's points.
class KXGetUserPointResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetUserPointResponse)
    std::optional<std::vector<KXPointLogInfo>> PointArray;  // nothing when the page holds none
    int64_t totalItems = 0;
    std::optional<std::string> points;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};
