/*
 * Serves the sandbox's hotel data: search, detail with priced rates, city and area lists, a place
 * search and pictures drawn on request. Hotels come from HotelData. Room types and rate plans come
 * from two constant tables that hotelRatePlans and hotelRateQuote both walk. A rate's SKU id
 * carries hotel, room, plan, start day and nights, so hotelRateQuote can work the whole price out
 * again from the id alone, and the two must stay in step. Picture addresses built here are taken
 * apart again by the picture route in registerHotelRoutes, so numbers and name format must match
 * as well.
 */
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <vector>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/hotel/HotelData.h"
#include "sandbox/lib/hotel/HotelOrderRecords.h"
#include "sandbox/lib/hotel/HotelRates.h"
#include "sandbox/lib/mall/PictureDrawing.h"
#include "sandbox/lib/payment/TravelOrderStore.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

// "yyyy-MM-dd" as a day number (days since 1970-01-01), or nothing.
std::optional<long> hotelDayOf(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The length alone would let "2026-1-5ab" through. The trailing %c catches it, because a
    // fourth conversion makes the count differ from 3.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    // Days from civil (proleptic Gregorian).
    y -= m <= 2;
    // The year is counted from March, so a leap day falls at its end and January and February
    // belong to the year before. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe
    // 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Today in China (the club's servers keep Beijing time) on the sandbox's clock.
long hotelToday(const Server& server) { return static_cast<long>((server.now() + 8 * 3600) / 86400); }

// Reads an unsigned decimal of at most six digits; anything else, a sign included, gives the
// fallback. The length limit keeps std::stol from overflowing. Callers choose a fallback that is
// either a usable default or a value their next check rejects.
long hotelNumber(const std::string& text, long fallback) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
    return std::stol(text);
}

std::optional<std::int64_t> hotelCents(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || v < 0 || v > 1e9) return std::nullopt;
    return static_cast<std::int64_t>(v * 100 + 0.5);
}

// Pads the cents to two digits, so 12805 becomes "128.05" and not "128.5".
std::string hotelPrice(std::int64_t cents) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%02lld", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
    return buf;
}

// Builds one row of the search result. Coordinates and the wifi and park values go out as strings.
// The size in each picture name is what the picture route reads back to decide how large to draw.
Json hotelItem(const HotelRecord& h, const std::string& base) {
    std::string pic = base + "/hotel/img/" + h.id;
    return Json{{"productId", h.id},
                {"productName", h.name},
                {"price", hotelPrice(h.priceCents)},
                {"hotelType", h.hotelType},
                {"expandedResponse",
                 {{"cityId", h.cityId},
                  {"address", h.address},
                  {"hotelStar", h.hotelStar},
                  {"districtName", h.districtName},
                  {"commercialName", h.commercialName},
                  {"wifi", std::to_string(h.wifi)},
                  {"park", std::to_string(h.park)},
                  {"score", h.score},
                  {"bigLogoUrl", pic + "_640X400.jpg"},
                  {"midLogoUrl", pic + "_240X240.jpg"},
                  {"smallLogoUrl", pic + "_120X120.png"},
                  {"latitude", std::to_string(h.latitude)},
                  {"longitude", std::to_string(h.longitude)},
                  {"positionTypeCode", h.positionTypeCode}}}};
}

// One room type of a hotel: what every one of its rate plans repeats.
struct HotelRoomKind {
    // Two characters, joined to the hotel id in commonRoomTypeId and in the SKU id, where
    // hotelRateQuote looks for it.
    const char* id;
    const char* name;
    const char* area;
    const char* bed;
    const char* floor;
    // Sent to the client as standardOccupancy.
    int occupancy;
    int percent;  // of the hotel's lowest price
    int minStar;  // offered from this star up
};

