/*
 * Serves timed flash sales and the reminders members set for them. The sale times are not stored:
 * each request for activities, goods or a new reminder rebuilds the slots from the catalogue's
 * home record and the server's clock, then picks or pages through them. Reminders live in the
 * server's shared state and are read and changed inside withState. The goods list joins the two,
 * adding reminder counts and the caller's own reminder ids to the catalogue's goods, and those ids
 * are what a cancellation takes.
 */
#include <cmath>
#include <ctime>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

constexpr double kSeckillDay = 86400;

// Beijing time of a moment, as the club's servers write it.
std::string seckillTime(double t, bool seconds) {
    // The eight hours are added before gmtime_r, so the text is Beijing wall time whatever zone
    // the process runs in: t = 0 gives "1970-01-01 08:00". The floor makes a fraction of a second
    // round down before 1970 too.
    std::time_t s = static_cast<std::time_t>(std::floor(t)) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&s, &tm);
    char out[32];
    if (seconds)
        std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                      tm.tm_hour, tm.tm_min, tm.tm_sec);
    else
        std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                      tm.tm_hour, tm.tm_min);
    return out;
}

long seckillNumber(const std::string& text, long fallback) {
    // Six digits at most, so stol can neither overflow nor throw. A sign, a space or a decimal
    // point also yields the fallback, but "0" passes, which is why callers check the lower bound
    // themselves.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
    return std::stol(text);
}

// One activity as it stands at `now`: the catalogue's slot placed on the sandbox's clock. A slot
// begins every day at its hour of Beijing time (the hours the home's banner promises) and stands
// from its latest beginning until it ends, then waits for the next day's.
struct SeckillSlot {
    // Borrowed from the catalogue's JSON, not a copy, so a slot is usable only while that JSON
    // stays in place.
    const Json* record = nullptr;
    double begin = 0, end = 0;
    bool running = false;
};

std::vector<SeckillSlot> seckillSlots(const Context& ctx, double now) {
    constexpr double kBeijing = 8 * 3600;
    // The latest Beijing midnight as Unix time. For now = 100000 the shifted value 128800 lies in
    // day 1, so the result is 86400 - 28800 = 57600.
    const double dayStart = std::floor((now + kBeijing) / kSeckillDay) * kSeckillDay - kBeijing;
    std::vector<SeckillSlot> slots;
    for (const auto& a : ctx.server.catalogue().home()["seckillActivities"]) {
        SeckillSlot s;
        s.record = &a;
        s.begin = dayStart + a.value("beginHour", 10) * 3600.0;
        // Stepping back to yesterday's beginning keeps a slot that crosses midnight alive: one of
        // 180 minutes from 22:00, asked for at 00:30, runs from yesterday 22:00 until 01:00 and
        // still counts as running.
        if (s.begin > now) s.begin -= kSeckillDay;
        s.end = s.begin + a.value("durationMinutes", 60) * 60.0;
        // The end is exclusive. With hour 10 and 60 minutes, 09:00 first steps back to yesterday's
        // slot, finds it over and returns to today 10:00, while at 11:00 sharp the slot moves on
        // to tomorrow 10:00.
        if (now >= s.end) {
            s.begin += kSeckillDay;
            s.end += kSeckillDay;
        }
        // Must follow the shifts above: a slot that was moved on begins in the future and so is
        // not running.
        s.running = now >= s.begin;
        slots.push_back(s);
    }
    // Stable, so activities with the same beginning keep the catalogue's order and pages do not
    // shuffle between requests.
    std::stable_sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.begin < b.begin; });
    return slots;
}

Json seckillActivityJson(const SeckillSlot& s, double now) {
    const Json& a = *s.record;
    return Json{{"activityId", a.value("activityId", "")},   {"activityName", a.value("activityName", "")},
                {"description", a.value("description", "")}, {"beginTime", seckillTime(s.begin, false)},
                {"endTime", seckillTime(s.end, false)},      {"serviceCurrentTime", seckillTime(now, true)},
                {"activityStatus", s.running ? "30" : "20"}, {"activityStatusName", s.running ? "抢购中" : "即将开始"}};
}

// The result points into the caller's vector, which has to outlive it; null means no activity has
// that id.
const SeckillSlot* seckillFind(const std::vector<SeckillSlot>& slots, const std::string& id) {
    for (const auto& s : slots)
        if (s.record->value("activityId", "") == id) return &s;
    return nullptr;
}

// Reminders: {"next": n, "list": [{"remindId", "memberId", "activityId", "productCode"}]}.
Json& seckillReminders(Json& state) {
    // Created on first use, or again if the key holds something other than an object. The
    // reference lies inside the state, so it must not leave the withState callback.
    Json& r = state["seckillReminders"];
    if (!r.is_object()) r = Json{{"next", 1}, {"list", Json::array()}};
    return r;
}

}  // namespace

