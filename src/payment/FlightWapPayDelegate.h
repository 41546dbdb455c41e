#pragma once

// Told how the flight partner's web payment ended (after its result alert was closed).
class FlightWapPayDelegate {
public:
    virtual ~FlightWapPayDelegate() = default;
    virtual void didPaymentResult(bool success) = 0;
};