// Order matters: a room's picture number is 10 plus its place in this table, and the picture route
// maps 11 to 13 back to these entries. The row with minStar 4 is also how the code recognises the
// suite whose prepaid plan is closed, so another row with 4 would be closed for that plan too.
constexpr HotelRoomKind kHotelRooms[] = {
    {"01", "高级大床房", "32", "大床1.8米", "5-12", 2, 100, 2},
    {"02", "豪华双床房", "38", "双床1.2米", "8-15", 2, 115, 2},
    {"03", "行政套房", "65", "特大床2米", "20-25", 3, 180, 4},
};

// One rate plan kind: pay at the hotel, prepaid, or held by a card guarantee.
struct HotelPlanKind {
    // Ends the part of the SKU id before the first dash. Room id and code together must be unique,
    // since hotelRateQuote takes the first pair that matches.
    const char* code;
    const char* name;
    const char* supplier;
    const char* productType;  // "3" prepaid
    const char* guarantee;    // "" none, "1" card guarantee
    // Number of breakfasts, sent as numberOfBreakfast.
    int breakfast;
    // Added to each night's price after the room's percentage is applied.
    int extraYuan;
};

// Each plan is offered for every room type the hotel's star allows, so a hotel of four stars or
// more lists nine rates and one of two or three stars lists six.
constexpr HotelPlanKind kHotelPlans[] = {
    {"A", "标准价（不含早）", "00001", "1", "", 0, 0},
    {"B", "提前预付（含双早）", "00001", "3", "", 2, 60},
    {"C", "会员价（含单早，需担保）", "00002", "1", "1", 1, 30},
};

// Entry n - 1 is the title of picture n. The picture route accepts 1 to 6 for these, so a longer
// list needs that range widened.
const char* const kHotelPictureCaptions[] = {"酒店外观", "大堂", "客房", "餐厅", "游泳池", "会议室"};

// Address of one numbered picture without its size and extension, which the caller appends.
// Numbers 1 to 6 are the hotel's views and 11 to 13 its room types.
std::string hotelPictureBase(const std::string& base, const HotelRecord& h, int n) {
    return base + "/hotel/img/" + h.id + "-" + std::to_string(n);
}

// "2026-01-05" as "20260105".
std::string hotelCompactDay(const std::string& day) {
    std::string out;
    for (char c : day)
        if (c != '-') out += c;
    return out;
}

// For hotel 1001, room 02, plan B, three nights from 2026-01-05, this gives "100102B-20260105-3".
// The dashes are taken out of the date because hotelRateQuote splits the id at its first two
// dashes; a hotel id must not contain one either.
std::string hotelSkuId(const HotelRecord& h, const HotelRoomKind& room, const HotelPlanKind& plan,
                       const std::string& start, long nights) {
    return h.id + room.id + plan.code + "-" + hotelCompactDay(start) + "-" + std::to_string(nights);
}

