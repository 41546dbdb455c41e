#pragma once
#include <memory>
#include <string>

#include "kit/PlaceholderScreen.h"
#include "payment/FlightWapPayDelegate.h"

// The flight partner's web payment for one order. Stands in until the flight screens land:
// it keeps what the opener handed over (order number, delegate, bar theme).
class KXFlightWapPayViewController : public PlaceholderScreen, public FlightWapPayScreen {
    FND_CREATE(KXFlightWapPayViewController)
public:
    KXFlightWapPayViewController() : PlaceholderScreen("携程支付") {}
    std::string orderNO;
};
