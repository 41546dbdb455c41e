#pragma once
#include <cstdint>

class KXHotelCondition;

// Told when the member chose an option on the condition screen (the type is the screen's mask).
class KXConditionSettingDelegate {
public:
    virtual ~KXConditionSettingDelegate() = default;
    virtual void didSelectCondition(KXHotelCondition& condition, int64_t type) {}
};
