#pragma once
#include "sandbox/lib/StateDatabase.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

// A text message the sandbox sent with its code, as the checks read it back.
struct SmsEntry {
    std::int64_t seq = 0;  // the order they were sent in
    std::string phone, purpose, code, text;
    double issuedAt = 0;
    bool used = false;
    int wrong = 0;  // wrong codes tried against it
};

// The account routes' parts that grow with every purchase and every code sent: the membership
// orders (card, upgrade, renewal) and the log of text messages, rows of their own in the state
// database (tables `member_orders`, `sms_log`) rather than in the routes' state document, which
// each request would otherwise encode whole again. Writes join the request's unit. Safe to use
// from any thread (under the database's lock).
class AccountRows {
public:
    using Json = nlohmann::ordered_json;

    explicit AccountRows(StateDatabase& state);
    AccountRows(const AccountRows&) = delete;
    AccountRows& operator=(const AccountRows&) = delete;

    // ----- membership orders, each the object the routes made, keyed by its "orderId"
    void addOrder(const Json& order);
    std::optional<Json> order(const std::string& orderId) const;
    // The order of a code, newest first (membership orders are few; the codes have no index).
    std::optional<Json> orderByCode(const std::string& orderCode) const;
    // Sets the order's "status"; false when there is no such order, or it is paid and `paidStays`.
    bool setOrderStatus(const std::string& orderId, const std::string& status, bool paidStays = false);
    // Every order, in the order they were placed.
    Json orders() const;

    // ----- text messages
    void addSms(const SmsEntry& entry);
    // How many the phone was sent after `since`.
    std::int64_t smsSentSince(const std::string& phone, double since) const;
    // The latest of the phone and purpose.
    std::optional<SmsEntry> latestSms(const std::string& phone, const std::string& purpose) const;
    // Writes back what a check changed of an entry (used, wrong tries).
    void noteSmsCheck(const SmsEntry& entry);
    std::vector<SmsEntry> sms() const;
    // Every entry sent `seconds` earlier than it was (the tests' clock for codes).
    void ageSms(double seconds);

    // Takes in the orders and the messages an earlier version kept in the account's state document
    // ("orders", "sms"), removing them from it; true when there were any keys to take.
    bool takeIn(Json& account);

private:
    bool readyLocked(bool make) const { return tables_.ready(make); }

    StateDatabase& state_;
    std::recursive_mutex& mu_;  // the database's
    mutable TablesOnUse tables_;
};

}  // namespace sandbox
