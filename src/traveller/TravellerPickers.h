#pragma once
#include <memory>

#include "HttpKit/Flight/KXFlightCity.h"
#include "HttpKit/Member/KXCardType.h"

// The traveller forms open the certificate-type list and the country list by name (their features
// sit above this one); the screen made under those names hands the choice to the listener the form
// sets after making it.
class KXTravellerPickListener {
public:
    virtual ~KXTravellerPickListener() = default;
    virtual void didSelectCardtype(const KXCardType&) {}
    virtual void didSelectCity(const std::shared_ptr<KXCountryInfo>&) {}
};

class KXTravellerPickScreen {
public:
    virtual ~KXTravellerPickScreen() = default;
    std::weak_ptr<KXTravellerPickListener> pickListener;
};
