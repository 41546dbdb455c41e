#pragma once
#include "HttpKit/Product/KXProductListSummary.h"

// A hotel entry of a search reply. Stands in until the hotel search lands.
class KXHotelListSummary : public KXProductListSummary {
    FND_CREATE(KXHotelListSummary)
};