// Lists every room type and plan the hotel's star allows, priced for the stay. Closed rates are
// listed as well, with status and stock "0". Any change to price, star or closing rules here has
// to be made in hotelRateQuote too, or the quote will differ from what the detail showed.
Json hotelRatePlans(const HotelRecord& h, long nights, const std::string& base, const std::string& start,
                    const std::string& end) {
    Json plans = Json::array();
    int r = 0;
    for (const HotelRoomKind& room : kHotelRooms) {
        // Counted before the star check, so a room's picture number depends on its place in the
        // table and not on which rooms this hotel offers.
        ++r;
        if (h.star < room.minStar) continue;
        int p = 0;
        for (const HotelPlanKind& plan : kHotelPlans) {
            ++p;
            // Whole yuan per night keeps the nightly and the stay's prices exact.
            std::int64_t nightCents = (h.priceCents * room.percent / 100 / 100 + plan.extraYuan) * 100;
            // With a lowest price of 39900 cents, room 02 (115 percent) and plan B (60 yuan
            // extra), a night is 458 + 60 = 518 yuan, or 51800 cents. Three nights make 155400
            // cents.
            std::int64_t stayCents = nightCents * nights;
            // The suite's prepaid plan is sold out, so a row shows its disabled button.
            bool open = !(room.minStar == 4 && std::string(plan.code) == "B");
            // Starting at 11 keeps room pictures apart from the hotel's own views.
            std::string pic = hotelPictureBase(base, h, 10 + r);
            // The fees in here are per night, while the row's price below covers the stay. The old
            // fee is always 40 yuan above the current one. The guarantee fee is one night in whole
            // yuan, which loses nothing because nightCents is a multiple of 100.
            Json ex = {{"commonRoomTypeId", h.id + room.id},
                       {"roomTypeName", room.name},
                       {"roomRatePlanName", plan.name},
                       {"averageFee", hotelPrice(nightCents)},
                       {"averageOldFee", hotelPrice(nightCents + 4000)},
                       {"productTypeCode", plan.productType},
                       {"status", open ? "1" : "0"},
                       {"midLogoUrl", pic + "_240X240.jpg"},
                       {"bigLogoUrl", pic + "_640X400.jpg"},
                       {"smallLogoUrl", pic + "_120X120.png"},
                       {"areaSize", room.area},
                       {"bedType", room.bed},
                       {"floor", room.floor},
                       {"standardOccupancy", std::to_string(room.occupancy)},
                       {"wifi", h.wifi ? "1" : "0"},
                       {"broadBand", h.star >= 4 ? "1" : "2"},
                       {"numberOfBreakfast", std::to_string(plan.breakfast)},
                       {"paymentTypeCode", std::string(plan.productType) == "3" ? "2" : "1"},
                       {"guaranteeTypeCode", plan.guarantee},
                       {"guaranteeFee", *plan.guarantee ? std::to_string(nightCents / 100) : "0"},
                       {"isGuaranteeFeeCancel", *plan.guarantee ? "1" : "0"},
                       {"isSupportInvoice", std::string(plan.productType) == "3" ? "1" : "0"},
                       {"startDate", start},
                       {"endDate", end},
                       {"minAmount", "1"},
                       {"minDays", "1"},
                       {"maxDays", "20"}};
            // One point for each full 20 yuan of the stay: 1554 yuan give 77. The stock set here
            // is a starting value that answerHotelDetail replaces with the rooms left for every
            // rate it can quote.
            plans.push_back({{"productSKUId", hotelSkuId(h, room, plan, start, nights)},
                             {"attributeValue1", plan.supplier},
                             {"attributeValue2", room.name},
                             {"currencyCode", "RMB"},
                             {"price", hotelPrice(stayCents)},
                             {"points", std::to_string(stayCents / 100 / 20)},
                             {"stock", open ? "5" : "0"},
                             {"expandedResponse", ex}});
        }
    }
    return plans;
}

Json hotelDetailJson(const HotelRecord& h, long nights, const std::string& base, const std::string& start,
                     const std::string& end) {
    std::string pic = base + "/hotel/img/" + h.id;
    // The id has to start with a number, otherwise std::stol throws. The remainder by 3 picks one
    // of three date forms for establishmentTime, so clients meet a bare year, a date with time and
    // a plain date; hotel 1002 gets "2005".
    const long seed = std::stol(h.id);
    Json ex = {
        {"productName", h.name},
        {"establishmentTime", seed % 3 == 0 ? "2005" : (seed % 3 == 1 ? "2008-06-18 00:00:00" : "2012-09-01")},
        {"renovationTime", "2016-03-01"},
        {"generalAmenities", "免费停车场、24小时前台、行李寄存、叫醒服务、洗衣服务、外币兑换"},
        {"roomAmenities", "免费无线网络、空调、液晶电视、迷你吧、电热水壶、吹风机、24小时热水"},
        {"traffic",
         "距" + h.commercialName + "约0.5公里，步行约8分钟。\n距机场约32公里，打车约45分钟。\n距火车站约12公里。"},
        {"surroundings", h.commercialName + "周边购物、餐饮便利"},
        {"hotelDescription", h.name + "位于" + h.districtName + h.commercialName + "，交通便利。\n酒店设有各类客房，" +
                                 "配备齐全的商务及休闲设施，是商务出行和旅游度假的理想选择。"}};
    // Below four stars these two keys are absent, not empty.
    if (h.star >= 4) {
        ex["recreationAmenities"] = "室内游泳池、健身房、桑拿、棋牌室";
        ex["otherAmenities"] = "商务中心、会议室、接机服务";
    }
    return Json{{"businessType", "03"},
                {"productId", h.id},
                {"productCode", "H" + h.id},
                {"cityId", h.cityId},
                {"address", h.address},
                {"hotelStar", h.hotelStar},
                {"hotelType", h.hotelType},
                {"score", h.score},
                {"bigLogoUrl", pic + "_640X400.jpg"},
                {"midLogoUrl", pic + "_240X240.jpg"},
                {"smallLogoUrl", pic + "_120X120.png"},
                {"latitude", std::to_string(h.latitude)},
                {"longitude", std::to_string(h.longitude)},
                {"districtName", h.districtName},
                {"commercialName", h.commercialName},
                {"currencyCode", "RMB"},
                {"positionTypeCode", h.positionTypeCode},
                {"wifi", std::to_string(h.wifi)},
                {"park", std::to_string(h.park)},
                {"productSKUArray", hotelRatePlans(h, nights, base, start, end)},
                {"expandedResponse", ex}};
}

}  // namespace

