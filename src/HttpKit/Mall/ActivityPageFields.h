#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace httpkit {

// Where an activity's goods and its categories are asked alike.
inline constexpr const char* kActivityPagePath = "index/getActivityProductList.action";

// The fields of an activity's page; the parameter text's pairs come last, never over a field of
// the signed envelope.
void putActivityPageFields(fnd::Value& env, const std::optional<std::string>& activityCode, int64_t pageNo,
                           int64_t pageSize, const std::optional<std::string>& reqParam);

}  // namespace httpkit
