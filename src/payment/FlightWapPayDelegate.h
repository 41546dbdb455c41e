#pragma once
#include <memory>

// Told how the flight partner's web payment ended (after its result alert was closed).
class FlightWapPayDelegate {
public:
    virtual ~FlightWapPayDelegate() = default;
    virtual void didPaymentResult(bool success) = 0;
};

// The part of the flight partner's web payment screen the cashier sets after making it by name:
// who hears how the payment ended.
class FlightWapPayScreen {
public:
    virtual ~FlightWapPayScreen() = default;
    std::weak_ptr<FlightWapPayDelegate> delegate;
};
