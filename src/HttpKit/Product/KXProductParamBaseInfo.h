#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"
#include "platform/foundation/Object.h"

// One value of a option dimension of the older product detail.
class KXProductParamBaseInfo : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXProductParamBaseInfo)
public:
    int64_t index = 0;  // position in its owner's list, set by the owner
    std::optional<std::string> name, spec_id;
    void initWithDataInfo(const fnd::Value& info) override;
};
