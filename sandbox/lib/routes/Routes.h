#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sandbox/lib/Context.h"

namespace sandbox {

class Server;

// The portal's success reply around `data`.
inline nlohmann::ordered_json portalOk(nlohmann::ordered_json data) {
    return {{"status", 200}, {"code", 0}, {"msg", "成功"}, {"data", std::move(data)}};
}

// Each file under routes/ registers one area's routes; the Server's constructor calls them all.
void registerCoreRoutes(Server& server);          // health check, cart count
void registerPortalRoutes(Server& server);        // mall portal paths reached through the gateway proxy
void registerCollectorRoutes(Server& server);     // click-stream collector
void registerStoreRoutes(Server& server);         // app store lookup
void registerShellRoutes(Server& server);         // update info, review status, push channel, web links
void registerRegionRoutes(Server& server);        // provinces, cities and areas of the address picker
void registerMobileSiteRoutes(Server& server);    // pages of the club's mobile web site
void registerInsuranceRoutes(Server& server);     // gift-insurance types and their terms page
void registerCarInsuranceRoutes(Server& server);  // car insurance: regions, models, vehicle inputs, quotes
void registerMallRoutes(Server& server);          // catalogue pictures and clips, catalogue check
void registerCartRoutes(Server& server);          // the member's cart and promotion prices
void registerMallOrderRoutes(Server& server);     // mall order submission, orders and their actions
void registerMallHomeRoutes(Server& server);      // mall home boards, more goods, business types, hot keywords
void registerProductRoutes(Server& server);       // product detail, praise, favourite, comparison, promises
void registerSearchRoutes(Server& server);        // product search and suggestions
void registerSeckillRoutes(Server& server);       // flash-sale activities, their goods and reminders
void registerMemberCentreRoutes(Server& server);  // bills, favourites, notices, help of the member centre
void registerMallPageRoutes(Server& server);      // category tree, channel pages and goods, activity goods
void registerMallCommentRoutes(Server& server);   // comments, price-guarantee claims, uploaded pictures
void registerMineTabRoutes(Server& server);       // avatar upload and pictures, personal data, gift insurance
void registerAddressRoutes(Server& server);       // the members' delivery addresses
void registerTravellerRoutes(Server& server);     // the members' frequent travellers
void registerAfterSaleRoutes(Server& server);     // after-sale cases, return parcels, evidence pictures
void registerReturnsRoutes(Server& server);       // the portal's older returns and exchanges
// For the walks' member only: its cases of every kind and status, made the first time it asks.
void seedAfterSaleFixtures(Server& server, const std::string& memberId);
// How a mall after-sale case or older return that ends refunded gives back through the ledger.
struct CaseRefund;
std::function<std::optional<CaseRefund>(const std::string&, const std::string&, std::int64_t, std::int64_t)>
mallCaseRefunder(Server& server);
void registerDeliveryRoutes(Server& server);  // delivery options of a store, express companies, freight
// The local services' hosts: merchants and comments, the order centre, billiards halls, sights.
void registerLocalServicesRoutes(Server& server);
void registerHotelRoutes(Server& server);  // hotel city list, districts and areas, hotel pictures
// The hotel search, which shares the product search's path (business type "03").
Json answerHotelSearch(const Context& ctx);
// Hotel bookings: a rate's stock and guarantee, the invoice delivery methods, hotel orders.
void registerHotelBookingRoutes(Server& server);
// A hotel's reviews and score summary, page by page, through the gateway proxy.
void registerHotelReviewRoutes(Server& server);
// Hotel orders: the list (an enterprise account's with its employees'), detail, cancel and delete.
void registerHotelOrderRoutes(Server& server);
// A flight cabin's stock, the voucher's postage, ticket orders.
void registerFlightBookingRoutes(Server& server);
void registerFlightRoutes(Server& server);  // flight cities, the day's flights, a flight's cabins and fares
void registerTaxiRoutes(Server& server);    // the ride partner: rules, suggestions, fares, rides, taxi orders
void registerFlowerRoutes(Server& server);  // the flower shop: categories, flowers, delivery areas, flower orders
// Red packets: sending, receiving, records, details, the member check.
void registerRedpacketRoutes(Server& server);
// The lucky-draw host: lotteries, prizes, deals, hands.
void registerLuckyRoutes(Server& server);
// The wish pool: wishes with photos, list, detail, delete.
void registerWishRoutes(Server& server);
Json answerHotelDetail(const Context& ctx);  // product detail with business type "03"
// Partner shops, their categories, cities and descriptions, group-buy orders, merchant vouchers.
void registerShopsRoutes(Server& server);

}  // namespace sandbox
