#pragma once
#include "sandbox/lib/RecordedRequest.h"

#include <string>
#include <utility>
#include <vector>

#include "sandbox/lib/hotel/HotelData.h"

namespace sandbox {

class Server;
class TravelOrderBook;
struct HotelRateQuote;
struct Context;

// The hotel of an order as the order records carry it: name, city, address, telephone,
// coordinates and picture.
Json hotelOrderItem(const Server& server, const HotelRecord& hotel);

// An order's status as it stands now: an order awaiting payment (32) is paid (64) or closed (8)
// once the payment server says so.
int hotelOrderStatus(Server& server, const Json& order);

// The rooms of the rate still free on every night of its stay: what the hotel sells (5 a rate and
// night) less the rooms of the kept orders of every member for those nights, but for orders that
// were cancelled, failed or closed unpaid.
int hotelRoomsLeft(Server& server, TravelOrderBook& book, const HotelRateQuote& quote);

// The kept order a payment of a prepaid booking (also one settled after a restart) moves on to paid;
// false when the member keeps no such order.
bool moveHotelOrderOn(Server& server, const std::string& memberId, const std::string& orderId);
// Credits the coupons a paid prepaid order gives, once per order.
void creditHotelGift(Server& server, const std::string& memberId, const std::string& orderId);

// The employees (id, name) of the signed-in enterprise account; nothing for another member.
std::vector<std::pair<std::string, std::string>> hotelEmployeesOf(const Context& ctx);

// Fills a member's hotel order history once: orders of the past months in every status.
void seedHotelOrders(Server& server, TravelOrderBook& book, const std::string& memberId, const std::string& nick,
                     int count);

}  // namespace sandbox
