/*
 * Plays a car insurer that quotes prices from a fixture and keeps each member's progress in a
 * stored session. The owner form opens the session, the vehicle form fills it and, once complete,
 * produces a first quote, and later calculations start from the quote stored last. Both pricing
 * routes end in the same function, which builds the reply and saves the session. The fixture and
 * the session store are opened by the first request that needs them. The order routes reach the
 * same sessions through a lookup function given to them at registration.
 */
#include "sandbox/lib/Server.h"
#include "sandbox/lib/insurance/CarInsuranceOrders.h"
#include "sandbox/lib/insurance/CarInsuranceState.h"
#include "sandbox/lib/routes/Routes.h"

#include <cctype>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

namespace sandbox {

namespace {

// Category key of the vehicle form. The form goes out under this key, and the client's answers are
// read back under it.
constexpr const char* kVehicleKey = "vehicleInfo";
constexpr std::int64_t kDay = 24 * 3600;
// Counted from the current moment, with the last day included.
constexpr std::int64_t kLatestStartDays = 90;

// The insurer of one server: its fixture and the quotation sessions, opened on first use.
struct CarInsurer {
    // Held by reference, so the server has to outlive this object and the handlers that share it.
    Server& server;
    std::once_flag once;
    // Stays an empty object when the file is missing or cannot be parsed.
    Json fixture = Json::object();
    // Null until get() has run, so handlers go through get() before using the sessions.
    std::unique_ptr<CarInsuranceSessions> sessions;

