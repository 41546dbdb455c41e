#pragma once

class KXHotelCondition;

// Told when the price and star sheet wrote the member's choice into the condition.
class KXHotelConditionChangeDelegate {
public:
    virtual ~KXHotelConditionChangeDelegate() = default;
    virtual void hotelConditionChanged(KXHotelCondition& condition) = 0;
};
