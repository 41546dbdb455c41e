#pragma once
#include "sandbox/lib/Money.h"
#include "sandbox/lib/RecordedRequest.h"
#include "sandbox/lib/StateDatabase.h"

#include <cstdint>
#include <filesystem>
#include <functional>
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

// A deal bought on the partner's site: the order the gateway records and the voucher the member
// shows at the shop.
struct GroupBuyPurchase {
    GroupBuyOrder order;
    std::string voucherCode;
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
    // The deals the partner's site offers (the fixture's group-buy items), numbered from 1.
    std::vector<Json> deals() const;
    // Lets the member buy deal `deal` once with `ticket` (a fresh random text); false for no such deal.
    bool issueTicket(const std::string& ticket, const std::string& memberId, std::int64_t deal);
    // Buys with a ticket: the first time an order paid at the partner's side (its coupons still to
    // be given) with a new voucher code from `newCode`, the newest of the member's orders; again, the
    // same order. Nothing for an unknown ticket.
    std::optional<GroupBuyPurchase> buy(const std::string& ticket, double now,
                                        const std::function<std::string()>& newCode);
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
