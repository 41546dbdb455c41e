#pragma once

// The hotel city list.
class KXHotelCityInfo {
public:
    // Installs the bundled default city list once ("hotelCityVersion" absent).
    static void registerDefaultCitys();
};
