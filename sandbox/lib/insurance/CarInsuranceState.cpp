/*
 * Keeps car-insurance quotation sessions in SQLite and holds the price rules their quotes rest on.
 * A session is inserted by open(), read back by find() for its own member, and changed through
 * save(), each under the database's mutex. The carpricing functions keep no state: coverages()
 * lists what can be chosen, presetValue() picks a package's values from those lists, accepts()
 * checks a value and premium() prices it. Choice values are texts in whole yuan or small codes,
 * while sums are in cents.
 */
#include "sandbox/lib/insurance/CarInsuranceState.h"

#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/StateDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>

namespace sandbox {

// mu_ is taken from the member state_, as the parameter has been moved from by then; this needs
// state_ to be declared before mu_.
CarInsuranceSessions::CarInsuranceSessions(StateHold state) : state_(std::move(state)), mu_(state_->mutex()) {
    std::lock_guard lock(mu_);
    state_->apply("car insurance state",
                  "CREATE TABLE IF NOT EXISTS ci_sessions (sessionId TEXT PRIMARY KEY, memberId TEXT NOT NULL, "
                  "cityId TEXT, owner TEXT, vehicle TEXT, additionGiven INTEGER, lastQuote TEXT, createdAt INTEGER)");
    db_ = state_->handle();
}

std::int64_t CarInsuranceSessions::nextNumber() {
    // Counted in the file, inside the unit that adds the row: a rolled-back one is given again.
    SqlStatement count(db_, "SELECT COUNT(*) FROM ci_sessions");
    return count.step() ? count.integer(0) + 1 : 1;
}

CarInsuranceSession CarInsuranceSessions::open(const std::string& memberId, const std::string& cityId, Json owner,
                                               double now) {
    std::lock_guard lock(mu_);
    CarInsuranceSession s;
    char id[40];
    // With now = 1760000123 and seven sessions stored, the id is "CI17600001230008".
    std::snprintf(id, sizeof id, "CI%lld%04lld", static_cast<long long>(now), static_cast<long long>(nextNumber()));
    s.sessionId = id;
    s.memberId = memberId;
    s.cityId = cityId;
    s.owner = std::move(owner);
    s.createdAt = now;
    // The literal '{}', 0 and '{}' match the defaults of CarInsuranceSession, so a later find()
    // gives the same vehicle, flag and quote as the returned s.
    SqlStatement(db_,
                 "INSERT INTO ci_sessions (sessionId, memberId, cityId, owner, vehicle, additionGiven, lastQuote, "
                 "createdAt) VALUES (?, ?, ?, ?, '{}', 0, '{}', ?)")
        .bind(1, s.sessionId)
        .bind(2, memberId)
        .bind(3, cityId)
        .bind(4, s.owner.dump())
        .bind(5, static_cast<std::int64_t>(now))
        .run();
    return s;
}

std::optional<CarInsuranceSession> CarInsuranceSessions::find(const std::string& memberId,
                                                              const std::string& sessionId) {
    std::lock_guard lock(mu_);
    SqlStatement q(db_,
                   "SELECT sessionId, memberId, cityId, owner, vehicle, additionGiven, lastQuote, createdAt "
                   "FROM ci_sessions WHERE sessionId = ? AND memberId = ?");
    q.bind(1, sessionId).bind(2, memberId);
    if (!q.step()) return std::nullopt;
    CarInsuranceSession s;
    s.sessionId = q.text(0);
    s.memberId = q.text(1);
    s.cityId = q.text(2);
    // Text that does not parse, or parses to something other than an object, becomes an empty
    // object, so users of the session can look up keys without checking its type.
    auto json = [](const std::string& text) {
        Json v = Json::parse(text, nullptr, false);
        return v.is_object() ? v : Json::object();
    };
    s.owner = json(q.text(3));
    s.vehicle = json(q.text(4));
    s.additionGiven = q.integer(5) != 0;
    s.lastQuote = json(q.text(6));
    s.createdAt = static_cast<double>(q.integer(7));
    return s;
}

void CarInsuranceSessions::save(const CarInsuranceSession& s) {
    std::lock_guard lock(mu_);
    // Owner, city and member stay as open() stored them; changes to those fields of s are not
    // written. An unknown session id updates no row.
    SqlStatement(db_, "UPDATE ci_sessions SET vehicle = ?, additionGiven = ?, lastQuote = ? WHERE sessionId = ?")
        .bind(1, s.vehicle.dump())
        .bind(2, s.additionGiven ? 1 : 0)
        .bind(3, s.lastQuote.dump())
        .bind(4, s.sessionId)
        .run();
}

namespace carpricing {

namespace {

constexpr Cents kYuan = 100;

// cents × per-ten-thousand rate, rounded half up.
Cents rate(Cents base, std::int64_t perTenThousand) { return (base * perTenThousand + 5000) / 10000; }

// Unparsable, zero and negative values all become 0, which premium() treats as not insured.
Cents amountOf(const std::string& value) {
    auto cents = parseMoney(value);
    return cents && *cents > 0 ? *cents : 0;
}

std::string yuanText(Cents cents) { return std::to_string(cents / kYuan); }

}  // namespace

std::vector<Coverage> coverages(Cents carPrice, int seats) {
    std::string price = yuanText(carPrice);
    // Whole units of ten thousand yuan, rounded down, for the label alone: a price of 12345678
    // cents shows as 12万 while the choice's value stays "123456".
    std::string wan = std::to_string(carPrice / kYuan / 10000);
    std::vector<Coverage> all;
    all.push_back({"cov_200", "车辆损失险", {{"不投保", "0"}, {wan + "万", price}}, false, 0, 0});
    // The one coverage here without a zero choice. Being editable, it also takes typed amounts
    // between its limits, which are in cents unlike the choice values.
    all.push_back({"cov_600",
                   "第三者责任险",
                   {{"5万", "50000"},
                    {"10万", "100000"},
                    {"20万", "200000"},
                    {"30万", "300000"},
                    {"50万", "500000"},
                    {"100万", "1000000"}},
                   true,
                   50000 * kYuan,
                   1000000 * kYuan});
    all.push_back({"cov_701",
                   "司机座位险",
                   {{"不投保", "0"}, {"1万", "10000"}, {"2万", "20000"}, {"5万", "50000"}},
                   true,
                   0,
                   100000 * kYuan});
    // The driver's seat is left out, so five seats give 4 in the title; premium() multiplies by
    // the same number.
    all.push_back({"cov_702",
                   "乘客座位险(" + std::to_string(seats > 1 ? seats - 1 : 0) + "座)",
                   {{"不投保", "0"}, {"1万/座", "10000"}, {"2万/座", "20000"}},
                   false,
                   0,
                   0});
    all.push_back({"cov_500", "全车盗抢险", {{"不投保", "0"}, {wan + "万", price}}, false, 0, 0});
    all.push_back({"cov_231", "玻璃单独破碎险", {{"不投保", "0"}, {"国产玻璃", "1"}, {"进口玻璃", "2"}}, false, 0, 0});
    all.push_back({"cov_310", "自燃损失险", {{"不投保", "0"}, {"投保", price}}, false, 0, 0});
    all.push_back({"cov_911", "不计免赔险", {{"不投保", "0"}, {"投保", "1"}}, false, 0, 0});
    return all;
}

// The texts returned must equal choice values from coverages(), so change both together. A package
// other than "luxury" or "affordable" gets the smallest set: the car's price for "cov_200", 100000
// for "cov_600" and "0" elsewhere.
std::string presetValue(const std::string& package, const std::string& coverage, Cents carPrice) {
    std::string price = yuanText(carPrice);
    if (package == "luxury") {
        if (coverage == "cov_200" || coverage == "cov_500") return price;
        if (coverage == "cov_600") return "500000";
        if (coverage == "cov_701" || coverage == "cov_702") return "10000";
        if (coverage == "cov_231" || coverage == "cov_911") return "1";
        return "0";
    }
    if (package == "affordable") {
        if (coverage == "cov_200") return price;
        if (coverage == "cov_600") return "200000";
        if (coverage == "cov_911") return "1";
        return "0";
    }
    if (coverage == "cov_200") return price;
    if (coverage == "cov_600") return "100000";
    return "0";
}

bool accepts(const Coverage& coverage, const std::string& value) {
    for (const auto& c : coverage.choices)
        if (c.value == value) return true;
    // For "cov_600", "300000" has already matched a choice, while "350000" gets here and passes
    // the range check. A fixed coverage refuses whatever is not listed.
    if (!coverage.editable) return false;
    auto cents = parseMoney(value);
    return cents && *cents >= coverage.minimum && *cents <= coverage.maximum;
}

Cents premium(const std::string& coverage, const std::string& value, Cents carPrice, int seats) {
    Cents amount = amountOf(value);
    // Rates are per ten thousand on top of a base fee: a 100000 yuan car costs 630 + 1200 = 1830
    // yuan. The test on amount keeps an uninsured car from being charged the base fee.
    if (coverage == "cov_200") return amount ? 630 * kYuan + rate(amount, 120) : 0;
    if (coverage == "cov_600") return amount ? 500 * kYuan + rate(amount, 20) : 0;
    if (coverage == "cov_701") return rate(amount, 42);
    // Rounded for one seat, then multiplied: 10000 yuan a seat in a five-seat car is 27 × 4 = 108
    // yuan.
    if (coverage == "cov_702") return rate(amount, 27) * (seats > 1 ? seats - 1 : 0);
    if (coverage == "cov_500") return amount ? 120 * kYuan + rate(amount, 49) : 0;
    // Here the value is a code for the kind of glass, so the premium follows the car's price
    // instead of the value.
    if (coverage == "cov_231") return value == "1" ? rate(carPrice, 19) : value == "2" ? rate(carPrice, 31) : 0;
    if (coverage == "cov_310") return rate(amount, 15);
    return 0;
}

}  // namespace carpricing

}  // namespace sandbox
