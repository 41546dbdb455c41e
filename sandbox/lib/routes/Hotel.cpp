#include <cstdio>
#include <ctime>
#include <set>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/hotel/HotelData.h"
#include "sandbox/lib/mall/PictureDrawing.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

// "yyyy-MM-dd" as a day number (days since 1970-01-01), or nothing.
std::optional<long> hotelDayOf(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    // Days from civil (proleptic Gregorian).
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Today in China (the club's servers keep Beijing time) on the sandbox's clock.
long hotelToday(const Server& server) { return static_cast<long>((server.now() + 8 * 3600) / 86400); }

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

std::string hotelPrice(std::int64_t cents) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%02lld", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
    return buf;
}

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

}  // namespace

Json answerHotelSearch(const Context& ctx) {
    const HotelData& data = HotelData::of(ctx.server.dataDir());
    Json expanded = Json::parse(ctx.field("expandedRequest"), nullptr, false);
    if (!expanded.is_object()) return Context::fail("300", "请选择入住城市");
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
    q.keyword = ctx.field("keyword");
    q.districtId = text("districtId");
    q.commercialId = text("commercialId");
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
    if (std::string km = text("distance"); !km.empty()) {
        std::string lat = text("latitude"), lon = text("longitude");
        char* e1 = nullptr;
        char* e2 = nullptr;
        char* e3 = nullptr;
        double d = std::strtod(km.c_str(), &e1), la = std::strtod(lat.c_str(), &e2), lo = std::strtod(lon.c_str(), &e3);
        if (*e1 || *e2 || *e3 || lat.empty() || lon.empty() || d <= 0) return Context::fail("300", "位置信息不正确");
        q.distanceKm = d;
        q.latitude = la;
        q.longitude = lo;
    }
    q.order = ctx.field("order");
    q.orderBy = ctx.field("orderBy");
    long pageNo = hotelNumber(ctx.field("pageNo"), 1);
    long pageSize = std::min(hotelNumber(ctx.field("pageSize"), 20), 50L);
    if (pageNo < 1 || pageSize < 1) return Context::fail("300", "分页参数不正确");

    auto found = data.search(q);
    Json items = Json::array();
    const std::string base = ctx.server.baseUrl();
    for (size_t i = static_cast<size_t>((pageNo - 1) * pageSize);
         i < found.size() && items.size() < static_cast<size_t>(pageSize); ++i)
        items.push_back(hotelItem(*found[i], base));
    return Context::ok({{"pagePO", {{"totalCount", std::to_string(found.size())}, {"items", items}}}});
}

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
    server.route("POST", "/hotel/v2/json/zones/get_list/", [](const Context& ctx) {
        return Json{{"status", "200"}, {"result", HotelData::of(ctx.server.dataDir()).commercialAreas()}};
    });
    server.route("POST", "/hotel/v2/json/locations/get_list/", [](const Context& ctx) {
        return Json{{"status", "200"}, {"result", HotelData::of(ctx.server.dataDir()).districts()}};
    });

    // Hotel pictures, drawn on request: /hotel/img/<id>_<W>X<H>.<jpg|png>.
    server.routePrefix("GET", "/hotel/img/", [](const Context& ctx) {
        std::string name = ctx.path.substr(std::string("/hotel/img/").size());
        auto us = name.find('_'), x = name.find('X'), dot = name.rfind('.');
        const HotelRecord* h =
            us == std::string::npos ? nullptr : HotelData::of(ctx.server.dataDir()).hotel(name.substr(0, us));
        if (!h || x == std::string::npos || dot == std::string::npos || x < us || dot < x) {
            Reply r = Reply::text("<html><body><h1>404 Not Found</h1></body></html>", "text/html; charset=UTF-8");
            r.httpStatus = 404;
            return r;
        }
        PictureJob job;
        job.kind = "p";
        job.width = std::clamp(static_cast<int>(hotelNumber(name.substr(us + 1, x - us - 1), 120)), 16, 1024);
        job.height = std::clamp(static_cast<int>(hotelNumber(name.substr(x + 1, dot - x - 1), 120)), 16, 1024);
        std::string ext = name.substr(dot + 1);
        job.format = ext == "png" ? PictureFormat::Png : PictureFormat::Jpeg;
        job.title = h->hotelStar;
        job.subtitle = h->commercialName;
        job.shape = "bed";
        job.color = colorFromHex(h->color);
        job.seed = static_cast<std::uint32_t>(std::stoul(h->id));
        return Reply::text(drawPicture(job), ext == "png" ? "image/png" : "image/jpeg");
    });
}

}  // namespace sandbox
