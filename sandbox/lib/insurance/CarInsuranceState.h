#pragma once
#include "sandbox/lib/Money.h"
#include "sandbox/lib/RecordedRequest.h"
#include "sandbox/lib/StateDatabase.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace sandbox {

// One car-insurance quotation session: the owner and city it was opened with, the vehicle and
// additional data the member gave, and the last premium the insurer worked out.
struct CarInsuranceSession {
    std::string sessionId, memberId, cityId;
    Json owner = Json::object();
    Json vehicle = Json::object();  // input name to value, the additional inputs included
    bool additionGiven = false;
    Json lastQuote = Json::object();  // package, items, dates, totals in cents
    double createdAt = 0;
};

// The sessions in SQLite (a file under the server's state folder, else memory). Every method may
// be called from any thread.
class CarInsuranceSessions {
public:
    explicit CarInsuranceSessions(StateHold state);
    CarInsuranceSessions(const CarInsuranceSessions&) = delete;
    CarInsuranceSessions& operator=(const CarInsuranceSessions&) = delete;

    CarInsuranceSession open(const std::string& memberId, const std::string& cityId, Json owner, double now);
    // The member's own session; another member's is as good as none.
    std::optional<CarInsuranceSession> find(const std::string& memberId, const std::string& sessionId);
    void save(const CarInsuranceSession& session);

private:
    StateHold state_;
    std::recursive_mutex& mu_;  // the database's
    sqlite3* db_ = nullptr;
    std::int64_t nextNumber();
};

// The insurer's pricing: the coverages, their choices and premiums, in cents.
namespace carpricing {

struct Choice {
    std::string key, value;
};
struct Coverage {
    std::string name, title;
    std::vector<Choice> choices;
    bool editable = false;
    Cents minimum = 0, maximum = 0;  // of a typed amount, editable coverages only
};

// The commercial coverages a vehicle of this price and seat count can take.
std::vector<Coverage> coverages(Cents carPrice, int seats);
// The preset value of a coverage in a package ("luxury", "affordable", "optional").
std::string presetValue(const std::string& package, const std::string& coverage, Cents carPrice);
// Whether a value is one a coverage takes: one of its choices, or a typed amount in its range.
bool accepts(const Coverage& coverage, const std::string& value);
// The premium of one coverage at a value; "cov_911" (no deductible) is priced from the others.
Cents premium(const std::string& coverage, const std::string& value, Cents carPrice, int seats);

}  // namespace carpricing

}  // namespace sandbox