// Checks the hotel first, then the stay, and only then builds the detail. The dates are validated
// before any price is worked out, so hotelRatePlans gets between 1 and 20 nights.
Json answerHotelDetail(const Context& ctx) {
    const HotelRecord* h = HotelData::of(ctx.server.dataDir()).hotel(ctx.field("productId"));
    if (!h) return Context::fail("500", "酒店不存在或已下线");
    // With exceptions turned off, unreadable JSON comes back as a discarded value, which is not an
    // object and so fails the next check.
    Json stay = Json::parse(ctx.field("expandedRequest"), nullptr, false);
    if (!stay.is_object()) return Context::fail("300", "入住日期不正确");
    std::string start = stay.value("startDate", std::string()), end = stay.value("endDate", std::string());
    auto first = hotelDayOf(start), last = hotelDayOf(end);
    // The end date is the day of leaving, so it must be at least one day after the start.
    if (!first || !last || *last <= *first) return Context::fail("300", "入住日期不正确");
    if (*first < hotelToday(ctx.server)) return Context::fail("300", "入住日期不能早于今天");
    if (*last - *first > 20) return Context::fail("300", "入住时间不能超过20天");
    Json detail = hotelDetailJson(*h, *last - *first, ctx.server.baseUrl(), start, end);
    // Each rate shows the rooms still free for the stay.
    ctx.server.travelOrders().change([&](TravelOrderBook& book) {
        // The stock depends on the orders in the book, so it is filled in while the store's
        // callback holds it. Each SKU id just built is parsed back into a quote; a row without a
        // quote would keep its starting stock.
        for (auto& sku : detail["productSKUArray"])
            if (auto q = hotelRateQuote(ctx.server, sku.value("productSKUId", std::string())))
                sku["stock"] = std::to_string(hotelRoomsLeft(ctx.server, book, *q));
    });
    return Context::ok(detail);
}

namespace {}  // namespace