    explicit CarInsurer(Server& s) : server(s) {}
    // Opens everything once. Simultaneous first callers wait until the opening is finished, and if
    // it throws, the next call tries again.
    CarInsurer& get() {
        std::call_once(once, [this] {
            if (std::ifstream in(server.dataDir() / "insurance" / "car-insurance.json"); in) {
                fixture = Json::parse(in, nullptr, false);
                if (fixture.is_discarded()) fixture = Json::object();
            }
            sessions = std::make_unique<CarInsuranceSessions>(server.stateDatabase());
        });
        return *this;
    }
    // Gives a pointer into the fixture, not a copy, or null when no region has the id.
    const Json* region(const std::string& id) const {
        for (const auto& r : fixture["regions"])
            if (r.value("id", "") == id) return &r;
        return nullptr;
    }
    // The code looked up here is what the vehicle data calls vehicleId.
    const Json* model(const std::string& code) const {
        for (const auto& m : fixture["models"])
            if (m.value("typeCode", "") == code) return &m;
        return nullptr;
    }
};

Json ciFail(const std::string& message) { return Context::fail("300", message); }

// A missing key and a value that is not a string both read as empty, so the JSON number 5 counts
// as not given. Callers can then test for empty without checking types first.
std::string insurerText(const Json& v, const char* key) {
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "yyyy-MM-dd" of a moment, in the club's time zone.
std::string insurerDayText(double when) {
    // The shift comes before the split into fields, so the day changes at midnight in UTC+8: 16:00
    // UTC already belongs to the next day.
    std::time_t secs = static_cast<std::time_t>(when) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char out[16];
    std::strftime(out, sizeof out, "%Y-%m-%d", &tm);
    return out;
}

// Insists on the full width with leading zeros, which is what lets callers compare days as plain
// strings. The day may be 1 to 31 whatever the month is.
bool isDay(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    // Digits are checked before the numbers are read, so stoi below cannot throw.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    int month = std::stoi(s.substr(5, 2)), day = std::stoi(s.substr(8, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Eleven digits starting with 1. The cast to unsigned char matters because isdigit is undefined
// for negative values, which bytes of non-ASCII text can be.
bool isMobile(const std::string& s) {
    if (s.size() != 11 || s[0] != '1') return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Describes one form field. Fields start as not editable, and a caller raises the flag where
// needed. An empty server value is left out instead of being sent empty.
Json input(const std::string& name, const std::string& title, const std::string& type, const std::string& value,
           const std::string& serverValue = "") {
    Json f = {{"name", name}, {"inputShowName", title}, {"inputType", type}, {"isEditable", "0"}, {"value", value}};
    if (!serverValue.empty()) f["serverValue"] = serverValue;
    return f;
}

Json category(const std::string& key, Json list) {
    return {{"inputCategoryValue", key}, {"inputList", std::move(list)}};
}

// What the member asked to be priced.
struct QuoteAsk {
    std::string package;
    Json values = Json::object();  // coverage name to value
    // Stays true for a first quote, which therefore includes the compulsory insurance.
    bool force = true;
    std::string bizBegin, forceBegin;
    // Used for a first quote. An area the fixture does not list is priced at 100 percent.
    std::string area = "0";
};

// Prices the vehicle of the session and gives the reply's data; the session keeps the result.
Json quoteData(CarInsurer& insurer, CarInsuranceSession& session, const QuoteAsk& ask, bool firstQuote) {
    const Json* model = insurer.model(insurerText(session.vehicle, "vehicleId"));
    // An unknown model or an unreadable price counts as a value of 0, so pricing goes on instead
    // of failing.
    Cents price = model ? parseMoney(insurerText(*model, "price")).value_or(0) : 0;
    // atoi gives 0 for empty or non-numeric text, and the model's seat count then takes over if
    // there is a model.
    int seats = std::atoi(insurerText(session.vehicle, "seats").c_str());
    if (seats <= 0 && model) seats = std::atoi(insurerText(*model, "seats").c_str());

    int percent = 100;
    for (const auto& a : insurer.fixture["areas"])
        if (insurerText(a, "value") == ask.area) percent = a.value("percent", 100);

    Json items = Json::array();
    Cents standard = 0, deductible = 0;
    Json chosen = Json::object();
    for (const auto& cov : carpricing::coverages(price, seats)) {
        // The member's value wins over the package's preset. A first quote has no values, so it is
        // all presets, while a recalculation brings the values of the last quote and needs presets
        // only for what those lack.
        std::string value = ask.values.contains(cov.name) ? ask.values[cov.name].get<std::string>()
                                                          : carpricing::presetValue(ask.package, cov.name, price);
        chosen[cov.name] = value;
        Cents fee = carpricing::premium(cov.name, value, price, seats);
        // Collects the base for cov_911 before the area percentage is applied. Both of these
        // coverages have to come earlier in the list than cov_911, or their premiums would be
        // missing from its base.
        if (cov.name == "cov_200" || cov.name == "cov_600") deductible += fee;
        // Replaces the fee with 15 percent of the base, rounded to the nearest cent, or 0 when not
        // chosen. A base of 200000 cents gives 30000.
        if (cov.name == "cov_911") fee = value == "1" ? (deductible * 15 + 50) / 100 : 0;
        // Applies the area's percentage, and adding 50 before the division rounds half a cent up.
        // A fee of 12345 at 110 percent gives 13580. Rounding each fee before summing makes the
        // shown items add up to the shown total.
        fee = (fee * percent + 50) / 100;
        standard += fee;
        Json item = input(cov.name, cov.title, "21", value, moneyText(fee));
        item["isEditable"] = cov.editable ? "1" : "0";
        Json choices = Json::array();
        for (const auto& c : cov.choices) choices.push_back({{"key", c.key}, {"value", c.value}});
        item["selectValueList"] = std::move(choices);
        if (cov.editable)
            item["rangeValue"] = {{"minimum", std::to_string(cov.minimum / 100)},
                                  {"maximum", std::to_string(cov.maximum / 100)}};
        items.push_back(std::move(item));
    }
    // Seven seats or more cost 110000 cents, and fewer cost 95000. A seat count that stayed 0
    // falls under the lower price.
    Cents forcePremium = seats > 6 ? 110000 : 95000;
    Cents tax = model ? parseMoney(insurerText(*model, "vehicleTax")).value_or(30000) : 30000;
    Cents forceTotal = forcePremium + tax;
    // The compulsory part is always computed and shown, but counted only when chosen. With 400000
    // of commercial premium and 95000 + 30000 of compulsory cost, the total is 525000 with it and
    // 400000 without.
    Cents total = standard + (ask.force ? forceTotal : 0);
    items.push_back(input("standardPremium", "商业险标准保费", "50", "", moneyText(standard)));
    items.push_back(input("bizTotalPremium", "商业险保费", "50", "", moneyText(standard)));
    items.push_back(input("totalPremium", "保费合计", "50", "", moneyText(total)));
    items.push_back(input("forceFlag", "是否投保交强险", "30", ask.force ? "1" : "0"));

    Json force = Json::array();
    force.push_back(input("forcePremium", "交强险", "50", "", moneyText(forcePremium)));
    force.push_back(input("vehicleTaxPremium", "车船税", "50", "", moneyText(tax)));
    force.push_back(input("forceTotalPremium", "交强险合计", "50", "", moneyText(forceTotal)));

    Json dates = Json::array();
    dates.push_back(input("bizBeginDate", "商业险起保日期", "40", ask.bizBegin));
    dates.push_back(input("forceBeginDate", "交强险起保日期", "40", ask.forceBegin));

    Json categories = Json::array();
    // The coverages are grouped under the package's own name, the same key under which a
    // recalculation looks for the member's edits.
    categories.push_back(category(ask.package, std::move(items)));
    categories.push_back(category("force", std::move(force)));
    categories.push_back(category("deadline", std::move(dates)));
    // The driving area and driver questions are sent with the first quote only, so a
    // recalculation's reply leaves them out.
    if (firstQuote) {
        Json area = input("runArea", "行驶区域", "21", ask.area);
        Json choices = Json::array();
        for (const auto& a : insurer.fixture["areas"]) choices.push_back({{"key", a["key"]}, {"value", a["value"]}});
        area["selectValueList"] = std::move(choices);
        categories.push_back(category("runAreaType", Json::array({input("isRunAreaFlag", "", "30", "1"), area})));
        categories.push_back(category("driverInfoFlag", Json::array({input("driverInfoFlag", "", "30", "1")})));
    }

    // One cash coupon for every ten yuan of commercial premium.
    std::int64_t points = standard / 1000;
    // Amounts are kept here as whole cents, unlike the text in the reply. The next calculation
    // takes its coverages, start days and area from this record, so its keys have to match those
    // read there.
    session.lastQuote = {{"package", ask.package},
                         {"coverages", chosen},
                         {"force", ask.force},
                         {"bizBeginDate", ask.bizBegin},
                         {"forceBeginDate", ask.forceBegin},
                         {"runArea", ask.area},
                         {"standardCents", standard},
                         {"forceCents", forceTotal},
                         {"totalCents", total},
                         {"points", points}};
    // The caller works on its own copy of the session, so without this step the next request would
    // not see the new quote.
    insurer.sessions->save(session);
    return {{"sessionId", session.sessionId},
            {"inputCategoryList", std::move(categories)},
            {"points", std::to_string(points)}};
}

// What is wrong with the vehicle data, or nothing.
std::optional<std::string> vehicleError(const CarInsurer& insurer, const Json& v, double now) {
    static const std::pair<const char*, const char*> kRequired[] = {{"vehicleFrameNo", "车架号"},
                                                                    {"engineNo", "发动机号"},
                                                                    {"vehicleModelName", "品牌型号"},
                                                                    {"seats", "核定座位数"},
                                                                    {"firstRegisterDate", "初次登记日期"}};
    // Stops at the first empty field in the order of the table and names it in the message.
    for (const auto& [key, title] : kRequired)
        if (insurerText(v, key).empty()) return std::string("请填写") + title;
    if (insurerText(v, "vehicleFrameNo").size() != 17) return std::string("车架号应为17位");
    // Checks the id of the chosen model, not its name, because pricing looks the model up by that
    // id.
    if (!insurer.model(insurerText(v, "vehicleId"))) return std::string("请选择品牌型号");
    std::string registered = insurerText(v, "firstRegisterDate");
    // The format check comes first, since the string comparison is meaningful only between two
    // full-width days. Today is still accepted.
    if (!isDay(registered) || registered > insurerDayText(now)) return std::string("初次登记日期不正确");
    // The transfer date matters only when the flag is "1", and is ignored otherwise.
    if (insurerText(v, "specialCarFlag") == "1" && !isDay(insurerText(v, "specialCarDate")))
        return std::string("请选择过户日期");
    return std::nullopt;
}

std::optional<CarInsuranceSession> sessionOf(CarInsurer& insurer, const Context& ctx) {
    // Looks the session up by member and id together, and gives nothing when there is no match.
    return insurer.sessions->find(ctx.userId, ctx.dataField("sessionId"));
}

// Prices the session again with the member's edits. It needs an earlier quote to start from, so a
// session that has only been opened is refused. Every check comes before pricing, so a refused
// request leaves the stored quote as it was.
Reply calculate(CarInsurer& insurer, const Context& ctx) {
    auto session = sessionOf(insurer, ctx);
    if (!session || session->lastQuote.empty()) return ciFail("报价已失效，请重新填写车辆信息");
    QuoteAsk ask;
    ask.package = ctx.dataField("packageType");
    if (!insurer.fixture["packages"].contains(ask.package)) return ciFail("请选择投保方案");
    const Json& last = session->lastQuote;
    // Starts from the last quote's values, so the client needs to send only what changed.
    ask.values = last.value("coverages", Json::object());
    const Json* package = ctx.data.is_object() && ctx.data.contains(ask.package) ? &ctx.data[ask.package] : nullptr;
    if (!package || !package->is_object()) return ciFail("请选择投保项目");
    const Json* model = insurer.model(insurerText(session->vehicle, "vehicleId"));
    Cents price = model ? parseMoney(insurerText(*model, "price")).value_or(0) : 0;
    int seats = std::atoi(insurerText(session->vehicle, "seats").c_str());
    // Walks the coverages known for this vehicle, not the keys sent. Unknown keys are ignored,
    // missing ones keep their last value, and one value outside its choices refuses the whole
    // request.
    for (const auto& cov : carpricing::coverages(price, seats)) {
        if (!package->contains(cov.name)) continue;
        std::string value = insurerText(*package, cov.name.c_str());
        if (!carpricing::accepts(cov, value)) return ciFail(cov.title + "的保额不在可选范围内");
        ask.values[cov.name] = value;
    }
    // Only an explicit "0" drops the compulsory insurance, so a missing flag counts as chosen.
    ask.force = insurerText(*package, "forceFlag") != "0";
    const Json* dates = ctx.data.contains("deadline") ? &ctx.data["deadline"] : nullptr;
    ask.bizBegin = dates ? insurerText(*dates, "bizBeginDate") : std::string();
    ask.forceBegin = dates ? insurerText(*dates, "forceBeginDate") : std::string();
    // Each day falls back separately, so changing one of them leaves the other at its last value.
    if (ask.bizBegin.empty()) ask.bizBegin = insurerText(last, "bizBeginDate");
    if (ask.forceBegin.empty()) ask.forceBegin = insurerText(last, "forceBeginDate");
    double now = ctx.server.now();
    // Both ends of the window are included. Asked on the 5th, the first start day accepted is the
    // 6th, and the same day is refused.
    std::string earliest = insurerDayText(now + kDay), latest = insurerDayText(now + kDay * kLatestStartDays);
    for (const std::string& d : {ask.bizBegin, ask.forceBegin})
        if (!isDay(d) || d < earliest || d > latest) return ciFail("起保日期须在明天至90天之内");
    ask.area = insurerText(last, "runArea");
    if (ctx.data.contains("runArea")) {
        ask.area = ctx.dataField("runArea");
        bool known = false;
        // Only areas from the fixture are accepted here, since pricing would silently use 100
        // percent for an unknown one.
        for (const auto& a : insurer.fixture["areas"]) known = known || insurerText(a, "value") == ask.area;
        if (!known) return ciFail("请指定驾驶区域");
    }
    // A named driver needs both a name and a number. Without the flag, neither is looked at.
    if (ctx.data.is_object() && ctx.data.value("agreedDriver", false) == true &&
        (ctx.dataField("driverName").empty() || ctx.dataField("driverNum").empty()))
        return ciFail("请填写指定驾驶员");
    return Context::ok(quoteData(insurer, *session, ask, false));
}

}  // namespace

void registerCarInsuranceRoutes(Server& server) {
    auto insurer = std::make_shared<CarInsurer>(server);

    server.route("POST", "/insurance/car/getRegionList.action", [insurer](const Context& ctx) -> Reply {
        CarInsurer& in = insurer->get();
        std::string parent = ctx.dataField("parentId");
        // Without a parent the top level is listed, whose regions have "0" as their parent.
        if (parent.empty()) parent = "0";
        Json list = Json::array();
        for (const auto& r : in.fixture["regions"])
            if (insurerText(r, "parentId") == parent) list.push_back(r);
        return Context::ok(std::move(list));
    });

    server.route("POST", "/insurance/car/queryCarTypeList.action", [insurer](const Context& ctx) -> Reply {
        CarInsurer& in = insurer->get();
        std::string keyword = ctx.dataField("keyword");
        std::int64_t pageNo = ctx.data.is_object() ? ctx.data.value("pageNo", std::int64_t{1}) : 1;
        std::int64_t pageSize = ctx.data.is_object() ? ctx.data.value("pageSize", std::int64_t{20}) : 20;
        // Paging out of range is refused, not corrected. Absent values were already replaced by
        // page 1 and size 20.
        if (pageNo < 1 || pageSize < 1 || pageSize > 50) return ciFail("分页参数不正确");
        Json items = Json::array();
        std::int64_t matched = 0;
        for (const auto& m : in.fixture["models"]) {
            std::string description = insurerText(m, "typeDescription");
            // An empty keyword matches every model. Otherwise it has to occur exactly, upper and
            // lower case included, somewhere in the description.
            if (!keyword.empty() && description.find(keyword) == std::string::npos) continue;
            // Counted before the page test, so matches are numbered from 1 and page 2 with size 20
            // takes 21 to 40. The loop runs on past the page because the total needs every match.
            ++matched;
            if (matched > (pageNo - 1) * pageSize && matched <= pageNo * pageSize)
                items.push_back({{"typeCode", m["typeCode"]}, {"typeDescription", description}});
        }
        return Context::ok({{"items", std::move(items)}, {"totalCount", matched}});
    });

    server.route(
        "POST", "/insurance/car/getCarInfoInputList.action",
        [insurer](const Context& ctx) -> Reply {
            CarInsurer& in = insurer->get();
            const Json* city = in.region(ctx.dataField("cityId"));
            // A region directly below the root is refused, so the member has to pick one at a
            // deeper level.
            if (!city || insurerText(*city, "parentId") == "0") return ciFail("请选择投保城市");
            if (ctx.dataField("ownerName").empty()) return ciFail("请输入车主姓名");
            if (!isMobile(ctx.dataField("ownerMobilephone"))) return ciFail("请输入正确的电话号码");
            if (ctx.dataField("ownerIdNo").size() != 18) return ciFail("请输入正确的身份证号码");
            if (ctx.dataField("email").empty()) return ciFail("请输入邮箱");
            Json owner = ctx.data;
            // Opened only after all the owner checks have passed, so a refused form leaves no
            // session behind.
            auto session = in.sessions->open(ctx.userId, ctx.dataField("cityId"), owner, ctx.server.now());

            std::string plate = ctx.dataField("plateNumber");
            std::string suggested;
            // Suggests a model name when the plate begins with a known prefix. The last matching
            // prefix in the iteration wins, and no match leaves the suggestion empty.
            for (const auto& [prefix, series] : in.fixture["knownPlates"].items())
                if (plate.rfind(prefix, 0) == 0) suggested = series.get<std::string>();
            Json inputs = Json::array();
            // Each field is copied on purpose, because the fixture is shared by all requests and
            // one member's name must not end up in it.
            for (Json f : in.fixture["vehicleInputs"]) {
                std::string name = insurerText(f, "name");
                if (name == "ownerName") f["value"] = ctx.dataField("ownerName");
                if (name == "ownerIdNo") f["value"] = ctx.dataField("ownerIdNo");
                if (name == "vehicleModelName") f["value"] = suggested;
                // Left blank even when a name is suggested. The vehicle check requires a known
                // model id, so the member still has to choose one.
                if (name == "vehicleId") f["value"] = "";
                inputs.push_back(std::move(f));
            }
            Json data = {{"sessionId", session.sessionId},
                         {"packageTypeMap", in.fixture["packages"]},
                         {"inputCategoryList", Json::array({category(kVehicleKey, std::move(inputs))})}};
            return Context::ok(std::move(data));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/insurance/car/queryInsuranceTypeInputList.action",
        [insurer](const Context& ctx) -> Reply {
            CarInsurer& in = insurer->get();
            auto session = sessionOf(in, ctx);
            if (!session) return ciFail("报价已失效，请重新填写车辆信息");
            QuoteAsk ask;
            ask.package = ctx.dataField("packageType");
            if (!in.fixture["packages"].contains(ask.package)) return ciFail("请选择投保方案");
            const Json* vehicle = ctx.data.contains(kVehicleKey) ? &ctx.data[kVehicleKey] : nullptr;
            if (!vehicle || !vehicle->is_object()) return ciFail("请填写车辆信息");
            // Merges the text values into the stored vehicle data. Keys not sent keep their
            // earlier values, so a second round can send just the additional fields.
            for (const auto& [k, v] : vehicle->items())
                if (v.is_string()) session->vehicle[k] = v;
            // Checks the merged data, not only what this request brought. A refusal returns before
            // any save, so the merged values are not kept.
            if (auto error = vehicleError(in, session->vehicle, ctx.server.now())) return ciFail(*error);
            // A usage value marks the additional questions as answered, and the mark is not taken
            // back later.
            if (!session->additionGiven && !insurerText(session->vehicle, "carUseNature").empty())
                session->additionGiven = true;
            if (!session->additionGiven) {
                // The vehicle data has to be saved before asking the additional questions, because
                // the next request builds on it. The empty category list tells this reply apart
                // from a quote.
                in.sessions->save(*session);
                return Context::ok({{"sessionId", session->sessionId},
                                    {"inputCategoryList", Json::array()},
                                    {"additionalInputCategoryList",
                                     Json::array({category(kVehicleKey, in.fixture["additionalInputs"])})}});
            }
            double now = ctx.server.now();
            // A first quote starts both insurances tomorrow, the earliest day a recalculation
            // accepts.
            ask.bizBegin = insurerDayText(now + kDay);
            ask.forceBegin = ask.bizBegin;
            return Context::ok(quoteData(in, *session, ask, true));
        },
        RouteOptions::memberOnly());

    // The lookup goes through get(), so it works even if an order request is the first to arrive.
    registerCarInsuranceOrderRoutes(server, [insurer](const std::string& memberId, const std::string& sessionId) {
        return insurer->get().sessions->find(memberId, sessionId);
    });

    // The app writes the path with a leading slash after the base's own, so both spellings arrive.
    for (const char* path :
         {"/insurance/car/calculateInsuranceFee.action", "//insurance/car/calculateInsuranceFee.action"})
        server.route(
            "POST", path, [insurer](const Context& ctx) -> Reply { return calculate(insurer->get(), ctx); },
            RouteOptions::memberOnly());
}

}  // namespace sandbox
