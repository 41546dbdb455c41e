#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "sandbox/lib/Context.h"

namespace sandbox {

class Server;
class TravelOrderBook;

// The flight orders of the gateway ("02"): list (an enterprise account's with its employees'),
// detail, cancel, delete, the card payment of a placed order, and the partner's payment pages
// on the flight service base.
void registerFlightOrderRoutes(Server& server);

// Why the card fields of a request cannot pay (the card processor's answer), or nothing when
// the card is good. The fields are DES-encrypted with the card key; the issuer code is plain.
std::optional<std::string> flightCardRefusal(const Context& ctx);

// The seats of a cabin SKU held by its orders: every order but a cancelled, refunded or failed
// one holds the seats it booked.
int flightSeatsTaken(Server& server, TravelOrderBook& book, const std::string& sku);
// The same of every cabin SKU whose id begins with `prefix`, by SKU (one none holds is left out).
std::map<std::string, int> flightSeatsTakenUnder(Server& server, TravelOrderBook& book, const std::string& prefix);

// The seats of a cabin still for sale: its stock less those taken (never below 0).
int flightSeatsLeft(Server& server, TravelOrderBook& book, const std::string& sku, int stock);
// A traveller's document as bookings compare travellers: its type code and its number, blanks
// and letter case aside. Read from a traveller entry or an order's guest alike.
using TravellerDocument = std::pair<std::string, std::string>;
TravellerDocument travellerDocument(const Json& person);

// Why the member may not book the flight (its number and departure) for travellers holding
// `documents`: one of the member's orders of that flight, neither cancelled nor refunded, already
// holds one of them. Nothing when none does.
std::optional<std::string> flightBookedFor(Server& server, TravelOrderBook& book, const std::string& memberId,
                                           const std::string& flightNo, const std::string& flightDate,
                                           const std::set<TravellerDocument>& documents);

}  // namespace sandbox
