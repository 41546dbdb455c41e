#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// One photo of a comment. Filled by name from a reply dictionary; numbers arrive as text.
struct CommentPhotoInfo {
    std::optional<std::string> ph_id;
    std::optional<std::string> Url;  // the full-size photo
    std::optional<std::string> com_id;

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<CommentPhotoInfo> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<CommentPhotoInfo>> listFrom(const fnd::Value* array);
};
