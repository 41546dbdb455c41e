#pragma once
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"

// One movement of the member's points.
class KXPointLogInfo : public RWResponseResolve {
public:
    std::optional<std::string> created;  // seconds since 1970, decimal text
    std::optional<std::string> points, logs;
    void initWithDataInfo(const fnd::Value& info) override;
};
