// The local-services hosts: merchants and comments, the order centre, billiards halls and sights,
// each under a path prefix of its own with its own signature checks. Envelope calls prove the
// member by the time-stamp signature over their device's installation key (the device of a live
// session); order-centre forms by the member headers of a member with a live session; the merchant
// host's queries by their installation headers. A business field naming a member ("uId",
// "userId", "UserId", a card number) must be that member's; amounts come from the fixtures and
// the orders kept here, never from the client.
#include "sandbox/lib/KeptAddress.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Signing.h"
#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/StateDatabase.h"
#include "sandbox/lib/local/LocalOrderFixtures.h"
#include "sandbox/lib/local/LocalState.h"
#include "sandbox/lib/mall/PictureDrawing.h"
#include "sandbox/lib/routes/Routes.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

namespace sandbox {

namespace {

using Local = std::shared_ptr<LocalState>;

// Builds the envelope hosts' answer. The "data" key appears only when there is something to put in
// it, so a reply made without data has no such key at all; GetBilliardInfo depends on that to
// answer an unknown table with code 0 and nothing else.
Json envReply(int code, const std::string& msg, Json data = nullptr) {
    Json r{{"code", code}, {"msg", msg}};
    if (!data.is_null()) r["data"] = std::move(data);
    return r;
}
// Code 0 is the one success code of envelope replies. Called without data, as OpenBallTable and
// BuyGoods do, it leaves "data" out instead of sending a null.
Json envOk(Json data = nullptr) { return envReply(0, "成功", std::move(data)); }
// Answer shape of the form and query routes, where "Result" is 1 for success and 0 for a refusal,
// the reverse sense of the envelope's code 0. "Data" is written even when it is null, unlike in
// envReply.
Json resultReply(int result, Json data, const std::string& remark) {
    return Json{{"Result", result}, {"Data", std::move(data)}, {"Remark", remark}};
}

// Reads a field as text without ever throwing. A number comes back as its JSON text, so 12 and
// "12" compare equal in the handlers' id checks; a missing key, a null, a boolean, a list or a
// non-object source all give an empty string.
std::string fixtureText(const Json& d, const char* key) {
    if (!d.is_object()) return {};
    auto it = d.find(key);
    if (it == d.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return {};
}

// A whole number given as a JSON integer or its text; nothing for anything else.
std::optional<std::int64_t> integerOf(const Json& d, const char* key) {
    // The empty optional lets a caller tell an absent or malformed number from a real 0. Callers
    // that want a default add value_or(0), which page() then turns into an empty page.
    if (!d.is_object()) return std::nullopt;
    auto it = d.find(key);
    if (it == d.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_string()) {
        const std::string s = it->get<std::string>();
        // Only plain digits pass, so a sign, a space or a decimal point in the text gives nothing.
        // The limit of 12 digits keeps std::stoll well inside 64 bits, so it cannot throw for a
        // number out of range.
        if (s.empty() || s.size() > 12 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        return std::stoll(s);
    }
    return std::nullopt;
}

// A list of a kept fixture, without a copy (rows may be pointed at).
const Json& fixtureList(const Json& fixture, const char* key) {
    // The static empty list gives the returned reference something to refer to when the key is
    // missing or is not a list. The reference otherwise points into the fixture itself, so it is
    // good only while that fixture stays alive and unchanged.
    static const Json empty = Json::array();
    auto it = fixture.find(key);
    return it != fixture.end() && it->is_array() ? *it : empty;
}

// The server's clock counts seconds with a fraction, while rows and replies here use whole
// milliseconds. Rounding instead of cutting avoids losing a millisecond to the floating-point
// form: 1.9999999 s becomes 2000, not 1999.
std::int64_t nowMs(const Server& s) { return static_cast<std::int64_t>(std::llround(s.now() * 1000)); }

bool inWindow(const Server& s, const std::string& millis) {
    // At most 15 digits are let through, which std::stoll can hold, and anything that is not a
    // plain number counts as outside the window instead of throwing.
    if (millis.empty() || millis.size() > 15 || millis.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // The stamp is in milliseconds and the server's clock in seconds, hence the division. The
    // window runs both ways, so a device clock that is ahead is treated like one that is behind:
    // with the default of 900, a stamp up to 15 minutes early or late passes.
    double stamp = static_cast<double>(std::stoll(millis)) / 1000.0;
    return std::abs(s.now() - stamp) <= static_cast<double>(s.limit("timestampWindowSeconds", 900));
}

// Turns the setting's days into the seconds that the session lookups compare with server.now();
// the default 30 days gives 2,592,000.
double sessionLifetime(const Server& s) { return static_cast<double>(s.limit("sessionLifetimeDays", 30)) * 86400; }

// "yyyy-MM-dd HH:mm:ss" (with seconds) or "yyyy-MM-dd" of the sandbox's time, in China's time.
std::string chinaTime(std::int64_t ms, bool withTime = true) {
    // The eight hours are added first and the result is then broken down as UTC, so the text does
    // not depend on the time zone of the machine. For ms = 0 it gives "1970-01-01 08:00:00". The
    // part below a second is dropped, which is also how billOf counts.
    std::time_t t = static_cast<std::time_t>(ms / 1000) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, withTime ? "%Y-%m-%d %H:%M:%S" : "%Y-%m-%d", &tm);
    return buf;
}

// Days since 1970 of a "yyyy-MM-dd" text; nothing for another text.
std::optional<std::int64_t> dayOf(const std::string& date) {
    // The length check refuses a date followed by a time, which strptime alone would accept
    // because it stops at the end of its pattern. timegm reads the fields as UTC, so midnight
    // divides evenly: "1970-01-02" gives 1.
    std::tm tm{};
    if (date.size() != 10 || !strptime(date.c_str(), "%Y-%m-%d", &tm)) return std::nullopt;
    return static_cast<std::int64_t>(timegm(&tm) / 86400);
}

// Number of the current day in China, on the same scale as dayOf, so the two can be compared
// directly. At 16:00 UTC on 1970-01-01 the sum is 57,600 + 28,800 = 86,400 seconds, which is day
// 1: it is already the next day in China.
std::int64_t chinaDay(std::int64_t ms) { return (ms / 1000 + 8 * 3600) / 86400; }

// Path prefix under which a host's routes are registered. A setting of "{sandbox}/shop" gives
// "/shop"; a setting that does not begin with the mark, an empty one included, gives the fallback.
std::string prefixOf(const Server& server, const char* key, const char* fallback) {
    std::string b = server.setting(key);
    const std::string mark = "{sandbox}";
    if (b.compare(0, mark.size(), mark) == 0) return b.substr(mark.size());
    return fallback;
}

// The member whose live session's device made the "signature" header of this request.
std::string deviceMember(Server& server, const Context& ctx) {
    // Nobody is named in the request's signature, so the member is found by trial: the signature
    // is worked out for the device of each live session until one matches. An empty result means
    // no member was proved, and the callers decide whether that is a refusal.
    auto signature = ctx.request.header("signature");
    auto stamp = ctx.request.header("timestamp");
    if (!signature || !stamp || !inWindow(server, *stamp)) return {};
    // Without a configured secret no signature can prove a device, so every caller stays unknown
    // instead of being matched against signatures made with an empty key.
    const std::string secret = server.setting("requestSigningSecret");
    if (secret.empty()) return {};
    auto found = server.members().liveSessionMember(
        [&](const std::string&, const std::string& device) {
            // A session without a device is passed over, since a signature over an empty
            // installation key would tie the request to no installation. The time stamp is part of
            // what is signed, so the freshness test above holds for this very signature.
            return !device.empty() && sameSecret(*signature, installationSignature(secret, device, *stamp));
        },
        server.now(), sessionLifetime(server));
    // The member is loaded before the handler runs, because the handlers go on to read the
    // member's record for the card number, the name and the phone.
    if (found) server.loadMember(*found);
    return found.value_or("");
}

// The envelope's refusal, or nothing when it is whole, of this host's key, signed with its
// secret and fresh; `member` is then the member its device proves (or empty).
std::optional<Json> checkEnvelope(LocalState& st, LocalHost host, const Context& ctx, std::string& member) {
    // All nine fields must be present as strings before anything else is looked at: the lambda f
    // below reads them without a test of its own and would throw on a missing or non-text field.
    static const char* const kFields[] = {"action",      "app_key",   "data",    "format", "platform",
                                          "sign_method", "timestamp", "version", "sign"};
    const Json& env = ctx.envelope;
    for (const char* k : kFields)
        if (!env.is_object() || !env.contains(k) || !env.at(k).is_string()) return envReply(400, "请求参数不完整");
    // Each field is taken from the envelope as it was sent. "data" in particular is the raw text
    // and not the parsed object, since a signature over re-written JSON could differ in spacing or
    // key order.
    auto f = [&](const char* k) { return env.at(k).get<std::string>(); };
    if (f("app_key") != st.appKey(host)) return envReply(401, "无效的应用");
    if (f("format") != "json" || f("sign_method") != "md5") return envReply(400, "不支持的请求格式");
    const std::string secret = st.secret(host);
    // The signed text is the secret, then each field's name directly followed by its value in
    // alphabetical order of the names, then the secret again. For action "A" and app_key "K" it
    // begins secret + "actionAapp_keyKdata". "sign" itself is left out. Any change to the order or
    // the set of fields makes all signatures fail.
    const std::string input = secret + "action" + f("action") + "app_key" + f("app_key") + "data" + f("data") +
                              "format" + f("format") + "platform" + f("platform") + "sign_method" + f("sign_method") +
                              "timestamp" + f("timestamp") + "version" + f("version") + secret;
    // An empty secret is refused outright, because the digest could then be computed from the
    // envelope's own fields and would prove nothing.
    if (secret.empty() || !sameSecret(f("sign"), md5Hex(input))) return envReply(401, "签名校验失败");
    // This is the envelope's own stamp, covered by "sign". The "timestamp" header that
    // deviceMember tests is a separate value covered by the device's signature, and a call that
    // needs a member must have both in the window.
    if (!inWindow(ctx.server, f("timestamp"))) return envReply(401, "请求已过期，请检查手机时间后重试");
    // Failing to find a member is not a refusal at this point: public calls such as the merchant
    // lists go on with an empty member, and envelopeRoute turns it into a login refusal where the
    // route asks for one.
    member = deviceMember(ctx.server, ctx);
    return std::nullopt;
}

using EnvelopeHandler = std::function<Json(const Context&, const std::string& member, const Json& data)>;

// Registers one call of an envelope host, so that a handler runs only after the envelope has been
// checked. With needMember the handler may rely on a non-empty member; without it the member can
// be empty. The handler still has to compare the member fields inside the data itself, since their
// names differ from call to call.
void envelopeRoute(Server& server, const Local& st, LocalHost host, const std::string& prefix, const std::string& path,
                   bool needMember, EnvelopeHandler fn) {
    // The lambda keeps its own copy of the shared pointer, so the LocalState lives as long as the
    // routes that use it, past the end of the registering function.
    server.route(
        "POST", prefix + path,
        [st, host, needMember, fn](const Context& ctx) -> Reply {
            std::string member;
            if (auto refusal = checkEnvelope(*st, host, ctx, member)) return *refusal;
            if (needMember && member.empty()) return envReply(401, "请先登录");
            // The handler is always given a JSON object. Many handlers call d.value(...) directly,
            // which throws on a list, a text or a null, so other data is replaced by an empty
            // object and then fails the handler's ordinary field checks.
            static const Json kNone = Json::object();
            return fn(ctx, member, ctx.data.is_object() ? ctx.data : kNone);
        },
        RouteOptions::open());
}

using FormHandler = std::function<Json(const Context&, const std::string& member)>;

// The order centre's forms: signed member headers naming the member whose session's device made
// the installation signature beside them (the member key is in every copy of the app, so it proves
// nothing alone), and any member field of the form naming that member.
void formRoute(Server& server, const Local& st, const std::string& prefix, const std::string& path, FormHandler fn) {
    server.route(
        "POST", prefix + path,
        [st, fn](const Context& ctx) -> Reply {
            // The member-key signature is tested before the sessions are searched, so a form
            // without valid member headers is answered as a signature error and not as a missing
            // login.
            if (ctx.request.variant != HeaderVariant::Member || !ctx.request.headerSignatureValid)
                return resultReply(0, nullptr, "签名错误");
            const std::string aid = ctx.request.header("Aid").value_or("");
            const std::string caller = deviceMember(ctx.server, ctx);
            if (caller.empty()) return resultReply(0, nullptr, "请先登录");
            if (aid != caller) return resultReply(0, nullptr, "用户信息不符");
            // Both spellings are tested because forms use either one. A form that carries neither
            // passes: the handler gets the proved member from here and does not need to read the
            // field.
            for (const char* key : {"UserId", "userId"})
                if (const std::string* named = ctx.request.formField(key); named && *named != aid)
                    return resultReply(0, nullptr, "用户信息不符");
            return fn(ctx, aid);
        },
        RouteOptions::open());
}

using QueryHandler = std::function<Json(const Context&, const std::string& member)>;

// The merchant host's queries: installation headers (checked by the server), the member of the
// session of that installation.
void queryRoute(Server& server, const std::string& prefix, const std::string& path, QueryHandler fn) {
    // Registers a GET call that may also be made without a session. The handler receives an empty
    // member in that case and has to refuse by itself where it needs one, as FavoritComment and
    // CheckUserComment do; Comments only leaves out the caller's own likes.
    server.route(
        "GET", prefix + path,
        [fn](const Context& ctx) -> Reply {
            std::string member;
            // The "app-key" header carries the installation key itself, so it is compared directly
            // with the device of each live session; no signature is worked out here as it is in
            // deviceMember.
            if (auto key = ctx.request.header("app-key"))
                member = ctx.server.members()
                             .liveSessionMember(
                                 [&](const std::string&, const std::string& device) { return device == *key; },
                                 ctx.server.now(), sessionLifetime(ctx.server))
                             .value_or("");
            if (!member.empty()) ctx.server.loadMember(member);
            // A "UserId" in the query counts as a contradiction only when both it and the
            // session's member are known. An empty field, or a call without a session, goes
            // through and is treated as coming from nobody.
            const std::string* named = ctx.request.queryField("UserId");
            if (named && !named->empty() && !member.empty() && *named != member)
                return resultReply(0, nullptr, "用户信息不符");
            return fn(ctx, member);
        },
        RouteOptions{false, true, false});
}

// Text of one field of a member's record. A missing member and a missing field both give an empty
// string.
std::string memberText(Server& server, const std::string& userId, const char* key) {
    auto record = server.member(userId);
    return record ? fixtureText(*record, key) : std::string();
}

// Great-circle distance by the haversine formula. The degrees are turned into radians by d, and
// the result is in kilometres because the earth's radius r is. One degree of latitude on the same
// meridian gives 6371 × π / 180, about 111.19 km.
double distanceKm(double lat1, double lon1, double lat2, double lon2) {
    const double r = 6371.0, d = M_PI / 180;
    double dlat = (lat2 - lat1) * d, dlon = (lon2 - lon1) * d;
    double a = std::sin(dlat / 2) * std::sin(dlat / 2) +
               std::cos(lat1 * d) * std::cos(lat2 * d) * std::sin(dlon / 2) * std::sin(dlon / 2);
    return 2 * r * std::asin(std::sqrt(a));
}

// Cuts one page out of a list, counting pages from 1: index 2 with size 10 gives rows 10 to 19. A
// zero or negative index or size gives an empty list, which is how a missing or unreadable page
// number ends up, and a page past the end is empty or short instead of an error.
Json page(const Json& rows, std::int64_t index, std::int64_t size) {
    Json out = Json::array();
    if (index < 1 || size < 1) return out;
    for (std::int64_t i = (index - 1) * size; i < static_cast<std::int64_t>(rows.size()) && i < index * size; ++i)
        out.push_back(rows[static_cast<std::size_t>(i)]);
    return out;
}

// ---- merchants and comments ----

// A commenter's name as every reply carries it: its last four characters (or all of a shorter name)
// hidden, so no member's card or phone number leaves the server whole.
std::string maskedCommenter(const std::string& name) {
    // Collects the byte offset at which each UTF-8 character begins; bytes of the form 10xxxxxx
    // continue a character and are skipped. Cutting at one of these offsets cannot split a Chinese
    // character and leave invalid text in the JSON.
    std::vector<size_t> starts;
    for (size_t i = 0; i < name.size(); ++i)
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) starts.push_back(i);
    if (starts.empty()) return name;
    // A name of four characters or fewer is hidden whole, so its length does not show either. A
    // longer one keeps everything before its last four: "abcdef" has starts 0 to 5, is cut at
    // offset 2 and becomes "ab****".
    if (starts.size() <= 4) return "****";
    return name.substr(0, starts[starts.size() - 4]) + "****";
}

// A member's comments are signed as every other commenter's: the surname, then the mobile number.
std::string commenterName(Server& server, const std::string& member) {
    std::string realName = memberText(server, member, "realName"), phone = memberText(server, member, "mobilePhone");
    // Without a phone number the card number stands alone, with no surname before it. Callers mask
    // the result before it is stored or sent.
    if (phone.empty()) return memberText(server, member, "memberCardNumber");
    // The loop moves past the continuation bytes of the first UTF-8 character, so the cut falls on
    // a character border. For a name of two Chinese characters of three bytes each, first ends at
    // 3 and the first character is kept; an empty name adds nothing.
    size_t first = realName.empty() ? 0 : 1;
    while (first < realName.size() && (static_cast<unsigned char>(realName[first]) & 0xC0) == 0x80) ++first;
    return realName.substr(0, first) + phone;
}

// A comment on its way into a reply, with a sort key beside it. For a posted comment the key is
// its time in milliseconds, a positive number; a fixture comment has no such time and gets -1, -2,
// -3 by its place in the fixture, so one number carries both the source and the order.
struct LocalCommentRow {
    Json json;
    std::int64_t created = 0;
};

// Fixture comments and those members posted, newest first.
std::vector<LocalCommentRow> commentsOf(LocalState& st, const std::string& merId) {
    std::vector<LocalCommentRow> rows;
    std::int64_t k = 0;
    for (const auto& c : fixtureList(st.merchants(), "comments"))
        if (c.value("MerId", "") == merId) {
            // The fixture's row is copied before its "MerId" is removed, so the kept fixture stays
            // whole for the next request.
            Json j = c;
            j.erase("MerId");
            rows.push_back({j, -(++k)});
        }
    const std::string base = st.server().baseUrl();
    st.withDb([&](sqlite3* db) {
        SqlStatement q(db,
                       "SELECT com_id, user_name, stars, content, created, head_pic, pics FROM local_comments "
                       "WHERE mer_id = ?");
        q.bind(1, merId);
        while (q.step()) {
            // The column order here must follow the SELECT above. Stars are stored as text and go
            // out as a number, and the time is cut to 16 characters, which drops the seconds:
            // "2025-01-02 10:20:30" becomes "2025-01-02 10:20". The parse of the pictures is told
            // not to throw, so one unreadable row cannot fail the whole list.
            Json j{{"com_id", q.integer(0)},
                   {"stars", std::atof(q.text(2).c_str())},
                   {"content", q.text(3)},
                   {"createdon", chinaTime(q.integer(4)).substr(0, 16)},
                   {"head_pic", servedAddress(q.text(5), base)},
                   {"user_name", q.text(1)},
                   {"likes", 0},
                   {"pics", Json::parse(q.text(6), nullptr, false)}};
            // Kept by path (an earlier version's rows by a whole address of its run): served here.
            if (j["pics"].is_array())
                for (auto& pic : j["pics"])
                    if (pic.is_object() && pic.contains("Url") && pic["Url"].is_string())
                        pic["Url"] = servedAddress(pic["Url"].get<std::string>(), base);
            rows.push_back({j, q.integer(4)});
        }
    });
    // Runs over fixture and posted rows alike. A posted name was masked before it was stored, and
    // masking it again changes nothing: its last four characters are already asterisks and are
    // replaced by four asterisks.
    for (auto& r : rows)
        if (r.json.contains("user_name") && r.json["user_name"].is_string())
            r.json["user_name"] = maskedCommenter(r.json["user_name"].get<std::string>());
    // Keys run downwards. Posted comments of times 2000 and 1000 and fixture rows -1 and -2 come
    // out as 2000, 1000, -1, -2. The sort is stable, so two comments posted in the same
    // millisecond keep the order in which the database gave them.
    std::stable_sort(rows.begin(), rows.end(), [](const LocalCommentRow& a, const LocalCommentRow& b) {
        bool ap = a.created > 0, bp = b.created > 0;
        if (ap != bp) return ap;  // posted ones first, then the fixture's in their order
        return ap ? a.created > b.created : a.created > b.created;
    });
    // Likes counted here.
    st.withDb([&](sqlite3* db) {
        // Adds the likes given here to the number the row already carries: a fixture comment with
        // 12 likes and three rows in local_likes shows 15, while a posted one starts from 0. It
        // runs one query for each comment of the merchant, not just for those of the page asked
        // for.
        for (auto& r : rows) {
            SqlStatement q(db, "SELECT COUNT(*) FROM local_likes WHERE com_id = ?");
            q.bind(1, r.json.value("com_id", std::int64_t{0}));
            if (q.step()) r.json["likes"] = r.json.value("likes", std::int64_t{0}) + q.integer(0);
        }
    });
    return rows;
}

// A position in degrees. It exists only inside an optional, so a caller without a known place is
// told apart from one whose latitude happens to be 0.
struct CallerPosition {
    double lat = 0, lon = 0;
};

// The caller's position: none unless both halves are given and on the earth; none at 0,0 either
// (a client that does not know where it is).
std::optional<CallerPosition> callerPositionOf(const Json& d) {
    // Reads one half of the position from a JSON number or its text; `most` is the largest size
    // allowed on either side of zero, 90 for a latitude and 180 for a longitude.
    auto coordinate = [&](const char* key, double most) -> std::optional<double> {
        if (!d.is_object() || !d.contains(key)) return std::nullopt;
        const Json& v = d.at(key);
        double x = 0;
        if (v.is_number()) {
            x = v.get<double>();
        } else if (v.is_string()) {
            const std::string& t = v.get_ref<const std::string&>();
            char* end = nullptr;
            x = std::strtod(t.c_str(), &end);
            // Text must be a number to its very end, so "31.2N" is refused instead of being read
            // as 31.2. The empty text needs its own test, because strtod then stops at the
            // terminating zero and looks as if it had read everything.
            if (t.empty() || *end != '\0') return std::nullopt;
        } else {
            return std::nullopt;
        }
        // strtod also accepts "inf" and "nan". A NaN would slip past the size test, since every
        // comparison with it is false, and would then upset the sorting by distance; isfinite
        // stops both.
        if (!std::isfinite(x) || std::fabs(x) > most) return std::nullopt;
        return x;
    };
    auto lat = coordinate("Latitude", 90), lon = coordinate("Longitude", 180);
    // Only the pair of zeros counts as unknown. Latitude 0 with longitude 100 is a real place on
    // the equator and is kept.
    if (!lat || !lon || (*lat == 0 && *lon == 0)) return std::nullopt;
    return CallerPosition{*lat, *lon};
}

// A merchant without coordinates in the fixture is measured as if it stood at 0,0, since that is
// the default given here.
double merchantKm(const CallerPosition& from, const Json& m) {
    return distanceKm(from.lat, from.lon, m.value("Latitude", 0.0), m.value("Longitude", 0.0));
}

// A row has a distance only from a known position.
Json listRow(const Json& m, const std::optional<CallerPosition>& from) {
    // Each of these keys must be in the fixture's merchant: operator[] on a const Json does not
    // add a missing key and may not be used on one. A field added to the reply therefore has to be
    // added to all merchants first.
    Json row{{"Address", m["Address"]},
             {"Category", m["Category"]},
             {"Logo", m["Logo"]},
             {"MerchantsName", m["MerchantsName"]},
             {"MerId", m["MerId"]},
             {"Strategy", m["Strategy"]},
             {"AddressDetail", m["AddressDetail"]},
             {"Latitude", m["Latitude"]},
             {"Longitude", m["Longitude"]}};
    // Rounded to two decimals for display, so 1.23456 km is sent as 1.23. Sorting uses the
    // unrounded distance from merchantKm instead, so merchants a few metres apart still come in
    // the right order.
    if (from) row["Distance"] = std::round(merchantKm(*from, m) * 100) / 100;
    return row;
}

// Registers the calls of the merchant host. Lists and details come from the read-only fixture,
// while comments, likes and the marks on orders live in the database. The calls that write need a
// member; the others answer anyone whose envelope or headers hold.
void registerMerchantHost(Server& server, const Local& st) {
    const std::string p = prefixOf(server, "localMerchantBase", "/o2o/merchant");

    envelopeRoute(
        server, st, LocalHost::Merchant, p, "/v3/Merchants/GetNearMerchants", false,
        [st](const Context&, const std::string&, const Json& d) {
            const std::string city = fixtureText(d, "City");
            const auto from = callerPositionOf(d);
            // Pairs each row with its exact distance so that the rows can be sorted without
            // reading it back. With no caller position the distances are all 0, the stable sort
            // finds nothing to move, and no row carries a "Distance".
            std::vector<std::pair<double, Json>> found;
            for (const auto& m : fixtureList(st->merchants(), "merchants"))
                if (m.value("City", "") == city) found.emplace_back(from ? merchantKm(*from, m) : 0, listRow(m, from));
            // Without a position the catalogue's own order.
            std::stable_sort(found.begin(), found.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            Json rows = Json::array();
            for (auto& f : found) rows.push_back(std::move(f.second));
            return envOk(page(rows, integerOf(d, "PageIndex").value_or(0), integerOf(d, "PageSize").value_or(0)));
        });

    envelopeRoute(
        server, st, LocalHost::Merchant, p, "/v3/Merchants/GetMerchantsByName", false,
        [st](const Context&, const std::string&, const Json& d) {
            const std::string city = fixtureText(d, "City"), name = fixtureText(d, "MerchantName");
            // A filter that is 0, missing or unreadable is switched off. The city is not optional
            // in that way: it is compared in all cases, so a search without one does not bring up
            // the merchants of every city.
            const std::int64_t area = integerOf(d, "AreaId").value_or(0),
                               category = integerOf(d, "CategoryId").value_or(0),
                               sort = integerOf(d, "SortType").value_or(0);
            const auto from = callerPositionOf(d);
            // Holds pointers into the kept fixture instead of copies, which works because
            // fixtureList returns a reference. Only the sorted result is turned into rows.
            std::vector<const Json*> found;
            for (const auto& m : fixtureList(st->merchants(), "merchants")) {
                if (m.value("City", "") != city) continue;
                if (!name.empty() && m.value("MerchantsName", "").find(name) == std::string::npos) continue;
                // The area asked for may be of the third or the fourth level, and the category may
                // be a main or a sub category, so each is compared with both fields of the
                // merchant and one match is enough.
                if (area && m.value("third_area_id", 0) != area && m.value("fourth_area_id", 0) != area) continue;
                if (category && m.value("CategoryId", 0) != category && m.value("ParentCategoryId", 0) != category)
                    continue;
                found.push_back(&m);
            }
            // Sort type 1 puts the newest first by comparing "CreatedOn" as text, which gives the
            // order of time as long as the texts run from year down to day. Any other type sorts
            // by distance. Without a position the comparison is false for every pair, and the
            // stable sort leaves the list as it was.
            std::stable_sort(found.begin(), found.end(), [&](const Json* a, const Json* b) {
                if (sort == 1) return a->value("CreatedOn", "") > b->value("CreatedOn", "");
                // Without a position the catalogue's own order.
                return from && merchantKm(*from, *a) < merchantKm(*from, *b);
            });
            Json rows = Json::array();
            for (const Json* m : found) rows.push_back(listRow(*m, from));
            return envOk(page(rows, integerOf(d, "PageIndex").value_or(0), integerOf(d, "PageSize").value_or(0)));
        });

    envelopeRoute(
        server, st, LocalHost::Merchant, p, "/v3/Merchants/GetMerchants", false,
        [st](const Context&, const std::string&, const Json& d) {
            const Json* m = st->merchant(fixtureText(d, "MerId"));
            if (!m) return envReply(404, "商户不存在");
            // Works on a copy, as the fields that only serve the search and the lists are removed
            // from it before it is sent.
            Json out = *m;
            for (const char* k : {"City", "CategoryId", "ParentCategoryId", "Category", "AddressDetail", "CreatedOn"})
                out.erase(k);
            // The count, the average and the comment shown below all come from this one list, so
            // they agree with each other and with the Comments call, whose rows come from
            // commentsOf as well.
            auto comments = commentsOf(*st, m->value("MerId", ""));
            double sum = 0;
            for (const auto& c : comments) sum += c.json.value("stars", 0.0);
            out["CommentCount"] = comments.size();
            // Averages fixture and posted comments together to one decimal: stars 5, 4 and 4 sum
            // to 13, 13 / 3 = 4.333, which goes out as 4.3. Without comments the average is 0 and
            // nothing is divided by zero.
            out["AverageStars"] = comments.empty() ? 0.0 : std::round(sum / comments.size() * 10) / 10;
            out["Distance"] = 0;
            out["Aptitudes"] = Json::array();
            if (!comments.empty()) {
                Json c = comments.front().json;
                // 1 is the value the Comments call gives a comment its caller has not liked. No
                // member is looked up here, so it is the same for everybody.
                c["is_favorite"] = 1;
                out["Comment"] = c;
            }
            return envOk(out);
        });

    envelopeRoute(server, st, LocalHost::Merchant, p, "/v3/Pub/GetCities", false,
                  [st](const Context&, const std::string&, const Json&) {
                      const Json& f = st->merchants();
                      Json hot = Json::array();
                      // Hot cities are kept by name only and are looked up here to get their full
                      // entries. They come out in the order of the hot list, and a name that no
                      // city bears is left out without an error.
                      for (const auto& name : f.value("hotCities", Json::array()))
                          for (const auto& c : f.value("cities", Json::array()))
                              if (c.value("Name", "") == name) hot.push_back(c);
                      return envOk(Json{{"Cities", f.value("cities", Json::array())}, {"HotCities", hot}});
                  });

    envelopeRoute(
        server, st, LocalHost::Merchant, p, "/v3/Merchants/AddComment", true,
        [st](const Context& ctx, const std::string& member, const Json& d) {
            if (fixtureText(d, "userId") != member) return envReply(403, "用户信息不符");
            const std::string orderId = fixtureText(d, "orderId"), type = fixtureText(d, "orderType"),
                              merId = fixtureText(d, "merId");
            const std::string content = fixtureText(d, "content");
            auto stars = integerOf(d, "stars");
            // A missing or unreadable rating is refused together with one outside 1 to 5, so
            // *stars can be used freely from here on.
            if (!stars || *stars < 1 || *stars > 5) return envReply(400, "请选择评分");
            if (content.empty()) return envReply(400, "请输入评价内容");
            // Counts characters, not bytes, by skipping the UTF-8 continuation bytes. 255 Chinese
            // characters of three bytes each are 765 bytes long and still pass.
            std::size_t chars = 0;
            for (unsigned char c : content) chars += (c & 0xC0) != 0x80;
            if (chars > 255) return envReply(400, "评价内容不能超过255个字");
            // The list of photos must be there even when it is empty: a request without "photos"
            // is refused with the same message as one with seven.
            const Json* photos = d.contains("photos") && d.at("photos").is_array() ? &d.at("photos") : nullptr;
            if (!photos || photos->size() > 6) return envReply(400, "最多上传6张图片");
            // Takes the upload key from each photo. A photo without a readable "Url" gives an
            // empty key, which is left for claimUploads to judge along with the others.
            std::vector<std::string> keys;
            for (const auto& ph : *photos) keys.push_back(fixtureText(ph, "Url"));
            // Maps the client's order type to the kind stored in local_orders. The kind goes into
            // the queries below together with the order number, so an order is found only under
            // its own type.
            const char* kind = type == "1" ? "merchant" : type == "2" ? "travel" : type == "3" ? "billiards" : nullptr;
            if (!kind) return envReply(400, "订单类型错误");
            // A travel order is named as its list shows it, "T" and the order number.
            const std::string o2o =
                type == "2" && orderId.size() > 1 && orderId[0] == 'T' ? orderId.substr(1) : orderId;
            // The portrait is the member's own, not whatever address the client names.
            std::string portrait;
            if (auto record = ctx.server.member(member); record && record->contains("userLogo"))
                portrait = keptAddress(fixtureText(record->at("userLogo"), "imageUrl") +
                                           fixtureText(record->at("userLogo"), "imageFileType"),
                                       ctx.server.baseUrl());
            const std::string name = maskedCommenter(commenterName(ctx.server, member));
            // The database work runs inside a lambda whose return leaves only the lambda. Refusals
            // are therefore put into this variable and tested again after withDb, before the
            // success reply is made.
            Json refusal;
            Json pics = Json::array();
            std::int64_t comId = 0;
            // The order checked and the comment kept in one commit: two comments at once store one.
            st->withDb([&](sqlite3* db) {
                StateTransaction tx(db, "local comments");
                {
                    // The block ends the read before the writes begin. A missing order and another
                    // member's order get the same answer, so the reply does not tell whether a
                    // number exists. Then the order must belong to this merchant, be paid (status
                    // 1) and not carry a comment yet.
                    SqlStatement q(
                        db, "SELECT user_id, mer_id, status, commented FROM local_orders WHERE o2o = ? AND kind = ?");
                    q.bind(1, o2o).bind(2, kind);
                    if (!q.step() || q.text(0) != member)
                        refusal = envReply(404, "订单不存在");
                    else if (q.text(1) != merId)
                        refusal = envReply(400, "订单与商户不符");
                    else if (q.integer(2) != 1)
                        refusal = envReply(400, "订单未支付，不能评价");
                    else if (q.integer(3) != 0)
                        refusal = envReply(400, "该订单已评价");
                }
                if (!refusal.is_null()) return;
                // Comment numbers begin at 90001: with no rows the query gives 90000 + 1. The
                // number is taken inside the transaction, so a second comment made at the same
                // time cannot be given the same one. It has to be known before the uploads are
                // claimed, because they are tied to it.
                SqlStatement n(db, "SELECT COALESCE(MAX(com_id), 90000) + 1 FROM local_comments");
                if (n.step()) comId = n.integer(0);
                // Only pictures this member stored and no comment holds yet.
                if (!claimUploads(db, member, keys, comId)) {
                    refusal = envReply(400, "图片无效，请重新上传");
                    return;
                }
                // A photo's id is the comment's number with a counter written after it, so comment
                // 90001 has photos "900011" and "900012". With at most six photos the counter
                // stays a single digit.
                int k = 0;
                for (const auto& key : keys)
                    pics.push_back(Json{{"ph_id", std::to_string(comId) + std::to_string(++k)},
                                        {"Url", storedPhotoUrl(ctx.server, key)},
                                        {"com_id", std::to_string(comId)}});
                SqlStatement ins(
                    db,
                    "INSERT INTO local_comments(com_id, mer_id, user_id, user_name, stars, content, created, "
                    "head_pic, pics) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
                // The rating is stored as text and read back with atof in commentsOf. The name is
                // stored masked already, so the comments table never holds the full phone or card
                // number.
                ins.bind(1, comId).bind(2, merId).bind(3, member).bind(4, name).bind(5, std::to_string(*stars));
                ins.bind(6, content).bind(7, nowMs(ctx.server)).bind(8, portrait).bind(9, pics.dump());
                ins.run();
                // Uses up the order's one comment in the same transaction as the insert. The check
                // of "commented" above and CheckUserComment both read this mark.
                SqlStatement up(db, "UPDATE local_orders SET commented = 1 WHERE o2o = ? AND kind = ?");
                up.bind(1, o2o).bind(2, kind);
                up.run();
                tx.commit();
            });
            if (!refusal.is_null()) return refusal;
            return envOk(Json{{"com_id", comId}});
        });

    queryRoute(server, p, "/Merchants/GetCategorys", [st](const Context&, const std::string&) {
        // A copy of the categories, since the counts are written into it on each request while the
        // fixture keeps none.
        Json cats = st->merchants().value("categories", Json::array());
        const Json merchants = fixtureList(st->merchants(), "merchants");
        for (auto& c : cats) {
            std::int64_t total = 0;
            for (auto& s : c["SubCategorys"]) {
                // Counts the merchants whose own category is this sub category. The main
                // category's number is the sum of its sub categories, 3 and 2 giving 5, so a
                // merchant filed directly under a main category is in neither count.
                std::int64_t n = std::count_if(merchants.begin(), merchants.end(), [&](const Json& m) {
                    return m.value("CategoryId", 0) == s.value("CaId", 0);
                });
                s["MerchantCount"] = n;
                total += n;
            }
            c["MerchantCount"] = total;
        }
        return resultReply(1, cats, "");
    });

    queryRoute(server, p, "/Merchants/GetAreasByCity", [st](const Context& ctx, const std::string&) {
        const std::string* city = ctx.request.queryField("City");
        const Json areas = st->merchants().value("areas", Json::object());
        // A city without areas is answered with an empty list in place of a null, so the client
        // can read "Data" as a list in both cases.
        if (!city || !areas.contains(*city)) return resultReply(0, Json::array(), "暂无该城市的区域信息");
        return resultReply(1, areas.at(*city), "");
    });

    queryRoute(server, p, "/Merchants/Comments", [st](const Context& ctx, const std::string& member) {
        auto q = [&](const char* k) {
            const std::string* v = ctx.request.queryField(k);
            return v ? *v : std::string();
        };
        // Query fields are text; wrapping them in an object lets integerOf read them by the same
        // rules as the envelope's data, with anything unreadable ending as 0.
        Json fields{{"Type", q("Type")}, {"pageIndex", q("pageIndex")}, {"pageSize", q("pageSize")}};
        auto rows = commentsOf(*st, q("MerId"));
        Json out = Json::array();
        for (auto& r : rows) {
            // Type 1 asks for comments with pictures only. The filter runs before the list is cut
            // into pages, so the pages are counted over the filtered comments and come out full.
            if (integerOf(fields, "Type").value_or(0) == 1 && r.json.value("pics", Json::array()).empty()) continue;
            bool liked = false;
            if (!member.empty())
                st->withDb([&](sqlite3* db) {
                    SqlStatement l(db, "SELECT 1 FROM local_likes WHERE com_id = ? AND user_id = ?");
                    l.bind(1, r.json.value("com_id", std::int64_t{0})).bind(2, member);
                    liked = l.step();
                });
            // The value reads the other way round from its name: 0 means this member has liked the
            // comment already, 1 that the like is still open. A caller without a session gets 1
            // everywhere.
            r.json["is_favorite"] = liked ? 0 : 1;
            out.push_back(r.json);
        }
        return resultReply(
            1, page(out, integerOf(fields, "pageIndex").value_or(0), integerOf(fields, "pageSize").value_or(0)), "");
    });

    queryRoute(server, p, "/Merchants/FavoritComment", [st](const Context& ctx, const std::string& member) {
        if (member.empty()) return resultReply(0, nullptr, "请先登录");
        const std::string* id = ctx.request.queryField("CommentId");
        Json f{{"id", id ? *id : ""}};
        auto comId = integerOf(f, "id");
        // A comment can come from the fixture or from a member, so both places are searched before
        // a like is stored. Without this a like could be kept for a number that no comment has.
        bool exists = false;
        if (comId) {
            for (const auto& c : fixtureList(st->merchants(), "comments"))
                if (c.value("com_id", std::int64_t{0}) == *comId) exists = true;
            st->withDb([&](sqlite3* db) {
                SqlStatement q(db, "SELECT 1 FROM local_comments WHERE com_id = ?");
                q.bind(1, *comId);
                exists = exists || q.step();
            });
        }
        if (!exists) return resultReply(0, nullptr, "评论不存在");
        int changes = 0;
        st->withDb([&](sqlite3* db) {
            // A like is one row for each comment and member. A second like meets the row already
            // there and is ignored, and the count of changed rows is then 0, which is how the
            // repeated like is recognised without a query beforehand. The count must be read
            // before anything else is written on this connection.
            SqlStatement ins(db, "INSERT OR IGNORE INTO local_likes(com_id, user_id) VALUES(?, ?)");
            ins.bind(1, *comId).bind(2, member);
            ins.run();
            changes = sqlite3_changes(db);
        });
        return changes ? resultReply(1, nullptr, "") : resultReply(0, nullptr, "您已经点过赞了");
    });

    queryRoute(server, p, "/Merchants/CheckUserComment", [st](const Context& ctx, const std::string& member) {
        if (member.empty()) return resultReply(0, nullptr, "请先登录");
        const std::string* merId = ctx.request.queryField("MerId");
        bool may = false;
        st->withDb([&](sqlite3* db) {
            // Asks for an order with the state AddComment demands: paid, at this merchant and
            // without a comment. The kind is not part of the question, so travel and billiards
            // orders count as well.
            SqlStatement q(
                db, "SELECT 1 FROM local_orders WHERE user_id = ? AND mer_id = ? AND status = 1 AND commented = 0");
            q.bind(1, member).bind(2, merId ? *merId : "");
            may = q.step();
        });
        return may ? resultReply(1, nullptr, "") : resultReply(0, nullptr, "您在该商户没有待评价的订单");
    });

    queryRoute(server, p, "/Merchants/Get7NiuUpToken", [st](const Context& ctx, const std::string& member) {
        if (member.empty()) return resultReply(0, nullptr, "请先登录");
        // The token is issued for this member, and AddComment later accepts only pictures stored
        // by the member who writes the comment, so both calls have to come from the same one.
        return resultReply(1, issueUploadToken(*st, ctx.server, member), "");
    });
}

// ---- orders of the order centre ----

struct LocalOrderRow {
    // One order of local_orders. The same order has three numbers: o2o is the one lists and
    // comments use, trade goes beside it in the replies, and payId is its id in the ledger and at
    // the cashier. Lookups in the ledger must use payId and those in local_orders normally o2o.
    std::string o2o, kind, trade, payId, userId, merId, merName, merLogo;
    Cents amount = 0;
    // Coupons are whole pieces and the amount is in cents. A status of 0 waits for payment and 1
    // is paid; created is in milliseconds.
    std::int64_t coupons = 0, status = 0, created = 0, commented = 0, byMerchant = 0;
    // Depends on the kind: a travel order keeps its day of use, ticket name, saving and tickets, a
    // billiards order the table order it pays for, and a merchant order an empty object.
    Json detail;
};

// The column's name becomes part of the SQL text, so it must be a name written in the code and
// never something from a request. The value is bound as a parameter and may be anything.
std::optional<LocalOrderRow> findOrder(LocalState& st, const char* column, const std::string& value) {
    std::optional<LocalOrderRow> out;
    st.withDb([&](sqlite3* db) {
        std::string sql = std::string(
                              "SELECT o2o, kind, c2b_trade, c2b_id, user_id, mer_id, mer_name, mer_logo, amount_cents, "
                              "coupons, status, created, commented, by_merchant, detail FROM local_orders WHERE ") +
                          column + " = ?";
        SqlStatement q(db, sql.c_str());
        q.bind(1, value);
        // Leaves the lambda with `out` still empty, which is how a missing order is reported to
        // the caller.
        if (!q.step()) return;
        LocalOrderRow r;
        r.o2o = q.text(0);
        r.kind = q.text(1);
        r.trade = q.text(2);
        r.payId = q.text(3);
        r.userId = q.text(4);
        r.merId = q.text(5);
        r.merName = q.text(6);
        // The logo is stored without the server's address and gets the present base address when
        // it is read, so orders kept from an earlier run still show their pictures.
        r.merLogo = servedAddress(q.text(7), st.server().baseUrl());
        r.amount = q.integer(8);
        r.coupons = q.integer(9);
        r.status = q.integer(10);
        r.created = q.integer(11);
        r.commented = q.integer(12);
        r.byMerchant = q.integer(13);
        r.detail = Json::parse(q.text(14), nullptr, false);
        out = r;
    });
    return out;
}

// Makes an order; one with money to pay becomes payable at the cashier, one of cash coupons only
// is paid at once. Either way its coupons leave the member's account as it is made, held by its
// order in the ledger. Nothing when the account is short: the caller refuses the request, and its
// rollback takes back the row and the numbers written here.
std::optional<LocalOrderRow> placeOrder(const Local& st, Server& server, const std::string& kind,
                                        const std::string& userId, const std::string& merId, const std::string& merName,
                                        const std::string& merLogo, Cents amount, std::int64_t coupons, bool byMerchant,
                                        const Json& detail) {
    // The steps depend on each other: the numbers come first, then the row, then the cashier order
    // that holds the coupons. By the time a short account shows, the row and the numbers are
    // written, which is why the callers throw a Refusal on an empty result instead of returning
    // one.
    LocalOrderRow r;
    r.o2o = st->nextNumber("O2O");
    r.trade = st->nextNumber("C2B");
    // The cashier's order id: the ledger's one sequence, so it never meets another business's order.
    r.payId = std::to_string(server.ledger().nextOrderNumber());
    r.kind = kind;
    r.userId = userId;
    r.merId = merId;
    r.merName = merName;
    r.merLogo = merLogo;
    r.amount = amount;
    r.coupons = coupons;
    r.created = nowMs(server);
    r.byMerchant = byMerchant;
    r.detail = detail;
    // Stores the order as waiting for payment, since r.status is still 0 here. Only the stored
    // logo is turned into its kept form; the row handed back to the caller holds the address as it
    // was given.
    st->withDb([&](sqlite3* db) {
        SqlStatement ins(db,
                         "INSERT INTO local_orders(o2o, kind, c2b_trade, c2b_id, user_id, mer_id, mer_name, mer_logo, "
                         "amount_cents, coupons, status, created, by_merchant, detail) "
                         "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        ins.bind(1, r.o2o).bind(2, kind).bind(3, r.trade).bind(4, r.payId).bind(5, userId).bind(6, merId);
        ins.bind(7, merName)
            .bind(8, keptAddress(merLogo, server.baseUrl()))
            .bind(9, amount)
            .bind(10, coupons)
            .bind(11, r.status);
        ins.bind(12, r.created).bind(13, static_cast<std::int64_t>(byMerchant)).bind(14, detail.dump());
        ins.run();
    });
    // Then the ledger takes the coupons, held by the order's own cashier order (amount 0: paid at
    // once), and its statement names the order as the list shows it.
    if (!st->offerAtCashier(r.payId, r.trade, userId, amount, coupons)) return std::nullopt;
    // With no money due there is nothing for the cashier to do, so the payment of 0 is made at
    // once. The row in the database and the copy returned are both set to paid, so the caller does
    // not see an order as waiting that is stored as paid.
    if (amount == 0 && server.ledger().pay(cashier::kLocal, r.payId, 0)) {
        st->markPaid(r.o2o);
        r.status = 1;
    }
    return r;
}

// Writes an order in the order centre's form, with texts throughout. Two fields tell how it is
// paid: a paid order of 0 cents and 5 coupons has "Coupon" "5", "Pay_way" "现金券支付", "AmountType"
// "0" and "Is_Coupon" "1". "Pay_way" stays empty until the order is paid.
Json orderInfoOf(const LocalOrderRow& r) {
    return Json{{"UserId", r.userId},
                {"MerchantId", r.merId},
                {"MerchantsName", r.merName},
                {"MerchantsLogo", r.merLogo},
                {"OrderNo", r.o2o},
                {"O2O_Order_Number", r.o2o},
                {"C2B_Order_Number", r.trade},
                {"C2B_Order_ID", r.payId},
                {"CreateOn", chinaTime(r.created)},
                {"Coupon", std::to_string(r.coupons)},
                {"Amount", moneyText(r.amount)},
                {"Pay_way", r.status == 1 ? (r.amount > 0 ? "在线支付" : "现金券支付") : ""},
                {"OrderType", r.byMerchant ? "商家收款" : "买单"},
                {"AmountType", r.amount > 0 ? "1" : "0"},
                {"Status", r.status == 1 ? "已支付" : "待支付"},
                {"Is_Coupon", r.amount == 0 ? "1" : "0"},
                {"IsComment", r.commented ? "1" : "0"}};
}

// One use of a billiards table, from switching it on to paying. o2o names the cashier order made
// last for it and is empty if there was none; `paid` is what a card payment sets.
struct TableOrder {
    std::string orderId, userId, merId, tableId, payType, o2o;
    std::int64_t started = 0, paid = 0;
    // Empty while the table is running. The bill then counts up to the present, and once it is set
    // the bill no longer grows.
    std::optional<std::int64_t> ended;
};

// `where` is SQL written in the code with one or two placeholders for a and b. If several rows
// match, the one started last is returned, which is what makes "the member's order on this table"
// mean the latest.
std::optional<TableOrder> tableOrder(LocalState& st, const char* where, const std::string& a,
                                     const std::string& b = "") {
    std::optional<TableOrder> out;
    st.withDb([&](sqlite3* db) {
        std::string sql = std::string(
                              "SELECT order_id, user_id, mer_id, table_id, started, ended, paid, pay_type, o2o FROM "
                              "local_tables WHERE ") +
                          where + " ORDER BY started DESC LIMIT 1";
        SqlStatement q(db, sql.c_str());
        q.bind(1, a);
        // The second value is bound only when it is given. A condition with two placeholders
        // therefore needs a non-empty b: an unbound one counts as NULL, and a comparison with NULL
        // matches no row.
        if (!b.empty()) q.bind(2, b);
        if (!q.step()) return;
        TableOrder t;
        t.orderId = q.text(0);
        t.userId = q.text(1);
        t.merId = q.text(2);
        t.tableId = q.text(3);
        t.payType = q.text(7);
        t.o2o = q.text(8);
        t.started = q.integer(4);
        t.paid = q.integer(6);
        // Keeps a NULL end apart from a number. Read as a plain integer, a NULL would become 0 and
        // a running table would look as if it had ended in 1970.
        if (auto e = q.optText(5)) t.ended = std::stoll(*e);
        out = t;
    });
    return out;
}

// Paid from the card, or through the cashier (the order centre's order of the table is paid).
bool tablePaid(LocalState& st, const TableOrder& o) {
    // A card payment is noted on the table itself, a cashier payment on the order it points to. A
    // stored `paid` of 0 alone therefore does not show that the bill is open, and queries with
    // "paid = 0" only find candidates that still have to go through this function.
    if (o.paid) return true;
    if (o.o2o.empty()) return false;
    auto r = findOrder(st, "o2o", o.o2o);
    return r && r->status == 1;
}

// How a paid table order was paid ("会员卡支付", "微信支付", ...); one paid at the cashier before its
// way was kept reads "在线支付". Empty while unpaid.
std::string tablePayType(LocalState& st, const TableOrder& o) {
    if (!tablePaid(st, o)) return {};
    return o.payType.empty() ? "在线支付" : o.payType;
}

// Closes the table's earlier cashier order, giving back to the member what was paid towards it
// (wallet parts, the coupons it held): a new order of the whole bill, or the card, takes its place.
// A refusal when that order was paid meanwhile.
std::optional<Json> dropCashierOrder(LocalState& st, Server& server, const TableOrder& o, const std::string& member) {
    // Returning nothing means that the caller may go on, whether or not there was an order to
    // close; a value is a refusal to be sent.
    if (o.o2o.empty()) return std::nullopt;
    auto earlier = findOrder(st, "o2o", o.o2o);
    if (!earlier) return std::nullopt;
    auto& ledger = server.ledger();
    // The ledger decides, not the local row: the payment may have arrived since the bill was read.
    // If the cancel fails because the order is paid, the new payment is refused. If it fails for
    // another reason, such as an order closed already, the local row is still marked closed and
    // the caller goes on.
    if (!ledger.cancel(cashier::kLocal, earlier->payId, member, CloseReason::Replaced)) {
        auto now = ledger.find(cashier::kLocal, earlier->payId);
        if (now && now->status == PayStatus::Paid) return envReply(400, "订单已支付");
    }
    st.markClosed(earlier->o2o);
    return std::nullopt;
}

// Registers the order centre: counts, lists and states of orders, and the bill a member pays at a
// merchant. Its envelope calls and its forms prove the member in different ways, but the handlers
// of both receive that member from the wrapper.
void registerOrderCentre(Server& server, const Local& st) {
    const std::string p = prefixOf(server, "localOrderCentreBase", "/o2o/ordercentre");

    envelopeRoute(server, st, LocalHost::OrderCentre, p, "/common/GetExperience", true,
                  [st](const Context& ctx, const std::string& member, const Json& d) {
                      if (fixtureText(d, "userId") != member) return envReply(403, "用户信息不符");
                      if (fixtureText(d, "type") != "5") return envReply(400, "分享类型错误");
                      const std::string merId = fixtureText(d, "merchantId");
                      std::string name;
                      // The id may name a merchant or a sight, and both catalogues are asked.
                      // Should both know it, the sight's name replaces the merchant's.
                      if (const Json* m = st->merchant(merId)) name = m->value("MerchantsName", "");
                      if (const Json* s = st->sight(merId)) name = s->value("touristName", "");
                      if (name.empty()) return envReply(404, "商户不存在");
                      // The price is only put into the text to share and is not charged to anyone,
                      // so the client's own figure is used as long as it reads as money; otherwise
                      // the text says 0.
                      std::string price = fixtureText(d, "price");
                      if (!parseMoney(price)) price = "0";
                      return envOk(Json{
                          {"msg", "我在" + name + "消费，用现金券省了" + price + "元，一起来Vantoria会员俱乐部吧！"},
                          {"url", ctx.server.baseUrl() + "/m/share/local?merId=" + merId}});
                  });

    envelopeRoute(
        server, st, LocalHost::OrderCentre, p, "/v3/OrderCommon/MyUnPayOrder", true,
        [st](const Context& ctx, const std::string& member, const Json& d) {
            if (fixtureText(d, "uId") != member) return envReply(403, "用户信息不符");
            // Seeding comes before the counting, so the fixture orders are already included the
            // first time the member opens the page.
            seedLocalOrderFixtures(*st, ctx.server, member);
            std::int64_t shop = 0, travelCount = 0, billiardsCount = 0;
            st->withDb([&](sqlite3* db) {
                // Rows of kind "billiards" are counted by the query but not used: they are only
                // cashier orders for a table, which is counted below from local_tables. Using both
                // would count one table twice.
                SqlStatement q(
                    db, "SELECT kind, COUNT(*) FROM local_orders WHERE user_id = ? AND status = 0 GROUP BY kind");
                q.bind(1, member);
                while (q.step()) {
                    if (q.text(0) == "merchant") shop += q.integer(1);
                    if (q.text(0) == "travel") travelCount += q.integer(1);
                }
            });
            // The ids are collected first and looked at after withDb has returned, because
            // tableOrder and tablePaid open the database for themselves.
            std::vector<std::string> tables;
            st->withDb([&](sqlite3* db) {
                SqlStatement b(db, "SELECT order_id FROM local_tables WHERE user_id = ? AND paid = 0");
                b.bind(1, member);
                while (b.step()) tables.push_back(b.text(0));
            });
            // Drops tables whose bill was paid at the cashier. A table still running counts as an
            // unpaid order too, since its end is not part of the test.
            for (const auto& id : tables)
                if (auto o = tableOrder(*st, "order_id = ?", id); o && !tablePaid(*st, *o)) ++billiardsCount;
            return envOk(Json{{"ShopOrder", shop}, {"TravelOrder", travelCount}, {"BilliardsOrder", billiardsCount}});
        });

    formRoute(server, st, p, "/vtrorder/OrderList", [st](const Context& ctx, const std::string& member) {
        Json f = Json::object();
        for (const auto& [k, v] : ctx.request.form) f[k] = v;
        // A missing or unreadable status is taken as 0, the orders waiting for payment.
        const std::int64_t status = integerOf(f, "Status").value_or(0);
        seedLocalOrderFixtures(*st, ctx.server, member);
        // Only the page asked for is read, however many orders the member has.
        const std::int64_t index = integerOf(f, "PageIndex").value_or(0), size = integerOf(f, "PageSize").value_or(0);
        Json rows = Json::array();
        std::vector<std::string> ids;
        // The upper limits keep (index - 1) * size at or below 10^12, far from overflowing 64
        // bits. Numbers outside the limits skip the query and give an empty list, not an error.
        if (index >= 1 && size >= 1 && index <= 1000000 && size <= 1000000)
            st->withDb([&](sqlite3* db) {
                // The order number settles orders made in the same millisecond. Without it their
                // order could change between two requests, and one of them could show on two pages
                // or on none. Page 3 of size 20 reads LIMIT 20 OFFSET 40.
                SqlStatement q(db,
                               "SELECT o2o FROM local_orders WHERE user_id = ? AND kind = 'merchant' AND status = ? "
                               "ORDER BY created DESC, o2o DESC LIMIT ? OFFSET ?");
                q.bind(1, member).bind(2, status).bind(3, size).bind(4, (index - 1) * size);
                while (q.step()) ids.push_back(q.text(0));
            });
        for (const auto& id : ids)
            if (auto r = findOrder(*st, "o2o", id)) rows.push_back(orderInfoOf(*r));
        return resultReply(1, Json{{"Details", rows}}, "");
    });

    formRoute(server, st, p, "/vtrorder/GetLatestOrder", [st](const Context& ctx, const std::string& member) {
        std::string latest;
        // A merchant's order waits ten minutes. One of coupons only is paid as it is made: it is
        // answered once, so the pay code shows its result once and never takes it for a new bill.
        const std::int64_t since = nowMs(ctx.server) - 10 * 60 * 1000;
        st->withDb([&](sqlite3* db) {
            // Looks only at orders a merchant made, not at those the member placed through Create.
            // An order with money due is found again on each call until it is paid or ten minutes
            // old; a paid one is found only if no money was due and it was not announced before.
            SqlStatement q(db,
                           "SELECT o2o FROM local_orders WHERE user_id = ? AND kind = 'merchant' AND by_merchant = 1 "
                           "AND (status = 0 OR (status = 1 AND amount_cents = 0 AND o2o NOT IN "
                           "(SELECT o2o FROM local_announced))) AND created >= ? ORDER BY created DESC LIMIT 1");
            q.bind(1, member).bind(2, since);
            if (q.step()) latest = q.text(0);
            if (latest.empty()) return;
            // Every order answered is noted, also an unpaid one, for which the note has no effect
            // on later calls. It is written in the same database call as the search, before the
            // reply is made.
            SqlStatement seen(db, "INSERT OR IGNORE INTO local_announced(o2o) VALUES(?)");
            seen.bind(1, latest);
            seen.run();
        });
        // The full order is read after the search has finished, through the same function as the
        // lists, so the pay code shows it in the same form.
        auto r = latest.empty() ? std::nullopt : findOrder(*st, "o2o", latest);
        return r ? resultReply(1, orderInfoOf(*r), "") : resultReply(0, nullptr, "暂无待支付订单");
    });

    formRoute(server, st, p, "/vtrorder/Create", [st](const Context& ctx, const std::string& member) {
        auto field = [&](const char* k) {
            const std::string* v = ctx.request.formField(k);
            return v ? *v : std::string();
        };
        const Json* m = st->merchant(field("MerId"));
        if (!m) return resultReply(0, nullptr, "商户不存在");
        if (m->value("IsBankEnable", 0) == 0) return resultReply(0, nullptr, "该商户暂不支持在线买单");
        // The amount is the bill the member types in, while the merchant's name and logo come from
        // the fixture. The form's own mistakes are refused before firstSubmission is asked, so
        // such a form does not use up the submission.
        auto amount = parseMoney(field("Amount"));
        Json f{{"c", field("Coupon")}};
        auto coupons = integerOf(f, "c");
        if (!amount || *amount < 0 || !coupons) return resultReply(0, nullptr, "金额格式错误");
        // An order of coupons alone is allowed, and so is one of money alone; only the order of
        // nothing is refused.
        if (*amount == 0 && *coupons == 0) return resultReply(0, nullptr, "请输入消费金额");
        if (field("CardNo") != memberText(ctx.server, member, "memberCardNumber"))
            return resultReply(0, nullptr, "会员卡号不符");
        // The same bill sent again (a replay, or a second tap) places nothing.
        if (!ctx.firstSubmission()) return resultReply(0, nullptr, "订单已提交，请勿重复提交");
        // byMerchant is false here, which keeps the member's own orders out of GetLatestOrder; the
        // detail of a merchant order is empty.
        auto r = placeOrder(st, ctx.server, "merchant", member, m->value("MerId", ""), m->value("MerchantsName", ""),
                            m->value("Logo", ""), *amount, *coupons, false, Json::object());
        // Its numbers and the submission were taken already: they go back with the refusal.
        if (!r) throw Refusal{resultReply(0, nullptr, "现金券不足")};
        return resultReply(1, Json{{"C2B_trade_no", r->trade}, {"O2O_trade_no", r->o2o}, {"C2B_Order_ID", r->payId}},
                           "");
    });

    formRoute(server, st, p, "/vtrorder/CheckOrder", [st](const Context& ctx, const std::string& member) {
        auto field = [&](const char* k) {
            const std::string* v = ctx.request.formField(k);
            return v ? *v : std::string();
        };
        auto r = findOrder(*st, "o2o", field("O2O_Order_Number"));
        // Both numbers must belong to the same order of this member. Whatever differs, the answer
        // is that there is no such order, so nothing is told about other members' orders.
        if (!r || r->userId != member || r->kind != "merchant" || r->trade != field("C2B_Order_Number"))
            return resultReply(0, nullptr, "订单不存在");
        if (field("CardNo") != memberText(ctx.server, member, "memberCardNumber"))
            return resultReply(0, nullptr, "会员卡号不符");
        // Compared as text with the stored number, so "05" does not match 5. The coupons were
        // fixed when the order was made and cannot be changed at this step.
        if (field("Coupon") != std::to_string(r->coupons)) return resultReply(0, nullptr, "订单金额有误");
        // "Result" is 1 in both successful answers, and "IsSucc" tells them apart: 0 means that
        // the order is paid and nothing is left to do, 1 that the money can now be paid at the
        // cashier.
        if (r->status == 1) return resultReply(1, Json{{"IsSucc", 0}}, "订单已支付");
        // Its coupons were taken when it was made; what is left is the money, at the cashier.
        auto payable = ctx.server.ledger().find(cashier::kLocal, r->payId);
        // The ledger is asked because an order may have been closed there. Only one that still
        // waits for payment in the ledger may go on to the cashier.
        if (!payable || payable->status != PayStatus::Unpaid) return resultReply(0, nullptr, "订单已关闭");
        return resultReply(1, Json{{"IsSucc", 1}}, "");
    });

    formRoute(server, st, p, "/OrderCommon/GetOrderStatus", [st](const Context& ctx, const std::string& member) {
        const std::string* no = ctx.request.formField("OrderNo");
        // Any kind of order can be asked for by its number, as there is no test of the kind here.
        // An unpaid one is answered with "Result" 0, the same as an unknown one, and only the
        // remark differs.
        auto r = no ? findOrder(*st, "o2o", *no) : std::nullopt;
        if (!r || r->userId != member) return resultReply(0, nullptr, "订单不存在");
        return r->status == 1 ? resultReply(1, nullptr, "支付成功") : resultReply(0, nullptr, "订单未支付");
    });

    // Stands in for a merchant who makes an order for the member's pay code:
    // /sandbox/local/merchant-order?member=ID&merId=M&amount=YUAN&coupon=N
    server.route(
        "POST", "/sandbox/local/merchant-order",
        [st](const Context& ctx) -> Reply {
            auto q = [&](const char* k) {
                const std::string* v = ctx.request.queryField(k);
                return v ? *v : std::string();
            };
            const Json* m = st->merchant(q("merId"));
            auto amount = parseMoney(q("amount"));
            Json f{{"c", q("coupon")}};
            auto coupons = integerOf(f, "c");
            if (!m || !amount || *amount < 0 || !coupons || (*amount == 0 && *coupons == 0) ||
                !ctx.server.member(q("member")))
                return Context::fail("400", "参数错误");
            // The member is named in the query here and not found through a session, so this call
            // loads it, which deviceMember and queryRoute do for the other routes.
            ctx.server.loadMember(q("member"));
            // Makes the order the same way as a member's own, apart from byMerchant being true;
            // that flag is what lets GetLatestOrder hand it to the pay code.
            auto r = placeOrder(st, ctx.server, "merchant", q("member"), m->value("MerId", ""),
                                m->value("MerchantsName", ""), m->value("Logo", ""), *amount, *coupons, true,
                                Json::object());
            if (!r) throw Refusal{Context::fail("300", "现金券不足")};
            return Context::ok(Json{{"O2O_Order_Number", r->o2o}});
        },
        RouteOptions::open());
}

// ---- billiards ----

struct TableBill {
    // A table's bill, with money in cents and cash coupons kept apart. total() adds up money only
    // and coupons() coupons only; turning one into the other is left to CreateOrder.
    Cents rent = 0, master = 0, drinks = 0;
    std::int64_t rentCoupons = 0, drinkCoupons = 0;
    Json lines = Json::array();
    Cents total() const { return rent + master + drinks; }
    std::int64_t coupons() const { return rentCoupons + drinkCoupons; }
};

// Rent by each hour begun between the clock times the order shows, its money and its cash coupons
// alike: the table's price is per hour, in yuan and whole coupons. Drinks at the hall's member prices.
TableBill billOf(LocalState& st, const TableOrder& o, std::int64_t now) {
    // `now` matters only while the table runs. For a closed one the stored end is used, so the
    // bill asked for before paying and the one charged are the same however much time lies between
    // them.
    TableBill bill;
    const Json* t = st.table(o.merId, o.tableId);
    const Json* h = st.hall(o.merId);
    // If the fixture does not have the table or the hall, the bill stays empty: zero money, zero
    // coupons and no lines.
    if (!t || !h) return bill;
    // Each time is cut to whole seconds before the subtraction, to match the clock times shown.
    // From 10:00:00.900 to 11:00:00.950 the shown times are 3600 seconds apart and cost one hour;
    // the exact 3,600,050 ms would have begun a second. A negative span counts as 0.
    std::int64_t seconds = std::max<std::int64_t>(0, o.ended.value_or(now) / 1000 - o.started / 1000);
    Cents rate = parseMoney(t->value("RateByHour", "0")).value_or(0);
    // Rounds up to whole hours: 0 seconds give 0 hours, 1 and 3600 seconds give 1, and 3601
    // seconds give 2.
    const std::int64_t hours = (seconds + 3599) / 3600;
    bill.rent = rate * hours;
    bill.rentCoupons = hours * std::stoll(t->value("RateCoupon", "0"));
    // The master fee is charged once for a table and does not grow with the hours.
    bill.master = parseMoney(t->value("MasterFee", "0")).value_or(0);
    st.withDb([&](sqlite3* db) {
        // Drinks bought in several orders are added up into one line for each kind, and the lines
        // keep the order in which each kind was first bought.
        SqlStatement q(db,
                       "SELECT gid, SUM(num) FROM local_drinks WHERE order_id = ? GROUP BY gid ORDER BY MIN(rowid)");
        q.bind(1, o.orderId);
        while (q.step()) {
            for (const auto& d : h->at("drinks"))
                if (d.value("Gid", "") == q.text(0)) {
                    // Prices are looked up when the bill is made, as the purchase stores only the
                    // drink and its number. Three drinks at 5.00 yuan and 2 coupons each add 1500
                    // cents and 6 coupons. A drink the hall no longer lists adds neither a line
                    // nor money.
                    Cents each = parseMoney(d.value("Rmb", "0")).value_or(0);
                    std::int64_t coupon = std::stoll(d.value("TeBi", "0"));
                    bill.drinks += each * q.integer(1);
                    bill.drinkCoupons += coupon * q.integer(1);
                    bill.lines.push_back(Json{{"GoodsName", d["Name"]},
                                              {"Num", q.integer(1)},
                                              {"PayAmount", moneyText(each * q.integer(1))},
                                              {"Coupon", std::to_string(coupon * q.integer(1))}});
                }
        }
    });
    return bill;
}

// Registers the life of a table: it is opened, drinks are added while it runs, it is closed, and
// then it is paid by card through PaySettle or at the cashier through CreateOrder. Opening and
// both ways of paying hold one lock, because they check a state and then change it.
void registerBilliards(Server& server, const Local& st) {
    const std::string p = prefixOf(server, "localBilliardsBase", "/o2o/billiards");
    auto own = [](const Json& d, const char* key, const std::string& member) { return fixtureText(d, key) == member; };

    envelopeRoute(server, st, LocalHost::Billiards, p, "/Share/GetBilliardInfo", true,
                  [st, own](const Context& ctx, const std::string& member, const Json& d) {
                      if (!own(d, "uId", member)) return envReply(403, "用户信息不符");
                      const std::string merId = fixtureText(d, "merId"), btId = fixtureText(d, "btId");
                      const Json* t = st->table(merId, btId);
                      if (!t) return envReply(0, "二维码已失效");  // no "data": the code is no longer valid
                      const Json* h = st->hall(merId);
                      // Two different questions: whether anybody is using the table now, and which
                      // order this member had on it last. The second may be closed and waiting for
                      // payment while someone else is already playing.
                      auto running = tableOrder(*st, "table_id = ? AND ended IS NULL", btId);
                      auto mine = tableOrder(*st, "table_id = ? AND user_id = ?", btId, member);
                      // "3" for a disabled table comes before "2" in use and "1" free, so a
                      // disabled table is reported as such even if an order is still running on
                      // it.
                      std::string status = t->value("disabled", false) ? "3" : running ? "2" : "1";
                      Json out{{"MerchantName", h->at("MerchantName")},
                               {"TableName", t->at("TableName")},
                               {"RateByHour", t->at("RateByHour")},
                               {"RateCoupon", t->at("RateCoupon")},
                               {"TableStatus", status},
                               {"TableId", btId},
                               {"MerchantId", merId},
                               {"DiscountList", Json::array()}};
                      // The member's own order on this table, while it runs or waits for payment.
                      if (mine && !tablePaid(*st, *mine)) {
                          TableBill bill = billOf(*st, *mine, nowMs(ctx.server));
                          out["OrderId"] = mine->orderId;
                          out["OrderNum"] = mine->orderId;
                          out["OrderAmount"] = moneyText(bill.total());
                          out["OrderCoupon"] = std::to_string(bill.coupons());
                          out["PayType"] = mine->payType;
                          out["StartTime"] = chinaTime(mine->started);
                          out["EndTime"] = mine->ended ? chinaTime(*mine->ended) : "";
                          // Only an unpaid order gets here, so two states remain: "1" still
                          // running and "0" closed and waiting for payment. The value "2" for paid
                          // appears in GetOrderByOrId and GetOrderList.
                          out["OrderStatus"] = mine->ended ? "0" : "1";
                      } else {
                          out["OrderId"] = "";
                          out["EndTime"] = "";
                          out["OrderStatus"] = "";
                      }
                      return envOk(out);
                  });

    envelopeRoute(server, st, LocalHost::Billiards, p, "/Share/OpenBallTable", true,
                  [st, own](const Context& ctx, const std::string& member, const Json& d) {
                      if (!own(d, "uId", member)) return envReply(403, "用户信息不符");
                      const std::string merId = fixtureText(d, "merId"), btId = fixtureText(d, "btId");
                      const Json* t = st->table(merId, btId);
                      if (!t) return envReply(404, "球台不存在");
                      if (t->value("disabled", false)) return envReply(400, "此球台已禁用");
                      if (!ctx.firstSubmission()) return envReply(400, "请勿重复提交");
                      // Held until the handler returns, from the two checks to the insert. Without
                      // it two members could both find the table free and both open it.
                      std::lock_guard lock(st->tableLock());
                      if (tableOrder(*st, "table_id = ? AND ended IS NULL", btId))
                          return envReply(400, "此球台正被使用");
                      // The stored flag stays 0 after some payments, so a row found here is tested
                      // again with tablePaid; otherwise a member who had paid at the cashier could
                      // be kept from opening another table.
                      auto unpaid = tableOrder(*st, "user_id = ? AND paid = 0", member);
                      if (unpaid && !tablePaid(*st, *unpaid)) return envReply(400, "您还有未支付的球台订单，请先支付");
                      std::string orderId = st->nextNumber("BT");
                      // No end is written, which leaves the row without one; this is the state
                      // that marks a table as running for the lookup above and for billOf.
                      st->withDb([&](sqlite3* db) {
                          SqlStatement ins(db,
                                           "INSERT INTO local_tables(order_id, user_id, mer_id, table_id, started) "
                                           "VALUES(?, ?, ?, ?, ?)");
                          ins.bind(1, orderId).bind(2, member).bind(3, merId).bind(4, btId).bind(5, nowMs(ctx.server));
                          ins.run();
                      });
                      return envOk();
                  });

    envelopeRoute(server, st, LocalHost::Billiards, p, "/Share/GetOrderByOrId", true,
                  [st, own](const Context& ctx, const std::string& member, const Json& d) {
                      if (!own(d, "uId", member)) return envReply(403, "用户信息不符");
                      auto o = tableOrder(*st, "order_id = ?", fixtureText(d, "orId"));
                      // An order of another member or of another hall is answered like one that
                      // does not exist.
                      if (!o || o->userId != member || o->merId != fixtureText(d, "merId"))
                          return envReply(404, "订单不存在");
                      const Json* t = st->table(o->merId, o->tableId);
                      const Json* h = st->hall(o->merId);
                      TableBill bill = billOf(*st, *o, nowMs(ctx.server));
                      // The bill is shown in full and also split: rent, master fee and drinks add
                      // up to "OrderAmount", and the coupons for rent and drinks to "OrderCoupon".
                      // "OrderStatus" is "2" when paid, "0" when closed and unpaid and "1" while
                      // running. For a running table the figures are those of this moment.
                      return envOk(Json{{"OrId", o->orderId},
                                        {"OrderNum", o->orderId},
                                        {"MerchantName", h->at("MerchantName")},
                                        {"OrderAmount", moneyText(bill.total())},
                                        {"OrderCoupon", std::to_string(bill.coupons())},
                                        {"PayType", tablePayType(*st, *o)},
                                        {"TableName", t->at("TableName")},
                                        {"TableNo", t->at("TableNo")},
                                        {"TableId", o->tableId},
                                        {"StartTime", chinaTime(o->started)},
                                        {"EndTime", o->ended ? chinaTime(*o->ended) : ""},
                                        {"RateByHour", t->at("RateByHour")},
                                        {"RateCoupon", t->at("RateCoupon")},
                                        {"MasterFee", moneyText(bill.master)},
                                        {"RateAmount", moneyText(bill.rent)},
                                        {"RateTableCoupon", std::to_string(bill.rentCoupons)},
                                        {"OrderStatus", tablePaid(*st, *o) ? "2"
                                                        : o->ended         ? "0"
                                                                           : "1"},
                                        {"DrinksList", bill.lines},
                                        {"DrinkAmount", moneyText(bill.drinks)},
                                        {"DrinkCoupon", std::to_string(bill.drinkCoupons)}});
                  });

    envelopeRoute(server, st, LocalHost::Billiards, p, "/Share/GetGoodsList", false,
                  [st](const Context&, const std::string&, const Json& d) {
                      const Json* h = st->hall(fixtureText(d, "merId"));
                      if (!h) return envReply(404, "商户不存在");
                      Json rows = Json::array();
                      for (const auto& g : h->at("drinks"))
                          rows.push_back(Json{{"MerId", h->at("MerId")},
                                              {"Name", g["Name"]},
                                              {"SalePrice", g["SalePrice"]},
                                              {"Rmb", g["Rmb"]},
                                              {"TeBi", g["TeBi"]},
                                              {"Gid", g["Gid"]}});
                      // Missing page numbers are an error here, while the other lists of this file
                      // answer them with an empty page.
                      auto size = integerOf(d, "pageSize"), index = integerOf(d, "pageIndex");
                      if (!size || !index) return envReply(400, "分页参数错误");
                      return envOk(page(rows, *index, *size));
                  });

    envelopeRoute(server, st, LocalHost::Billiards, p, "/Share/BuyGoods", true,
                  [st, own](const Context& ctx, const std::string& member, const Json& d) {
                      if (!own(d, "uId", member)) return envReply(403, "用户信息不符");
                      auto o = tableOrder(*st, "order_id = ?", fixtureText(d, "orId"));
                      if (!o || o->userId != member || o->merId != fixtureText(d, "merId"))
                          return envReply(404, "订单不存在");
                      // The bill is settled from the moment the table is closed. A drink added
                      // afterwards could change it while the member is paying.
                      if (o->ended) return envReply(400, "球台已关闭，不能再购买酒水");
                      const Json* h = st->hall(o->merId);
                      const Json list = d.value("BuyList", Json());
                      if (!list.is_array() || list.empty()) return envReply(400, "请选择酒水");
                      // All lines are checked before the first one is stored, so a single wrong
                      // drink refuses the whole purchase and no part of it reaches the bill.
                      std::vector<std::pair<std::string, std::int64_t>> lines;
                      for (const auto& l : list) {
                          // The number must be a JSON integer; "2" as text is refused, although
                          // integerOf would have taken it. Together with the test below each line
                          // buys between 1 and 100.
                          auto num = l.is_object() && l.contains("num") && l["num"].is_number_integer()
                                         ? std::optional<std::int64_t>(l["num"].get<std::int64_t>())
                                         : std::nullopt;
                          std::string gid = fixtureText(l, "goId");
                          bool known = std::any_of(h->at("drinks").begin(), h->at("drinks").end(),
                                                   [&](const Json& g) { return g.value("Gid", "") == gid; });
                          if (!known || !num || *num < 1 || *num > 100) return envReply(400, "酒水信息有误");
                          lines.emplace_back(gid, *num);
                      }
                      if (!ctx.firstSubmission()) return envReply(400, "请勿重复提交");
                      st->withDb([&](sqlite3* db) {
                          // Each purchase adds rows of its own, also for a drink bought before.
                          // billOf adds them up, so nothing has to be updated here.
                          for (const auto& [gid, num] : lines) {
                              SqlStatement ins(db, "INSERT INTO local_drinks(order_id, gid, num) VALUES(?, ?, ?)");
                              ins.bind(1, o->orderId).bind(2, gid).bind(3, num);
                              ins.run();
                          }
                      });
                      return envOk();
                  });

    envelopeRoute(server, st, LocalHost::Billiards, p, "/Share/CloseBallTable", true,
                  [st, own](const Context& ctx, const std::string& member, const Json& d) {
                      if (!own(d, "uId", member)) return envReply(403, "用户信息不符");
                      auto o = tableOrder(*st, "order_id = ?", fixtureText(d, "orId"));
                      // The table's id must match as well as the order's, so a request that names
                      // the wrong table cannot stop the clock of another one.
                      if (!o || o->userId != member || o->merId != fixtureText(d, "merId") ||
                          o->tableId != fixtureText(d, "btId"))
                          return envReply(404, "订单不存在");
                      // A second close is refused instead of writing a later end, which would
                      // lengthen a bill the member has already been shown.
                      if (o->ended) return envReply(400, "球台已关闭");
                      // The time is taken once and used for both the row and the reply, so the end
                      // the client shows is the one the bill is worked out from.
                      std::int64_t now = nowMs(ctx.server);
                      st->withDb([&](sqlite3* db) {
                          SqlStatement up(db, "UPDATE local_tables SET ended = ? WHERE order_id = ?");
                          up.bind(1, now).bind(2, o->orderId);
                          up.run();
                      });
                      return envOk(chinaTime(now));
                  });

    envelopeRoute(server, st, LocalHost::Billiards, p, "/share/GetCouponCard", true,
                  [st](const Context& ctx, const std::string& member, const Json& d) {
                      const std::string card = fixtureText(d, "cardno");
                      if (card.empty() || card != memberText(ctx.server, member, "memberCardNumber"))
                          return envReply(403, "该会员卡不属于当前用户");
                      auto balance = st->cardBalance(card);
                      // A table's own cashier order left unpaid gives its coupons back when the card
                      // pays the table: they count as the member's for that payment.
                      std::vector<std::string> cashierOrders;
                      // Finds cashier orders made for this member's unpaid tables. The join uses
                      // the order the table points to now, so orders replaced earlier are not
                      // found.
                      st->withDb([&](sqlite3* db) {
                          SqlStatement q(db,
                                         "SELECT o.c2b_id FROM local_tables t JOIN local_orders o ON o.o2o = t.o2o "
                                         "WHERE t.user_id = ? AND t.paid = 0 AND o.status = 0");
                          q.bind(1, member);
                          while (q.step()) cashierOrders.push_back(q.text(0));
                      });
                      // The largest hold is added, not the sum, because one card payment settles
                      // one table and frees only that table's order. With 10 coupons free and two
                      // orders holding 4 and 6, the answer is 16 and not 20.
                      std::int64_t held = 0;
                      for (const auto& id : cashierOrders)
                          if (auto po = ctx.server.ledger().find(cashier::kLocal, id);
                              po && po->status == PayStatus::Unpaid)
                              held = std::max(held, po->couponsHeld);
                      // A card without a known balance is shown as 0. The coupons are what the
                      // ledger has free plus the hold that would come back.
                      return envOk(Json{{"card", moneyText(balance.value_or(0))},
                                        {"coupon", std::to_string(ctx.server.ledger().coupons(member) + held)}});
                  });

    // A closed table order, unpaid, of this member at this hall; its bill.
    auto payable = [st](const Context& ctx, const std::string& member, const Json& d, TableBill& bill,
                        std::optional<TableOrder>& o) -> std::optional<Json> {
        // Shared by both ways of paying. `o` and `bill` are filled in for the caller and may be
        // used only when nothing is returned. It is called with the table lock held, so the order
        // cannot be paid by the other way between this check and the writing.
        o = tableOrder(*st, "order_id = ?", fixtureText(d, "orId"));
        if (!o || o->userId != member || o->merId != fixtureText(d, "merId")) return envReply(404, "订单不存在");
        // The end must be stored before the bill is made, since the bill of a running table would
        // still grow between the check and the payment.
        if (!o->ended) return envReply(400, "请先关灯结束计费");
        if (tablePaid(*st, *o)) return envReply(400, "订单已支付");
        bill = billOf(*st, *o, nowMs(ctx.server));
        return std::nullopt;
    };

    envelopeRoute(
        server, st, LocalHost::Billiards, p, "/Share/PaySettle", true,
        [st, payable](const Context& ctx, const std::string& member, const Json& d) {
            const std::string card = fixtureText(d, "cardNo");
            if (card.empty() || card != memberText(ctx.server, member, "memberCardNumber"))
                return envReply(403, "该会员卡不属于当前用户");
            if (fixtureText(d, "payType") != "0") return envReply(400, "支付方式错误");
            // Checked and written under one lock: two payments at once cannot both take the bill.
            std::lock_guard lock(st->tableLock());
            TableBill bill;
            std::optional<TableOrder> o;
            if (auto refusal = payable(ctx, member, d, bill, o)) return *refusal;
            auto balance = st->cardBalance(card);
            // The card's money is tested before the earlier cashier order is closed, so a card
            // that cannot pay leaves that order as it was. An unknown card is answered in the same
            // way as one that is short.
            if (!balance || *balance < bill.total()) return envReply(1, "会员卡余额不足");
            // A cashier order made for the table earlier can no longer be paid once the card has.
            if (auto refusal = dropCashierOrder(*st, ctx.server, *o, member)) return *refusal;
            // Once per table order: a payment sent again after a stop takes no more. Short, the
            // cashier order closed above stays open.
            if (ctx.server.ledger().takeCouponsOnce(member, bill.coupons(), "table-card:" + o->orderId,
                                                    MoveNote{"商家", "台球订单抵扣 " + o->orderId, o->orderId}) ==
                Ledger::Debit::Short)
                throw Refusal{envReply(1, "现金券不足")};
            st->withDb([&](sqlite3* db) {
                // The table keeps what a card has paid in all, one row for each card. The first
                // payment creates the row and later ones add to it: 3000 cents and then 2000 leave
                // 5000.
                SqlStatement c(db,
                               "INSERT INTO local_cards(card_no, paid_cents) VALUES(?, ?) "
                               "ON CONFLICT(card_no) DO UPDATE SET paid_cents = paid_cents + excluded.paid_cents");
                c.bind(1, card).bind(2, bill.total());
                c.run();
                // Marks the table as paid by card. From here on tablePaid is true without looking
                // at any cashier order, and payable refuses a second payment.
                SqlStatement up(db, "UPDATE local_tables SET paid = 1, pay_type = '会员卡支付' WHERE order_id = ?");
                up.bind(1, o->orderId);
                up.run();
            });
            return envOk();
        });

    envelopeRoute(
        server, st, LocalHost::Billiards, p, "/Share/CreateOrder", true,
        [st, own, payable](const Context& ctx, const std::string& member, const Json& d) {
            if (!own(d, "uId", member)) return envReply(403, "用户信息不符");
            if (fixtureText(d, "cardNo") != memberText(ctx.server, member, "memberCardNumber"))
                return envReply(403, "该会员卡不属于当前用户");
            std::lock_guard lock(st->tableLock());
            TableBill bill;
            std::optional<TableOrder> o;
            if (auto refusal = payable(ctx, member, d, bill, o)) return *refusal;
            // A missing or unreadable choice counts as not paying with coupons, so coupons are
            // taken only when the client asks for it. A bill of 50.00 yuan and 8 coupons becomes
            // 5000 cents with 8 coupons, or 5800 cents with none.
            const bool withCoupons = integerOf(d, "isPayCoupon").value_or(0) != 0;
            const std::int64_t coupons = withCoupons ? bill.coupons() : 0;
            // Without cash coupons the member pays their value in money, one yuan each.
            const Cents cash = bill.total() + (withCoupons ? 0 : bill.coupons() * 100);
            // From this point the submission is taken. Refusals above are returned plainly, while
            // those below are thrown as a Refusal, so that the submission and a cashier order
            // closed in between are given back.
            if (!ctx.firstSubmission()) return envReply(400, "订单已提交，请勿重复提交");
            // Each pay tap makes a new order of the whole bill: what went towards the last
            // one goes back to the member first.
            if (auto refusal = dropCashierOrder(*st, ctx.server, *o, member)) throw Refusal{*refusal};
            const Json* h = st->hall(o->merId);
            auto r = placeOrder(st, ctx.server, "billiards", member, o->merId, h->value("MerchantName", ""),
                                h->value("MerchantLogo", ""), cash, coupons, false, Json{{"table", o->orderId}});
            // The earlier cashier order closed above stays open, and the submission unclaimed.
            if (!r) throw Refusal{envReply(1, "现金券不足")};
            // Points the table to its new order. tablePaid follows this number, so a payment of
            // the cashier order counts for the table from here on; orders replaced earlier are no
            // longer looked at.
            st->withDb([&](sqlite3* db) {
                SqlStatement up(db, "UPDATE local_tables SET o2o = ? WHERE order_id = ?");
                up.bind(1, r->o2o).bind(2, o->orderId);
                up.run();
            });
            return envOk(Json{{"o2o_trade_no", r->o2o}, {"c2b_trade_no", r->trade}, {"c2b_order_id", r->payId}});
        });

    envelopeRoute(
        server, st, LocalHost::Billiards, p, "/Share/GetOrderList", true,
        [st, own](const Context& ctx, const std::string& member, const Json& d) {
            if (!own(d, "uId", member)) return envReply(403, "用户信息不符");
            auto status = integerOf(d, "status");
            if (!status || (*status != 0 && *status != 1)) return envReply(400, "订单状态错误");
            seedLocalOrderFixtures(*st, ctx.server, member);
            // The ids are collected first and each order is read afterwards, since tableOrder and
            // billOf use the database themselves.
            std::vector<std::string> ids;
            st->withDb([&](sqlite3* db) {
                SqlStatement q(db, "SELECT order_id FROM local_tables WHERE user_id = ? ORDER BY started DESC");
                q.bind(1, member);
                while (q.step()) ids.push_back(q.text(0));
            });
            Json rows = Json::array();
            for (const auto& id : ids) {
                auto o = tableOrder(*st, "order_id = ?", id);
                if (!o) continue;
                // Paid through the cashier: the order centre's order of this table is paid.
                bool paid = tablePaid(*st, *o);
                // Status 1 keeps the paid orders and 0 all the others, so tables still running are
                // listed with the unpaid ones. The test uses tablePaid because the stored flag
                // alone would put orders paid at the cashier on the wrong list.
                if (paid != (*status == 1)) continue;
                const Json* t = st->table(o->merId, o->tableId);
                const Json* h = st->hall(o->merId);
                TableBill bill = billOf(*st, *o, nowMs(ctx.server));
                rows.push_back(Json{{"OrderId", o->orderId},
                                    {"MerchantId", o->merId},
                                    {"MerchantName", h->at("MerchantName")},
                                    {"MerchantLogo", h->at("MerchantLogo")},
                                    {"TableName", t->at("TableName")},
                                    {"TableNo", t->at("TableNo")},
                                    {"BallTableId", o->tableId},
                                    {"TableStatus", o->ended ? "已关台" : "使用中"},
                                    {"StartTime", chinaTime(o->started)},
                                    {"EndTime", o->ended ? chinaTime(*o->ended) : ""},
                                    {"RateByHour", t->at("RateByHour")},
                                    {"RateCoupon", t->at("RateCoupon")},
                                    {"OrderAmount", moneyText(bill.total())},
                                    {"OrderCoupon", std::to_string(bill.coupons())},
                                    {"OrderStatus", paid       ? "2"
                                                    : o->ended ? "0"
                                                               : "1"},
                                    {"PayType", tablePayType(*st, *o)},
                                    {"isComment", "0"},
                                    {"DiscountList", Json::array()}});
            }
            // The page is cut after the filter, so the page numbers count only orders of the
            // status asked for. The bill of each matching order is worked out before the cut,
            // whatever page is wanted.
            return envOk(page(rows, integerOf(d, "pageIndex").value_or(0), integerOf(d, "pageSize").value_or(0)));
        });

    // Sandbox-only: the member's running table was opened `hours` earlier, as if kept that long (a walk
    // needs a long bill without waiting for it). /sandbox/local/table-hours?member=ID&hours=N
    server.route(
        "POST", "/sandbox/local/table-hours",
        [st](const Context& ctx) -> Reply {
            const std::string* member = ctx.request.queryField("member");
            const std::string* hours = ctx.request.queryField("hours");
            // At most four digits are accepted, which keeps the conversion and the product in
            // milliseconds in range: 9999 hours are 35,996,400,000 ms.
            if (!member || !hours || hours->empty() || hours->size() > 4 ||
                hours->find_first_not_of("0123456789") != std::string::npos)
                return Context::fail("400", "参数错误");
            // The lock is the same one that opening and paying hold, so the start is not moved
            // while one of them is reading the table.
            std::lock_guard lock(st->tableLock());
            auto o = tableOrder(*st, "user_id = ? AND ended IS NULL", *member);
            if (!o) return Context::fail("400", "没有使用中的球台");
            st->withDb([&](sqlite3* db) {
                // Moves the start back and leaves the clock alone, so everything that shows or
                // bills this order agrees. With hours=3 the start goes back by 10,800,000 ms.
                SqlStatement up(db, "UPDATE local_tables SET started = started - ? WHERE order_id = ?");
                up.bind(1, static_cast<std::int64_t>(std::stoll(*hours)) * 3600 * 1000).bind(2, o->orderId);
                up.run();
            });
            return Context::ok();
        },
        RouteOptions::open());
}

// ---- travel ----

void registerTravel(Server& server, const Local& st) {
    const std::string p = prefixOf(server, "localTravelBase", "/o2o/travel");

    envelopeRoute(server, st, LocalHost::Travel, p, "/v2/travel/GetTickets", false,
                  [st](const Context& ctx, const std::string&, const Json& d) {
                      const Json* s = st->sight(fixtureText(d, "merId"));
                      if (!s) return envReply(404, "景点不存在");
                      const std::string type = fixtureText(d, "type");
                      Json tickets = Json::array();
                      // Each ticket is taken by value, so removing "type" from it leaves the
                      // fixture whole. Without a type in the request all tickets of the sight are
                      // listed.
                      for (auto t : s->at("tickets"))
                          if (type.empty() || t.value("type", "") == type) {
                              t.erase("type");
                              tickets.push_back(t);
                          }
                      return envOk(Json{{"merId", s->at("merId")},
                                        {"merchantLogo", s->at("merchantLogo")},
                                        {"serverDate", chinaTime(nowMs(ctx.server), false)},
                                        {"touristName", s->at("touristName")},
                                        {"tickets", tickets}});
                  });

    envelopeRoute(
        server, st, LocalHost::Travel, p, "/v2/travel/BuyTicket", true,
        [st](const Context& ctx, const std::string& member, const Json& d) {
            if (fixtureText(d, "userId") != member) return envReply(403, "用户信息不符");
            if (fixtureText(d, "cardNo") != memberText(ctx.server, member, "memberCardNumber"))
                return envReply(403, "会员卡号不符");
            const Json* s = st->sight(fixtureText(d, "merId"));
            if (!s) return envReply(404, "景点不存在");
            const std::string priceType = fixtureText(d, "priceType");
            if (priceType != "1" && priceType != "2") return envReply(400, "价格类型错误");
            auto day = dayOf(fixtureText(d, "userDate"));
            // Both days are numbers on the same scale, today's taken in China's time. If today is
            // 20450, which is 2025-12-28, the days 20450 to 20456 are accepted.
            const std::int64_t today = chinaDay(nowMs(ctx.server));
            // Today and the six days after it, as the ticket page offers them.
            if (!day || *day < today || *day > today + 6) return envReply(400, "游玩日期须在七天之内");
            const Json lines = d.value("tickets", Json());
            if (!lines.is_array() || lines.empty()) return envReply(400, "请选择门票");
            // Three sums run side by side: `regular` is what the tickets cost at the ordinary
            // price, `cash` the money really due and `coupons` the pieces due beside it. The first
            // is needed only to show the saving.
            Cents regular = 0, cash = 0;
            std::int64_t coupons = 0, count = 0;
            Json issued = Json::array();
            std::string firstTicket;
            for (const auto& l : lines) {
                const Json* kind = nullptr;
                for (const auto& t : s->at("tickets"))
                    if (t.value("tId", "") == fixtureText(l, "tId")) kind = &t;
                auto adults = integerOf(l, "adultTickets"), children = integerOf(l, "childTickets");
                // Both counts must be given, even if one is 0, and the ticket must be one of this
                // sight. Prices are taken from the fixture's ticket found here.
                if (!kind || !adults || !children || *adults > 100 || *children > 100)
                    return envReply(400, "门票信息有误");
                auto price = [&](const char* k) { return parseMoney(kind->value(k, "0")).value_or(0); };
                regular += price("adultPrice") * *adults + price("childPrice") * *children;
                // Price type 1 is the lower money price plus coupons, type 2 the ordinary price
                // without coupons. Two adults at 100.00, or at 80.00 with 10 coupons each, cost
                // 160.00 and 20 coupons with type 1 and save 40.00; with type 2 they cost 200.00
                // and save nothing.
                if (priceType == "1") {
                    cash += price("vtrAdultPrice") * *adults + price("vtrChildPrice") * *children;
                    coupons += std::stoll(kind->value("vtrAdultCoupon", "0")) * *adults +
                               std::stoll(kind->value("vtrChildCoupon", "0")) * *children;
                } else {
                    cash += price("adultPrice") * *adults + price("childPrice") * *children;
                }
                count += *adults + *children;
                // A line on which both counts are 0 is allowed but issues no ticket, as the client
                // may send all kinds of the page. If nothing at all was chosen, the test of
                // `count` below refuses the order.
                if (*adults + *children > 0) {
                    if (firstTicket.empty()) firstTicket = kind->value("ticketName", "");
                    // What is stored for each line is its own price and coupons for all its
                    // tickets together, in text, worked out by the same rule as the sums above.
                    issued.push_back(Json{
                        {"adultTickets", std::to_string(*adults)},
                        {"childTickets", std::to_string(*children)},
                        {"days", kind->at("days")},
                        {"ticketName", kind->at("ticketName")},
                        {"coupon", std::to_string(priceType == "1"
                                                      ? std::stoll(kind->value("vtrAdultCoupon", "0")) * *adults +
                                                            std::stoll(kind->value("vtrChildCoupon", "0")) * *children
                                                      : 0)},
                        {"price", moneyText(priceType == "1"
                                                ? price("vtrAdultPrice") * *adults + price("vtrChildPrice") * *children
                                                : price("adultPrice") * *adults + price("childPrice") * *children)},
                        {"tId", kind->at("tId")}});
                }
            }
            if (count == 0) return envReply(400, "请选择门票");
            // The same purchase sent again (a replay) places nothing.
            if (!ctx.firstSubmission()) return envReply(400, "订单已提交，请勿重复提交");
            Json detail{{"useDate", fixtureText(d, "userDate")},
                        {"ticketName", firstTicket},
                        // What the member price saves in money, as the purchase page shows it.
                        {"saveMoney", moneyText(regular - cash < 0 ? 0 : regular - cash)},
                        {"tickets", issued}};
            // A new purchase of the same sight and day replaces the member's earlier one still
            // awaiting payment, which gives back what it holds (its coupons first of all).
            std::vector<std::string> earlier;
            // Collects the numbers first; findOrder, the ledger and markClosed are called only
            // once this query is finished. The day of use lies inside the stored detail and cannot
            // be asked for in the SQL, so it is compared in the loop below.
            st->withDb([&](sqlite3* db) {
                SqlStatement q(db,
                               "SELECT o2o FROM local_orders WHERE user_id = ? AND kind = 'travel' AND mer_id = ? "
                               "AND status = 0");
                q.bind(1, member).bind(2, s->value("merId", ""));
                while (q.step()) earlier.push_back(q.text(0));
            });
            for (const auto& o2o : earlier)
                if (auto e = findOrder(*st, "o2o", o2o);
                    e && e->detail.value("useDate", "") == fixtureText(d, "userDate"))
                    if (ctx.server.ledger().cancel(cashier::kLocal, e->payId, member, CloseReason::Replaced))
                        st->markClosed(o2o);
            // The earlier orders are closed before this one is made, so the coupons they held can
            // pay for it. A member with 20 coupons, all held by the earlier order, could not place
            // the new one otherwise.
            auto r = placeOrder(st, ctx.server, "travel", member, s->value("merId", ""), s->value("touristName", ""),
                                s->value("merchantLogo", ""), cash, coupons, false, detail);
            // The earlier order it would replace stays open.
            if (!r) throw Refusal{envReply(1, "现金券不足")};
            // "tId" carries the number with a "T" in front. GetTravelOrderDetails expects it in
            // that form and takes the letter off again, as AddComment does.
            return envOk(Json{{"c2b_order_id", r->payId},
                              {"c2b_trade_no", r->trade},
                              {"o2o_trade_no", r->o2o},
                              {"orderDate", chinaTime(r->created)},
                              {"merId", r->merId},
                              {"tId", "T" + r->o2o},
                              // The tickets are issued with the order; the pay result shows them once paid.
                              {"tickets", issued}});
        });

    // Paid, the way it was paid, as a table's reads.
    auto travelInfo = [&server](const LocalOrderRow& r) {
        // The way of paying is taken from the ledger when it still has the order. If it does not,
        // the amount decides: money due reads as an online payment, none as one by coupons.
        std::string payWay = "待支付";
        if (r.status == 1) {
            auto po = server.ledger().find(cashier::kLocal, r.payId);
            payWay = po ? paidWayText(server.ledger(), *po) : r.amount > 0 ? "在线支付" : "现金券支付";
        }
        const Json& dt = r.detail;
        return Json{{"useDate", dt.value("useDate", "")},
                    {"merchantLogo", r.merLogo},
                    {"tId", "T" + r.o2o},
                    {"touristName", r.merName},
                    {"merId", r.merId},
                    {"ticketName", dt.value("ticketName", "")},
                    {"saveMoney", dt.value("saveMoney", "0.00")},
                    {"price", moneyText(r.amount)},
                    {"coupon", std::to_string(r.coupons)},
                    {"isComment", r.commented ? "1" : "0"},
                    {"orderDate", chinaTime(r.created)},
                    {"payWay", payWay}};
    };

    envelopeRoute(server, st, LocalHost::Travel, p, "/v2/travel/GetTravelOrders", true,
                  [st, travelInfo](const Context& ctx, const std::string& member, const Json& d) {
                      if (fixtureText(d, "userId") != member) return envReply(403, "用户信息不符");
                      auto type = integerOf(d, "orderType");
                      if (!type || (*type != 0 && *type != 1)) return envReply(400, "订单类型错误");
                      // Orders still waiting for payment are listed as the hub counts them, marked "待支付";
                      // their tickets come with the payment.
                      std::vector<std::string> ids;
                      st->withDb([&](sqlite3* db) {
                          // The status test leaves closed orders out, such as those replaced by a
                          // later purchase of the same sight and day.
                          SqlStatement q(
                              db,
                              "SELECT o2o FROM local_orders WHERE user_id = ? AND kind = 'travel' AND status IN (0, 1) "
                              "ORDER BY created DESC");
                          q.bind(1, member);
                          while (q.step()) ids.push_back(q.text(0));
                      });
                      const std::int64_t today = chinaDay(nowMs(ctx.server));
                      Json rows = Json::array();
                      for (const auto& id : ids)
                          if (auto r = findOrder(*st, "o2o", id)) {
                              // Type 0 lists orders whose day is today or later and type 1 those
                              // whose day has passed. A day that cannot be read counts as day 0,
                              // so such an order is listed among the past ones.
                              bool usable = dayOf(r->detail.value("useDate", "")).value_or(0) >= today;
                              if (usable == (*type == 0)) rows.push_back(travelInfo(*r));
                          }
                      return envOk(rows);
                  });

    envelopeRoute(server, st, LocalHost::Travel, p, "/v2/travel/GetTravelOrderDetails", true,
                  [st, travelInfo](const Context&, const std::string& member, const Json& d) {
                      std::string id = fixtureText(d, "orderId");
                      // A number without the leading "T" is refused without a search, so an order
                      // number in the form the order centre uses does not open a travel order.
                      auto r = id.size() > 1 && id[0] == 'T' ? findOrder(*st, "o2o", id.substr(1)) : std::nullopt;
                      if (!r || r->userId != member || r->kind != "travel") return envReply(404, "订单不存在");
                      Json out = travelInfo(*r);
                      for (const char* k : {"merchantLogo", "ticketName", "isComment", "payWay"}) out.erase(k);
                      // An unpaid order shows an empty list of tickets, although they have been
                      // stored in its detail since the purchase.
                      out["tickets"] = r->status == 1 ? r->detail.value("tickets", Json::array()) : Json::array();
                      return envOk(out);
                  });
}

// Pictures of the four hosts, drawn here: logos and portraits as PNG, photos as JPEG.
void registerPictures(Server& server, const std::string& prefix) {
    server.routePrefix("GET", prefix + "/img/", [prefix](const Context& ctx) -> Reply {
        // 5 is the length of "/img/", so what remains is the file's name.
        std::string name = ctx.path.substr(prefix.size() + 5);
        // The name must be longer than its ending. This also guarantees that name[0] below exists
        // and is not the dot of the extension.
        bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
        bool jpg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
        // A slash would mean a deeper path, and such names are answered with 404 like unknown
        // endings. No file is looked for: any other name with one of the two endings gets a
        // picture.
        if ((!png && !jpg) || name.find('/') != std::string::npos) {
            Reply r = Reply::text("not found");
            r.httpStatus = 404;
            return r;
        }
        PictureJob job;
        const char first = name[0];
        // The first letter decides before the format does: "a" is a portrait in either format, and
        // otherwise a PNG is drawn as "s" and a JPEG as "p".
        job.kind = first == 'a' ? "a" : png ? "s" : "p";
        job.width = png ? 180 : 640;
        job.height = png ? 180 : 400;
        // The image store's scale-and-crop query asks for a size ("?imageView2/1/w/180/h/180").
        const std::string& target = ctx.request.target;
        if (auto q = target.find("?imageView2/1/w/"); q != std::string::npos) {
            int w = 0, h = 0;
            // The size is used only if both numbers are read and lie between 16 and 1024.
            // Otherwise the default stays, 180 by 180 for a PNG and 640 by 400 for a JPEG, so a
            // huge size in the query cannot make the server draw a huge picture.
            if (std::sscanf(target.c_str() + q, "?imageView2/1/w/%d/h/%d", &w, &h) == 2 && w >= 16 && h >= 16 &&
                w <= 1024 && h <= 1024) {
                job.width = w;
                job.height = h;
            }
        }
        job.format = png ? PictureFormat::Png : PictureFormat::Jpeg;
        job.title = first == 'a'   ? "会员"
                    : first == 'c' ? "晒图"
                    : first == 's' ? "景点"
                    : first == 'h' ? "球馆"
                                   : "商户";
        job.subtitle = name.substr(0, name.size() - 4);
        std::uint32_t seed = 0;
        // Hashes the whole name, ending included, so the same name gives the same picture each
        // time. The unsigned sum may wrap round without harm. The first two letters "ab" give 97 ×
        // 31 + 98 = 3105.
        for (char c : name) seed = seed * 31 + static_cast<unsigned char>(c);
        job.seed = seed;
        // As a number the colour lies between 0x404040 and 0xE0E0DF, which keeps clear of plain
        // black and plain white.
        job.color = 0x404040 + (seed % 0xA0A0A0);
        return Reply::text(keptPicture(job), png ? "image/png" : "image/jpeg");
    });
}

}  // namespace

void registerLocalServicesRoutes(Server& server) {
    // One LocalState is shared by all routes and hooks below. Each takes a copy of the pointer, so
    // the state lives on after this function returns.
    auto st = std::make_shared<LocalState>(server);
    st->followPayments();
    // The fixture member's bills hold their coupons from the first sign-in: the first balance the
    // member reads already holds them.
    server.onMemberLoaded([st, &server](const std::string& member) { seedLocalOrderFixtures(*st, server, member); });
    // Each host registers under its own prefix, and all of them work on the same orders: a bill
    // made by the billiards or travel calls is paid and looked up through the same local_orders
    // rows and the same ledger.
    registerMerchantHost(server, st);
    registerOrderCentre(server, st);
    registerBilliards(server, st);
    registerTravel(server, st);
    registerLocalUploadRoutes(server, st);
    // The keys and fallbacks must be the same as in the registering functions above, or the
    // pictures would be served under another prefix than the host that refers to them. The order
    // centre's prefix gets no picture route.
    for (const auto& [key, fallback] :
         {std::pair{"localMerchantBase", "/o2o/merchant"}, std::pair{"localBilliardsBase", "/o2o/billiards"},
          std::pair{"localTravelBase", "/o2o/travel"}})
        registerPictures(server, prefixOf(server, key, fallback));
}

}  // namespace sandbox