void registerSeckillRoutes(Server& server) {
    // The current and coming activities, by begin time; "limit" of them.
    server.route("POST", "/seckill/getSeckillActivityList.action", [](const Context& ctx) {
        double now = ctx.server.now();
        long limit = seckillNumber(ctx.dataField("limit"), 3);
        long pageNo = seckillNumber(ctx.dataField("pPageNo"), 1);
        // Zero gets through seckillNumber. Left at 0, the page number would make the start index
        // negative, and the cast to size_t would turn that into a huge one.
        if (limit < 1) limit = 3;
        if (pageNo < 1) pageNo = 1;
        Json list = Json::array();
        auto slots = seckillSlots(ctx, now);
        // Page 2 with a limit of 3 starts at index 3. A page past the end gives an empty list, not
        // a failure.
        for (size_t i = static_cast<size_t>((pageNo - 1) * limit); i < slots.size() && list.size() < size_t(limit); ++i)
            list.push_back(seckillActivityJson(slots[i], now));
        return Context::ok(list);
    });

    // A page of an activity's goods with the activity itself; reminder state for the token's member.
    server.route("POST", "/seckill/getSeckillActivityProductList.action", [](const Context& ctx) {
        double now = ctx.server.now();
        auto slots = seckillSlots(ctx, now);
        const SeckillSlot* slot = seckillFind(slots, ctx.dataField("activityId"));
        if (!slot) return Context::fail("300", "活动不存在");
        long pageNo = seckillNumber(ctx.dataField("pageNo"), 1);
        long pageSize = seckillNumber(ctx.dataField("pageSize"), 20);
        if (pageNo < 1) pageNo = 1;
        if (pageSize < 1 || pageSize > 100) pageSize = 20;
        const std::string activityId = ctx.dataField("activityId");
        // The lambda returns by value, so the loop below works on a copy and needs no hold on the
        // state.
        Json reminders = ctx.server.withState([](Json& state) { return seckillReminders(state)["list"]; });
        const Json& goods = (*slot->record)["goods"];
        Json items = Json::array();
        for (size_t i = static_cast<size_t>((pageNo - 1) * pageSize);
             i < goods.size() && items.size() < size_t(pageSize); ++i) {
            Json item = goods[i];
            const std::string code = item.value("productCode", "");
            // The catalogue's number is only a base, to which the reminders of all members are
            // added: "12" with two stored reminders is sent as "14".
            long count = seckillNumber(item.value("totalRemindNum", "0"), 0);
            item["isHaveReminded"] = "0";
            item["remindId"] = "0";
            for (const auto& r : reminders) {
                if (r["activityId"] != activityId || r["productCode"] != code) continue;
                ++count;
                // Without a signed-in member the count still grows, but no reminder is marked as
                // the caller's own.
                if (!ctx.userId.empty() && r["memberId"] == ctx.userId) {
                    item["isHaveReminded"] = "1";
                    item["remindId"] = r["remindId"];
                }
            }
            item["totalRemindNum"] = std::to_string(count);
            items.push_back(Catalogue::resolve(item, ctx.server.baseUrl()));
        }
        Json data = seckillActivityJson(*slot, now);
        data["seckillActivityProductPOList"] = Json{{"items", items},
                                                    {"totalCount", std::to_string(goods.size())},
                                                    {"pageNo", std::to_string(pageNo)},
                                                    {"pageSize", std::to_string(pageSize)}};
        return Context::ok(data);
    });

    // A reminder for a product of an activity that has not begun, once per member and product.
    server.route(
        "POST", "/seckill/addRemind.action",
        [](const Context& ctx) {
            double now = ctx.server.now();
            auto slots = seckillSlots(ctx, now);
            const std::string activityId = ctx.dataField("activityId");
            const std::string code = ctx.dataField("productCode");
            const SeckillSlot* slot = seckillFind(slots, activityId);
            if (!slot) return Context::fail("300", "活动不存在");
            if (slot->running) return Context::fail("300", "活动已开始，无需设置提醒");
            bool offered = false;
            for (const auto& g : (*slot->record)["goods"]) offered = offered || g.value("productCode", "") == code;
            if (!offered) return Context::fail("300", "该商品不在本场秒杀中");
            // The duplicate check, the new id and the insertion share one withState call, so they
            // work on the same state.
            return ctx.server.withState([&](Json& state) {
                Json& r = seckillReminders(state);
                for (const auto& e : r["list"])
                    if (e["memberId"] == ctx.userId && e["activityId"] == activityId && e["productCode"] == code)
                        return Context::fail("300", "您已设置过提醒");
                // The counter moves on whatever happens to the list, so ids are not reused: after
                // 1 and 2, cancelling 2 still makes the next one 3.
                std::string id = std::to_string(r["next"].get<long>());
                r["next"] = r["next"].get<long>() + 1;
                r["list"].push_back(
                    {{"remindId", id}, {"memberId", ctx.userId}, {"activityId", activityId}, {"productCode", code}});
                return Context::ok(Json("设置提醒成功"));
            });
        },
        RouteOptions::memberOnly());

    // Cancels one of the token's member's reminders.
    server.route(
        "POST", "/seckill/cancelRemind.action",
        [](const Context& ctx) {
            const std::string id = ctx.dataField("remindId");
            return ctx.server.withState([&](Json& state) {
                Json& list = seckillReminders(state)["list"];
                // Both id and member must match, so another member's reminder gets the same answer
                // as one that does not exist.
                for (auto it = list.begin(); it != list.end(); ++it)
                    if ((*it)["remindId"] == id && (*it)["memberId"] == ctx.userId) {
                        // Erasing invalidates the iterator, so the loop has to be left at once.
                        list.erase(it);
                        return Context::ok();
                    }
                return Context::fail("300", "提醒不存在");
            });
        },
        RouteOptions::memberOnly());
}

}  // namespace sandbox
