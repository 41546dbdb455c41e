#pragma once
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"

// An audit step of a price-guarantee claim in the older snake_case form.
class KXIndemnityProgress : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXIndemnityProgress)
public:
    std::optional<std::string> desc;  // "audit_desc"
    std::optional<std::string> time;  // "audit_time": seconds since 1970 as decimal text
    // The full date text of `time`, made on first read and kept.
    const std::optional<std::string>& timeDesc();

    void initWithDataInfo(const fnd::Value& info) override;

private:
    std::optional<std::string> timeDesc_;
};