// Turns the request into a HotelQuery, lets HotelData do the matching and cuts one page from the
// result. City and dates are required, the other filters optional. The dates are only checked and
// do not become part of the query.
Json answerHotelSearch(const Context& ctx) {
    const HotelData& data = HotelData::of(ctx.server.dataDir());
    Json expanded = Json::parse(ctx.field("expandedRequest"), nullptr, false);
    if (!expanded.is_object()) return Context::fail("300", "请选择入住城市");
    // Clients may send a value as a string or a number: 5 and "5" both read as "5". A missing key
    // or any other type reads as empty, which the code below treats as not given.
    auto text = [&](const char* key) -> std::string {
        auto it = expanded.find(key);
        if (it == expanded.end()) return "";
        if (it->is_string()) return it->get<std::string>();
        if (it->is_number()) return it->dump();
        return "";
    };
    HotelQuery q;
    q.cityId = text("cityId");
    if (q.cityId.empty() || !data.knowsCity(q.cityId)) return Context::fail("300", "请选择入住城市");
    auto start = hotelDayOf(text("startDate"));
    auto end = hotelDayOf(text("endDate"));
    if (!start || !end || *end <= *start) return Context::fail("300", "入住日期不正确");
    if (*start < hotelToday(ctx.server)) return Context::fail("300", "入住日期不能早于今天");
    // As the detail does: a stay longer than it sells finds no hotel to open.
    if (*end - *start > 20) return Context::fail("300", "入住时间不能超过20天");
    q.keyword = ctx.field("keyword");
    q.districtId = text("districtId");
    q.commercialId = text("commercialId");
    // An empty bound stays unset, while one that is not a valid price fails the whole search.
    for (const char* bound : {"lowPrice", "highPrice"}) {
        std::string value = ctx.field(bound);
        if (value.empty()) continue;
        auto cents = hotelCents(value);
        if (!cents) return Context::fail("300", "价格区间格式不正确");
        (std::string(bound) == "lowPrice" ? q.lowCents : q.highCents) = cents;
    }
    if (auto it = expanded.find("hotelType"); it != expanded.end() && it->is_array())
        for (const auto& code : *it)
            if (code.is_string()) q.hotelTypes.push_back(code.get<std::string>());
    if (auto it = expanded.find("hotelStar"); it != expanded.end() && it->is_array())
        for (const auto& s : *it)
            if (s.is_number_integer()) q.stars.push_back(s.get<int>());
    // The radius filter applies only when a distance is sent, and then both coordinates are
    // required.
    if (std::string km = text("distance"); !km.empty()) {
        std::string lat = text("latitude"), lon = text("longitude");
        char* e1 = nullptr;
        char* e2 = nullptr;
        char* e3 = nullptr;
        double d = std::strtod(km.c_str(), &e1), la = std::strtod(lat.c_str(), &e2), lo = std::strtod(lon.c_str(), &e3);
        // On an empty string strtod stops at once on the terminator, which looks like a complete
        // read, so empty coordinates need their own test.
        if (*e1 || *e2 || *e3 || lat.empty() || lon.empty() || d <= 0) return Context::fail("300", "位置信息不正确");
        q.distanceKm = d;
        q.latitude = la;
        q.longitude = lo;
    }
    q.order = ctx.field("order");
    q.orderBy = ctx.field("orderBy");
    long pageNo = hotelNumber(ctx.field("pageNo"), 1);
    // Unreadable paging values fall back to page 1 and 20 rows, and more than 50 rows is cut to
    // 50. A readable 0 passes through and is refused by the next check.
    long pageSize = std::min(hotelNumber(ctx.field("pageSize"), 20), 50L);
    if (pageNo < 1 || pageSize < 1) return Context::fail("300", "分页参数不正确");

    auto found = data.search(q);
    Json items = Json::array();
    const std::string base = ctx.server.baseUrl();
    // Page 2 with 20 rows starts at index 20. A page past the end gives an empty list, with
    // totalCount still counting every match.
    for (size_t i = static_cast<size_t>((pageNo - 1) * pageSize);
         i < found.size() && items.size() < static_cast<size_t>(pageSize); ++i)
        items.push_back(hotelItem(*found[i], base));
    return Context::ok({{"pagePO", {{"totalCount", std::to_string(found.size())}, {"items", items}}}});
}

