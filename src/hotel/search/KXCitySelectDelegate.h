#pragma once
#include <memory>

class KXHotelCityInfo;

// Receives the city the member picked on the hotel city picker.
class KXCitySelectDelegate {
public:
    virtual ~KXCitySelectDelegate() = default;
    virtual void didSelectCity(const std::shared_ptr<KXHotelCityInfo>& city) = 0;
};
