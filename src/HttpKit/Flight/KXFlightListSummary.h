#pragma once
#include "HttpKit/Product/KXProductListSummary.h"

// A flight entry of a flight search reply. Stands in until the flight search lands.
class KXFlightListSummary : public KXProductListSummary {
    FND_CREATE(KXFlightListSummary)
};
