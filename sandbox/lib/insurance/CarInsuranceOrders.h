#pragma once
#include "sandbox/lib/RecordedRequest.h"
#include "sandbox/lib/insurance/CarInsuranceState.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace sandbox {

class Server;

// The insurer's car-insurance orders in SQLite (a file under the state folder, else memory): the
// order as the app reads it, its status ("10" awaiting payment, "30" paid), the SMS check code
// state and the payment page's token. Every method may be called from any thread.
class CarInsuranceOrders {
public:
    explicit CarInsuranceOrders(StateHold state);
    CarInsuranceOrders(const CarInsuranceOrders&) = delete;
    CarInsuranceOrders& operator=(const CarInsuranceOrders&) = delete;

    // Stores a new order (its "orderId" and "orderCode" are given here) and returns it.
    Json add(const std::string& memberId, Json order, double now);
    // The member's newest order of a session, or nothing.
    std::optional<Json> ofSession(const std::string& memberId, const std::string& sessionId);
    // The member's order with this commercial policy number, or nothing.
    std::optional<Json> ofPolicy(const std::string& memberId, const std::string& policyNo);
    std::optional<Json> byToken(const std::string& token);
    std::optional<Json> newestWithToken();
    void save(const std::string& memberId, const Json& order);
    // Marks the member's starter orders as made; false when they already were.
    bool markSeeded(const std::string& memberId);
    // One page of the member's orders of a status ("" every status), newest first.
    std::vector<Json> page(const std::string& memberId, const std::string& status, std::int64_t pageNo,
                           std::int64_t pageSize);

private:
    StateHold state_;
    std::recursive_mutex& mu_;  // the database's
    sqlite3* db_ = nullptr;
    std::int64_t nextNumber();
};

using CarSessionFinder =
    std::function<std::optional<CarInsuranceSession>(const std::string& memberId, const std::string& sessionId)>;

// The order, check-code, payment-address and order-list routes, and the insurer's payment page.
void registerCarInsuranceOrderRoutes(Server& server, CarSessionFinder findSession);

}  // namespace sandbox
