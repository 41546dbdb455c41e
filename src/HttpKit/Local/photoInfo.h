#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// One picture of a merchant. Filled by name from a reply dictionary; numbers arrive as text.
struct photoInfo {
    std::optional<std::string> PhId;
    std::optional<std::string> Url;
    std::optional<std::string> Action;

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<photoInfo> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<photoInfo>> listFrom(const fnd::Value* array);
};
