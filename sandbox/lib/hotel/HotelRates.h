#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace sandbox {

class Server;
struct HotelRecord;

// One rate plan of one room type for one stay, as the hotel detail sold it. A rate's SKU id names
// the plan and the stay ("<hotel><room><plan>-<yyyymmdd>-<nights>"), so the stock check and the
// order price the stay without trusting anything else the app sends.
struct HotelRateQuote {
    const HotelRecord* hotel = nullptr;
    std::string skuId, roomName, planName, supplier;
    bool prepaid = false;                        // product type "3"
    bool cardGuarantee = false;                  // the plan is held by a card guarantee
    bool open = false;                           // bookable now
    std::int64_t nightCents = 0, stayCents = 0;  // one room
    std::int64_t stayPoints = 0;                 // cash coupons of one room for the stay
    std::string startDate, endDate;              // "yyyy-MM-dd"
    long nights = 0;
    int stock = 0;  // rooms left
};

std::optional<HotelRateQuote> hotelRateQuote(const Server& server, const std::string& skuId);

}  // namespace sandbox
