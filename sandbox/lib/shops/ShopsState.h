#pragma once
#include "sandbox/lib/Money.h"
#include "sandbox/lib/RecordedRequest.h"
#include "sandbox/lib/StateDatabase.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace sandbox {

// One order a member placed on the group-buy partner's site, as the gateway records it.
struct GroupBuyOrder {
    std::string orderId, thirdOrderId, buyerId, itemName, created, status;
    int quantity = 1;
    Cents unitCents = 0;
    int points = 0;
    bool pointsGiven = false;
};

// What redeeming a voucher did.
struct VoucherRedemption {
    enum class Outcome { Redeemed, Unknown, AlreadyUsed, TooManyWrong } outcome = Outcome::Unknown;
    std::string orderId, orderSn, code, name, storeId, storeName, created;
    Cents amountCents = 0;
    std::string points;
};

// The partner shops' side: the fixture (cities, categories, shops, vouchers, group-buy items) and,
// in SQLite, the members' group-buy orders and the vouchers redeemed. Every method may be called
// from any thread.
class ShopsState {
public:
    ShopsState(Json fixture, StateHold state);
    ShopsState(const ShopsState&) = delete;
    ShopsState& operator=(const ShopsState&) = delete;

    const Json& fixture() const { return fixture_; }
    const Json* shop(std::int64_t storeId) const;

    // The member's orders, newest first, made the first time the member is asked for.
    std::vector<GroupBuyOrder> ordersOf(const std::string& memberId, double now);
    // A member with `wrongLimit` unknown codes in the last `window` seconds is refused every code,
    // right or not, until the oldest of them ages out: codes are not guessed by trying.
    VoucherRedemption redeem(const std::string& memberId, const std::string& code, double now, std::int64_t wrongLimit,
                             double window);

private:
    void open();
    void seed(const std::string& memberId, double now);

    Json fixture_;
    StateHold state_;
    std::recursive_mutex& mu_;  // the database's
    sqlite3* db_ = nullptr;
};

}  // namespace sandbox