// Rebuilds a rate from its SKU id, the reverse of hotelSkuId, and returns nothing if a part does
// not fit. The start day is not compared with today here; search and detail do that themselves.
std::optional<HotelRateQuote> hotelRateQuote(const Server& server, const std::string& skuId) {
    auto d1 = skuId.find('-');
    auto d2 = d1 == std::string::npos ? std::string::npos : skuId.find('-', d1 + 1);
    // The part before the first dash needs at least four characters: two for the room, one for the
    // plan and one or more for the hotel id.
    if (d2 == std::string::npos || d1 < 4) return std::nullopt;
    std::string head = skuId.substr(0, d1), day = skuId.substr(d1 + 1, d2 - d1 - 1);
    // The fallback 0 makes an unreadable count fail the range check that follows.
    long nights = hotelNumber(skuId.substr(d2 + 1), 0);
    if (day.size() != 8 || nights < 1 || nights > 20) return std::nullopt;
    std::string start = day.substr(0, 4) + "-" + day.substr(4, 2) + "-" + day.substr(6, 2);
    auto first = hotelDayOf(start);
    if (!first) return std::nullopt;
    const HotelData& data = HotelData::of(server.dataDir());
    for (const HotelRoomKind& room : kHotelRooms)
        for (const HotelPlanKind& plan : kHotelPlans) {
            // The hotel id has no fixed length, so the head is matched from its end. For "100102B"
            // the suffix "02B" matches and leaves hotel "1001".
            std::string suffix = std::string(room.id) + plan.code;
            if (head.size() <= suffix.size() || head.compare(head.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const HotelRecord* h = data.hotel(head.substr(0, head.size() - suffix.size()));
            // Suffixes are unique, so no later pair could match and the search can stop here. A
            // room above the hotel's star is refused because the detail does not list it either.
            if (!h || h->star < room.minStar) return std::nullopt;
            HotelRateQuote q;
            q.hotel = h;
            q.skuId = skuId;
            q.roomName = room.name;
            q.planName = plan.name;
            q.supplier = plan.supplier;
            q.prepaid = std::string(plan.productType) == "3";
            q.cardGuarantee = *plan.guarantee != 0;
            // The same rule that closes the suite's prepaid plan in hotelRatePlans.
            q.open = !(room.minStar == 4 && std::string(plan.code) == "B");
            // As the detail prices it: whole yuan a night.
            q.nightCents = (h->priceCents * room.percent / 100 / 100 + plan.extraYuan) * 100;
            q.stayCents = q.nightCents * nights;
            q.stayPoints = q.stayCents / 100 / 20;
            q.nights = nights;
            q.startDate = start;
            // The day after the last night, from the day number back to civil.
            long z = *first + nights + 719468;
            // Reverses the arithmetic of hotelDayOf. Months count from March as 0, so mp 10 and 11
            // are January and February and move the year on by one. Day number 0 gives z 719468,
            // doe 135080, yoe 369, doy 306 and mp 10, which is 1970-01-01. Three nights from
            // 2026-01-30 end on 2026-02-02.
            long era = (z >= 0 ? z : z - 146096) / 146097;
            long doe = z - era * 146097;
            long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
            long y = yoe + era * 400, doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
            long mp = (5 * doy + 2) / 153, dd = doy - (153 * mp + 2) / 5 + 1, mm = mp < 10 ? mp + 3 : mp - 9;
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld", y + (mm <= 2), mm, dd);
            q.endDate = buf;
            q.stock = q.open ? 5 : 0;
            return q;
        }
    return std::nullopt;
}

// Adds the routes for lists, pictures and the place search to the server. The handlers keep no
// state of their own and look HotelData up again on each request.
void registerHotelRoutes(Server& server) {
    // The hotel service's city list, by data version: an older client gets the whole newer list,
    // a current one an empty list. The envelope's "version" is the client's data version.
    server.route("POST", "/hotel/v2/api/hotels/hotel_geo_data_get", [](const Context& ctx) {
        const HotelData& data = HotelData::of(ctx.server.dataDir());
        std::string sent = ctx.field("version");
        if (sent.empty() || sent.find_first_not_of("-0123456789") != std::string::npos || sent.size() > 12)
            return Context::fail("300", "数据版本不正确");
        Json list = std::stoll(sent) < data.cityVersion() ? data.cityList()["provinceList"] : Json::array();
        return Context::ok({{"version", data.cityList().value("version", "")}, {"provinceList", list}});
    });
    // This reply and the next put the list under "result" in an envelope written by hand, unlike
    // the city list, which goes through Context::ok.
    server.route("POST", "/hotel/v2/json/zones/get_list/", [](const Context& ctx) {
        return Json{{"status", "200"}, {"result", HotelData::of(ctx.server.dataDir()).commercialAreas()}};
    });
    server.route("POST", "/hotel/v2/json/locations/get_list/", [](const Context& ctx) {
        return Json{{"status", "200"}, {"result", HotelData::of(ctx.server.dataDir()).districts()}};
    });

    // A hotel's pictures: six views, each in two sizes.
    server.route("POST", "/hotel/v2/api/hotels/hotel_image_list", [](const Context& ctx) {
        const HotelRecord* h = HotelData::of(ctx.server.dataDir()).hotel(ctx.field("hotelId"));
        if (!h) return Context::fail("300", "酒店不存在");
        Json list = Json::array();
        int n = 0;
        for (const char* caption : kHotelPictureCaptions) {
            // Numbering starts at 1, as the picture route expects; there 0 stands for the hotel's
            // logo.
            ++n;
            std::string pic = hotelPictureBase(ctx.server.baseUrl(), *h, n);
            list.push_back({{"hotelImageId", h->id + "0" + std::to_string(n)},
                            {"imageType", std::to_string(n)},
                            {"description", caption},
                            {"bigUrl", pic + "_640X400.jpg"},
                            {"midUrl", pic + "_240X240.jpg"},
                            {"extenedInfo", ""},
                            {"address", h->address}});
        }
        return Json{{"status", "200"}, {"data", list}};
    });

    // The map service's place search around a point ("lat,lng" in its own coordinates): a few
    // places of the asked kind within the radius, nearest first. The map service is not the club's:
    // it knows none of the club's signatures or sessions.
    server.route(
        "POST", "/map/v2/place/search",
        [](const Context& ctx) {
            // Static, so the table is built on the first request and then shared read-only by
            // later ones.
            static const std::map<std::string, std::vector<std::pair<const char*, const char*>>> kPlaces = {
                {"美食",
                 {{"粤香茶餐厅", "餐饮"},
                  {"老北京涮肉馆", "餐饮"},
                  {"川味小馆", "餐饮"},
                  {"潮汕牛肉火锅", "餐饮"},
                  {"港式甜品屋", "餐饮"}}},
                {"娱乐", {{"星光KTV", "娱乐"}, {"大地影院", "娱乐"}, {"城市桌游吧", "娱乐"}, {"动感电玩城", "娱乐"}}},
                {"景点", {{"中心公园", "景点"}, {"城市博物馆", "景点"}, {"滨海栈道", "景点"}}},
                {"购物",
                 {{"万象购物中心", "购物"},
                  {"天虹商场", "购物"},
                  {"华润万家超市", "购物"},
                  {"7-Eleven便利店", "购物"}}},
            };
            std::string location = ctx.field("location");
            double lat = 0, lng = 0;
            char tail = 0;
            // Exactly two conversions are required: one means the longitude is missing, three mean
            // text follows it.
            if (std::sscanf(location.c_str(), "%lf,%lf%c", &lat, &lng, &tail) != 2 || lat < -90 || lat > 90 ||
                lng < -180 || lng > 180)
                return Json{{"status", "2"}, {"message", "参数错误"}};
            long radius = hotelNumber(ctx.field("radius"), 1000);
            Json results = Json::array();
            // An unknown kind of place is not an error; it gives an empty list with status "200".
            auto it = kPlaces.find(ctx.field("query"));
            if (it != kPlaces.end()) {
                int i = 0;
                for (const auto& [name, tag] : it->second) {
                    // Spread round the point: 70 metres further out each time, a fifth of a turn apart.
                    double metres = 70.0 * (i + 1), angle = 1.1 + 1.26 * i;
                    ++i;
                    // Distances only grow, so the first place outside the radius ends the list. A
                    // radius of 200 keeps those at 70 and 140 metres and stops at 210.
                    if (metres > radius) break;
                    double plat = lat + metres * std::cos(angle) / 111320.0;
                    // A degree of latitude is about 111320 metres. A degree of longitude shrinks
                    // with the cosine of the latitude, given in radians, so the offset is divided
                    // by it to keep the distance right.
                    double plng = lng + metres * std::sin(angle) / (111320.0 * std::cos(lat * 3.14159265358979 / 180));
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "%.6f", plat);
                    std::string latText = buf;
                    std::snprintf(buf, sizeof buf, "%.6f", plng);
                    // The counter has already moved on, so the first place gets house number 14
                    // and the second 20.
                    results.push_back({{"name", name},
                                       {"address", std::string(tag) + "街" + std::to_string(8 + i * 6) + "号"},
                                       {"location", {{"lat", latText}, {"lng", std::string(buf)}}}});
                }
            }
            return Json{
                {"status", "200"}, {"message", "ok"}, {"total", std::to_string(results.size())}, {"results", results}};
        },
        RouteOptions::open());

    // Hotel pictures, drawn on request: /hotel/img/<id>_<W>X<H>.<jpg|png>.
    server.routePrefix("GET", "/hotel/img/", [](const Context& ctx) {
        std::string name = ctx.path.substr(std::string("/hotel/img/").size());
        // Splits a name such as "1001-12_240X240.jpg" at its underscore, its X and its last dot. A
        // missing underscore leaves the id empty.
        auto us = name.find('_'), x = name.find('X'), dot = name.rfind('.');
        // "<id>" is the hotel's own logo, "<id>-<n>" one of its other pictures.
        std::string id = us == std::string::npos ? std::string() : name.substr(0, us);
        long view = 0;
        if (auto dash = id.find('-'); dash != std::string::npos) {
            // An unreadable view number becomes -1, which leads to the 404 below.
            view = hotelNumber(id.substr(dash + 1), -1);
            id = id.substr(0, dash);
        }
        const HotelRecord* h = view < 0 ? nullptr : HotelData::of(ctx.server.dataDir()).hotel(id);
        // The marks must come in the order underscore, X, dot. Without that the lengths passed to
        // substr further down would wrap round, as they are unsigned.
        if (!h || x == std::string::npos || dot == std::string::npos || x < us || dot < x) {
            Reply r = Reply::text("<html><body><h1>404 Not Found</h1></body></html>", "text/html; charset=UTF-8");
            r.httpStatus = 404;
            return r;
        }
        PictureJob job;
        job.kind = "p";
        // An unreadable size falls back to 120, and both sides are held between 16 and 1024
        // pixels, which bounds the work one request can ask for.
        job.width = std::clamp(static_cast<int>(hotelNumber(name.substr(us + 1, x - us - 1), 120)), 16, 1024);
        job.height = std::clamp(static_cast<int>(hotelNumber(name.substr(x + 1, dot - x - 1), 120)), 16, 1024);
        std::string ext = name.substr(dot + 1);
        // Any extension other than "png" is drawn and labelled as JPEG.
        job.format = ext == "png" ? PictureFormat::Png : PictureFormat::Jpeg;
        job.title = h->hotelStar;
        job.subtitle = h->commercialName;
        // Views 1 to 6 take a caption and 11 to 13 a room name as title. The logo and any other
        // number keep the hotel's star text.
        if (view >= 1 && view <= 6) job.title = kHotelPictureCaptions[view - 1];
        if (view > 10 && view <= 13) job.title = kHotelRooms[view - 11].name;
        job.shape = "bed";
        job.color = colorFromHex(h->color);
        // Mixes the view into the hotel's number, so each view of a hotel has its own seed and the
        // same address always gets the same one. The id must be numeric for std::stoul.
        job.seed = static_cast<std::uint32_t>(std::stoul(h->id) * 31 + static_cast<unsigned long>(view));
        return Reply::text(keptPicture(job), ext == "png" ? "image/png" : "image/jpeg");
    });
}

}  // namespace sandbox
