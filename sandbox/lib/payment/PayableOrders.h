#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace sandbox {

// Where an order stands with the payment server.
enum class PayStatus {
    Unpaid,  // awaiting payment (possibly partly paid from the wallet)
    Paid,    // paid in full
    Closed,  // timed out or cancelled: it can no longer be paid
};

// One order a member can pay at the cashier, as the feature that placed it registers it.
struct PayableOrder {
    std::string memberId;  // who may pay it; "" for an order placed before sign-in (online card purchase)
    int cashierType = 0;  // 1 mall, 2 flight, 3 flower, 4 hotel, 5 card purchase, 6 upgrade, 7 renewal, 8 local, 9 taxi
    std::string orderId, orderCode;
    std::int64_t amountCents = 0;  // what the order costs in money, held by the server alone
    std::int64_t points = 0;       // cash coupons it carries (hundredths)
    // Kept by the registry:
    std::int64_t paidCents = 0;  // taken so far: wallet parts and settled outside payments
    PayStatus status = PayStatus::Unpaid;

    std::int64_t dueCents() const { return amountCents - paidCents; }
};

// An outside payment the payment server prepared for an order after a confirmation.
struct PayTrade {
    std::string tradeItemCode;  // the trade number the outside service pays
    std::string orderId;
    std::string channelCode;
    std::string prepayNo;  // bank-card transaction number or WeChat prepay id
    std::int64_t cashCents = 0;
    enum class State { Open, Paid, Closed } state = State::Open;
};

// The one registry of payable orders every feature's routes register into; the payment
// routes (confirmation, wallet payment, the outside services' settlement, the status
// re-checks) read and move orders only through it. Kept in memory, or in a SQLite file after
// keepIn (orders and trades written there on every change, read again by the next server).
// Safe to use from any thread; hooks run outside its lock.
class PayableOrders {
public:
    // Told once when an order becomes paid in full (the feature moves its own order on).
    using PaidHook = std::function<void(const PayableOrder&)>;

    PayableOrders() = default;
    ~PayableOrders();
    PayableOrders(const PayableOrders&) = delete;
    PayableOrders& operator=(const PayableOrders&) = delete;

    // Keeps the registry in `file` (created when missing) and takes the orders and trades kept
    // there by an earlier server. Call before the first order is added.
    void keepIn(const std::filesystem::path& file);

    // The hook of every order of a cashier type, kept across restarts (an order's own hook is not).
    void onPaid(int cashierType, PaidHook hook);

    // Registers an order (replacing one with the same id) with its hook.
    void add(PayableOrder order, PaidHook onPaid = {});
    std::optional<PayableOrder> find(const std::string& orderId) const;
    std::optional<PayableOrder> findByCode(const std::string& orderCode) const;
    std::vector<PayableOrder> all() const;

    // Closes an unpaid order (timed out, cancelled); false when it is not unpaid.
    bool close(const std::string& orderId);
    // Closes an unpaid order and hands back what was already taken towards it: answers the order
    // as it stood (its paidCents is what goes back), nothing when it is not unpaid. The order is
    // then closed with nothing paid.
    std::optional<PayableOrder> cancel(const std::string& orderId);
    // Sets the status as a feature or a test decides (Paid runs the hook as a payment would).
    bool setStatus(const std::string& orderId, PayStatus status);

    // Takes `cents` towards an unpaid order; when that pays it in full the order becomes
    // Paid and its hook runs. False (nothing taken) when the order is not unpaid or the
    // amount is not within what is still due.
    bool pay(const std::string& orderId, std::int64_t cents);

    // Trades: a confirmation opens one (closing the order's earlier open trades).
    PayTrade openTrade(const std::string& orderId, const std::string& channelCode, std::int64_t cashCents);
    std::optional<PayTrade> trade(const std::string& tradeItemCode) const;
    std::optional<PayTrade> tradeByPrepayNo(const std::string& prepayNo) const;
    // Settles an open trade of an unpaid order: the order takes its cash. Answers a refusal
    // text, or "" when it was settled.
    std::string settle(const std::string& tradeItemCode);

    // Members' balances ("wallet:ID" in hundredths, "coupons:ID" in cash coupons), kept with the
    // orders so a restart finds them as they were. Nothing for an account never written.
    std::optional<std::int64_t> balance(const std::string& account) const;
    void setBalance(const std::string& account, std::int64_t amount);
    // Adds `delta` (negative: takes) to the account, which holds `initial` when never written;
    // false, and nothing changes, when that would leave it below zero. Answers the new balance.
    std::optional<std::int64_t> adjustBalance(const std::string& account, std::int64_t delta, std::int64_t initial);
    // Every account written so far, name to amount.
    std::map<std::string, std::int64_t> balances() const;

private:
    struct Entry {
        PayableOrder order;
        PaidHook onPaid;
    };
    // Under the lock: marks paid when nothing is due and answers the hook to run.
    PaidHook paidIfDue(Entry& e);
    // Under the lock: writes the order and its trades in one transaction (nothing in memory only).
    void persist(const std::string& orderId);
    void persistBalance(const std::string& account);

    mutable std::mutex mu_;
    sqlite3* db_ = nullptr;
    std::map<int, PaidHook> typeHooks_;
    std::map<std::string, Entry> orders_;  // by order id
    std::map<std::string, PayTrade> trades_;
    std::map<std::string, std::int64_t> balances_;
    std::uint64_t nextTrade_ = 1;
};

}  // namespace sandbox
