#pragma once
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"

// One official notice: only its text and its issue time are read.
class KXMessageInfo : public RWResponseResolve {
public:
    std::optional<std::string> add_time, content, from_id, msg_id, Msgnew, parent_id, status, title, to_id, user_name;
    void initWithDataInfo(const fnd::Value& info) override;
};
