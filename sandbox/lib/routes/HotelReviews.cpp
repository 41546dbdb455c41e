#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/hotel/HotelData.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

// Sentences guests write, joined one to three at a time into a review.
constexpr std::array<const char*, 14> kReviewSentences = {
    "房间干净整洁，床品很舒服，睡得很好。",
    "前台服务热情，办理入住很快。",
    "位置方便，出门就是地铁站，周边吃饭的地方很多。",
    "早餐品种丰富，中西式都有，味道不错。",
    "隔音一般，临街的房间晚上有点吵。",
    "卫生间有点小，但热水很足。",
    "性价比很高，下次出差还会选择这里。",
    "房间比图片上旧一些，空调声音偏大。",
    "服务员帮忙叫车、寄存行李都很周到。",
    "停车方便，酒店有自己的停车场。",
    "整体不错，就是电梯等的时间有点长。",
    "带孩子入住，酒店还送了小礼物，很贴心。",
    "网速很快，适合办公。",
    "景观房能看到江景，夜景很美。",
};

constexpr std::array<const char*, 12> kReviewerNames = {"张**", "王**", "李**", "刘**", "陈**", "杨**",
                                                        "赵**", "黄**", "周**", "吴**", "徐**", "孙**"};

// The same numbers every time for the same hotel and review.
std::uint32_t reviewMix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Tenths of a point as the service writes a score: "4.5".
std::string reviewScore(int tenths) {
    if (tenths < 10) tenths = 10;
    if (tenths > 50) tenths = 50;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%d.%d", tenths / 10, tenths % 10);
    return buf;
}

int hotelTenths(const HotelRecord& h) {
    int whole = 0, tenth = 0;
    if (std::sscanf(h.score.c_str(), "%d.%1d", &whole, &tenth) < 1) return 40;
    return whole * 10 + tenth;
}

std::uint32_t hotelSerial(const HotelRecord& h) { return static_cast<std::uint32_t>(std::stoul(h.id)); }

// Every hotel has at least three pages of ten reviews.
int hotelReviewCount(const HotelRecord& h) { return 21 + static_cast<int>((hotelSerial(h) % 1000) * 13 % 29); }

// Days since 1970-01-01 as "yyyy-MM-dd".
std::string reviewDay(long days) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long doe = days - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    const long y = yoe + era * 400 + (m <= 2);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld", y, m, d);
    return buf;
}

// Review n (0 the newest) of a hotel.
Json hotelReviewAt(const HotelRecord& h, int n) {
    const std::uint32_t seed = reviewMix(hotelSerial(h) * 977U + static_cast<std::uint32_t>(n));
    // Whole and half points round the hotel's own score.
    int overall = hotelTenths(h) / 5 * 5 + static_cast<int>(seed % 5) * 5 - 10;
    overall = overall < 10 ? 10 : overall > 50 ? 50 : overall;
    auto around = [&](int shift) { return reviewScore(overall + static_cast<int>((seed >> shift) % 3) * 5 - 5); };
    std::string content;
    const int sentences = 1 + static_cast<int>((seed >> 8) % 3);
    for (int i = 0; i < sentences; ++i)
        content += kReviewSentences[(seed / 7 + static_cast<std::uint32_t>(i) * 5) % kReviewSentences.size()];
    // Newest first, a few days apart, counted back from 2025-12-28.
    const long day = 20450 - n * 4 - static_cast<long>(seed % 4);
    return Json{{"Rating", reviewScore(overall)},  {"RatingRoom", around(11)},
                {"RatingPosit", around(13)},       {"RatingService", around(17)},
                {"RatingCostBenefit", around(19)}, {"UID", kReviewerNames[(seed >> 4) % kReviewerNames.size()]},
                {"WritingDate", reviewDay(day)},   {"Content", content}};
}

// A positive number of at most three digits, else nothing.
std::optional<int> reviewNumber(const std::string& text) {
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return {};
    int v = std::stoi(text);
    return v > 0 ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

void registerHotelReviewRoutes(Server& server) {
    // One page of a hotel's reviews, newest first, with its score summary. The gateway's proxy has
    // checked the envelope; reviews are public, so no member is needed.
    server.route("POST", "/hotel/v2/json/hotels/get_hotel_comment/", [](const Context& ctx) {
        const HotelRecord* h = HotelData::of(ctx.server.dataDir()).hotel(ctx.field("HotelID"));
        if (!h) return Context::fail("300", "酒店不存在");
        auto perPage = reviewNumber(ctx.field("num_per_page"));
        auto page = reviewNumber(ctx.field("page"));
        if (!perPage || !page || *perPage > 50) return Context::fail("300", "分页参数不正确");
        const int total = hotelReviewCount(*h);
        const int tenths = hotelTenths(*h);
        Json rating = {{"RatingAll", reviewScore(tenths)},
                       {"RatingRoom", reviewScore(tenths + 1)},
                       {"RatingPosit", reviewScore(tenths - 1)},
                       {"RatingService", reviewScore(tenths + 2)},
                       {"RatingCostBenefit", reviewScore(tenths - 3)},
                       {"ratingCount", std::to_string(total)}};
        Json comment = Json::array();
        for (int n = (*page - 1) * *perPage; n < total && n < *page * *perPage; ++n)
            comment.push_back(hotelReviewAt(*h, n));
        return Json{{"status", "200"}, {"result", {{"rating", rating}, {"comment", comment}}}};
    });
}

}  // namespace sandbox
