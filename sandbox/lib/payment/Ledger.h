#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace sandbox {

class SqlStatement;
class SqlStatementCache;
class StateDatabase;
class RollbackFollow;
class TablesOnUse;

// Where an order stands with the payment server.
enum class PayStatus {
    Unpaid,  // awaiting payment (possibly partly paid from the wallet)
    Paid,    // paid in full
    Closed,  // timed out, cancelled or refunded: it can no longer be paid
};

// Why a closed order closed, for the cashier's answer; Unknown for orders closed before it was kept.
enum class CloseReason { Unknown = 0, TimedOut = 1, Cancelled = 2, Replaced = 3, Refunded = 4 };

// The cashier types the app opens an order with; with the order's id they name it in the register.
namespace cashier {
inline constexpr int kMall = 1, kFlight = 2, kFlower = 3, kHotel = 4, kCard = 5, kUpgrade = 6, kRenewal = 7, kLocal = 8,
                     kTaxi = 9;
// The business a member's statement names for an order of the type; "" for an unknown type.
const char* businessName(int cashierType);
}  // namespace cashier

// What a movement of an account says on the member's statement: its business, its text and the
// order (or packet, voucher) it concerns.
struct MoveNote {
    std::string business;
    std::string description;
    std::string orderCode;  // "" when none
};

// The kinds of movement, as the wallet statement names them (its operation codes).
namespace movement {
inline constexpr int kTopUp = 1, kPay = 2, kCashback = 3, kRefund = 4, kWithdraw = 5;
}

// One movement of a member's wallet or cash coupons, recorded with the change it made.
struct Movement {
    std::int64_t number = 0;  // in the order they happened, across every member
    std::string memberId;
    bool coupons = false;     // false: the wallet
    std::int64_t amount = 0;  // signed: hundredths of a yuan, or coupons
    double at = 0;            // seconds on the sandbox's clock
    int operation = 0;        // see `movement`
    int cashierType = 0;      // the order's type; 0 for none
    MoveNote note;
};

// One order a member can pay at the cashier, as the business that placed it registers it.
struct PayableOrder {
    std::string memberId;  // who may pay it; "" for an order placed before sign-in (online card purchase)
    int cashierType = 0;   // see `cashier`
    std::string orderId, orderCode;
    std::int64_t amountCents = 0;  // what the order costs in money, held by the server alone
    std::int64_t points = 0;       // cash coupons it carries, as the business shows them
    // Kept by the ledger:
    std::int64_t couponsHeld = 0;    // coupons taken from the member's account when it was placed
    std::int64_t paidCents = 0;      // taken so far: wallet parts and settled outside payments
    std::int64_t walletCents = 0;    // the part of paidCents that came from the wallet
    std::int64_t refundedCents = 0;  // given back after it was paid (wallet parts to the wallet)
    PayStatus status = PayStatus::Unpaid;
    double placedAt = 0;  // seconds on the sandbox's clock when it was registered; 0: before times were kept
    CloseReason closeReason = CloseReason::Unknown;

    std::int64_t dueCents() const { return amountCents - paidCents; }
};

// An outside payment the payment server prepared for an order after a confirmation.
struct PayTrade {
    std::string tradeItemCode;  // the trade number the outside service pays
    std::string orderId;
    int cashierType = 0;
    std::string channelCode;
    std::string prepayNo;  // bank-card transaction number or WeChat prepay id
    std::int64_t cashCents = 0;
    enum class State { Open, Paid, Closed } state = State::Open;
};

// What a cancel or a refund gave back, and to whom.
struct GivenBack {
    PayableOrder order;  // as it stood before
    std::int64_t walletCents = 0;
    std::int64_t outsideCents = 0;  // back through the outside service that paid it
    std::int64_t coupons = 0;
};

// What one refund of part of a paid order gave back, kept under its key (an after-sale case).
struct PartRefund {
    std::string key;
    int cashierType = 0;
    std::string orderId;
    std::int64_t walletCents = 0;
    std::int64_t outsideCents = 0;  // back through the outside service that paid the order
    std::int64_t coupons = 0;
    std::string tradeItemCode;  // the outside payment it went back through; "" when none
    bool givenNow = false;      // false: given by an earlier call with the same key
};

// The sandbox's one ledger of money, as one payment server keeps it:
// - one account per member: the wallet (hundredths of a yuan) and the cash coupons, opened from the
//   fixtures on first use, never below zero;
// - one register of payable orders keyed by cashier type and order id, with order numbers that never
//   collide across businesses;
// - the trades of outside payments, and the submissions already placed.
// Every change happens under the state database's lock and, once kept, in one SQLite transaction
// together with what its hooks write (inside a request, in the request's one transaction), so a
// restart over the same folder finds every account and order, and each business's, as it was.
class Ledger {
public:
    // Told once when an order becomes paid in full (the business moves its own order on), inside the
    // change that paid it: a hook that cannot find its business's order throws (paidOrderUnknown), and
    // the change and the request it is part of are undone whole.
    using PaidHook = std::function<void(const PayableOrder&)>;
    // What an account ("wallet:ID" or "coupons:ID") holds before it is first written, as the movements
    // that brought it there, oldest first (amount, time, operation, note): a fixture's opening
    // balance, a member's history from before. They are the account's first movements in the journal,
    // so its statement explains its balance from the start.
    using Opening = std::function<std::vector<Movement>(const std::string& account)>;
    using Key = std::pair<int, std::string>;  // cashier type, order id
    // Told when the ledger itself closed an unpaid order whose time ran out (the business shows its
    // own order closed and frees what it kept for it).
    using ClosedHook = std::function<void(const PayableOrder&)>;
    using Clock = std::function<double()>;

    // A ledger of its own, in memory until keepIn(file).
    Ledger();
    // A ledger in the sandbox's one state database, under its lock; in memory until keepInState().
    explicit Ledger(StateDatabase& state);
    ~Ledger();
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    // Keeps a ledger of its own in `file` (created when missing) and takes what an earlier server
    // kept there, both at the first use after this call. Call before the first change.
    void keepIn(const std::filesystem::path& file);
    // Keeps the ledger in the state database it was given, read at the first use.
    void keepInState();
    void setOpening(Opening opening);
    // The clock an order's placing time is read from (seconds since 1970).
    void setClock(Clock clock);

    // ----- accounts
    // Keeps the member's two accounts with what they open with (see Opening), each once: a member's
    // first load does, so the statements hold the opening before anything else moves.
    void openAccounts(const std::string& memberId);
    std::int64_t wallet(const std::string& memberId) const;
    std::int64_t coupons(const std::string& memberId) const;
    // Adds `delta` (negative: takes); nothing changes and nothing is answered when that would leave
    // the account below zero. Answers the new balance.
    std::optional<std::int64_t> moveWallet(const std::string& memberId, std::int64_t delta, MoveNote note = {});
    std::optional<std::int64_t> moveCoupons(const std::string& memberId, std::int64_t delta, MoveNote note = {});
    // Adds `coupons` (at least zero) to the member's account once for `key`, a payment the caller
    // recorded in its own tables (a receipt): the key is kept with the balance in one change, so the
    // payment asked for again (also after a restart) pays nothing more. False when the key was paid before.
    bool creditCouponsOnce(const std::string& memberId, std::int64_t coupons, const std::string& key,
                           MoveNote note = {});
    // Takes `coupons` from the member's account once for `key`, a debit the caller recorded as pending
    // in its own tables first: asked again, it tells whether the debit was made.
    enum class Debit { Taken, TakenBefore, Short };
    Debit takeCouponsOnce(const std::string& memberId, std::int64_t coupons, const std::string& key,
                          MoveNote note = {});
    // Runs before every read of a member's coupons, in the read's unit of work: a business pays what it owes
    // the member (refunds fallen due) so the read shows them.
    using CouponsRead = std::function<void(const std::string& memberId)>;
    void beforeCouponsRead(CouponsRead hook);
    // A tool path's or a test's decision.
    void setWallet(const std::string& memberId, std::int64_t cents);
    void setCoupons(const std::string& memberId, std::int64_t coupons);

    // ----- the journal: every movement of an account, written in the transaction of its change
    // The code a business shows its member for an order of the type, given the cashier's code ("":
    // the same); the statement names the order by it, and by the business's own name where the order's
    // list has one of its own (a table's "台球" rather than the merchants' "商家").
    struct Shown {
        Shown(std::string c = {}, std::string n = {}) : code(std::move(c)), name(std::move(n)) {}
        std::string code, name;
    };
    using ShownCode = std::function<Shown(const std::string& orderCode)>;
    void showCodes(int cashierType, ShownCode shown);
    // The member's movements of the wallet (or the coupons), newest first.
    std::vector<Movement> movements(const std::string& memberId, bool coupons) const;
    // Which movements a statement page lists.
    enum class Flow { All, Income, Expense };
    struct MovementPage {
        std::vector<Movement> rows;  // newest first, from `offset` on
        std::int64_t total = 0;      // of the flow asked for
    };
    // One page of them, read alone from the file however long the statement is.
    MovementPage movements(const std::string& memberId, bool coupons, std::int64_t offset, std::int64_t limit,
                           Flow flow = Flow::All) const;

    // ----- order numbers: one sequence for every business, kept across restarts
    std::int64_t nextOrderNumber();

    // ----- the register
    // The hook of every order of a cashier type, kept across restarts (an order's own hook is not).
    void onPaid(int cashierType, PaidHook hook);
    // Registers an order (replacing an unpaid one with the same type and id) with its hook.
    void add(PayableOrder order, PaidHook onPaid = {});
    // Takes `coupons` from the member's account and registers the order with them held, as one
    // change; false (nothing taken, nothing registered) when the account is short.
    bool addHoldingCoupons(PayableOrder order, std::int64_t coupons, PaidHook onPaid = {});
    std::optional<PayableOrder> find(int cashierType, const std::string& orderId) const;
    // The order of any type with that id (ids never collide across businesses).
    std::optional<PayableOrder> find(const std::string& orderId) const;
    std::optional<PayableOrder> findByCode(const std::string& orderCode) const;
    std::vector<PayableOrder> all() const;
    std::vector<PayableOrder> ordersOf(const std::string& memberId, int cashierType) const;

    // Closes an unpaid order (replaced, or cancelled by its business), giving back to its member what
    // it took (wallet parts, held coupons); false when not unpaid.
    bool close(int cashierType, const std::string& orderId, CloseReason reason = CloseReason::Replaced);
    // The member cancels an unpaid order: it is closed and every part paid (wallet parts, and the
    // coupons it held) goes back to the member who paid it. Nothing when it is not unpaid or not
    // the member's (memberId "" skips that check: the server's own decision, a time-out). `reason` is
    // Replaced when the member's newer purchase takes its place.
    std::optional<GivenBack> cancel(int cashierType, const std::string& orderId, const std::string& memberId,
                                    CloseReason reason = CloseReason::Cancelled);
    // A paid order is refunded: wallet parts back to the wallet, the outside part back through its
    // service, the coupons back to the account; `keepCents` stays with the business (a fee).
    std::optional<GivenBack> refund(int cashierType, const std::string& orderId, const std::string& memberId,
                                    std::int64_t keepCents = 0);
    // Gives back to the payer, once for `key`, part of a paid order: of what was paid, the share that
    // `cents` of the order's amount is, split between the wallet and the outside part as they paid
    // (the odd cent to the outside part), and `coupons` of the coupons it spent; never more of a part
    // than is left of it after earlier refunds. Asked again for the key it answers what it gave then
    // and gives nothing. Nothing when the order is not paid (and the key unknown). The statement names
    // the movements by `what` (an after-sale refund, the freight's).
    std::optional<PartRefund> refundPart(int cashierType, const std::string& orderId, const std::string& key,
                                         std::int64_t cents, std::int64_t coupons,
                                         const std::string& what = "售后退款");
    std::vector<PartRefund> refundsOf(int cashierType, const std::string& orderId) const;
    // What went back through an outside payment (a bank-card transaction, a wallet-app trade).
    std::int64_t refundedThrough(const std::string& tradeItemCode) const;
    // Unpaid orders of the type close `afterSeconds` after they were placed, as a cancel by the
    // server: what they hold goes back to the payer, then `onClosed` runs. A type never named here
    // keeps its unpaid orders open.
    void closeUnpaidAfter(int cashierType, double afterSeconds, ClosedHook onClosed = {});
    // Closes every unpaid order whose time ran out by `now` (also those that ran out while the
    // sandbox was stopped) and answers them as closed.
    std::vector<PayableOrder> closeDue(double now);
    // Grows before any order is written (placed, paid, closed, refunded), also one a rollback then
    // undoes: what was read of the orders at one count holds while the count does. Read without the lock.
    std::uint64_t orderWrites() const { return orderWrites_.load(); }
    // Sets the status as a business or a test decides (Paid runs the hook as a payment would).
    bool setStatus(int cashierType, const std::string& orderId, PayStatus status);
    // Takes `cents` from the payer's wallet towards an unpaid order, as one change. False (nothing
    // taken) when the order is not unpaid or another member's, the amount is not within what is due or
    // the wallet is short. An order placed before sign-in becomes the payer's.
    bool payFromWallet(int cashierType, const std::string& orderId, const std::string& payerId, std::int64_t cents);
    // Marks `cents` paid from outside (a tool path standing in for a payment elsewhere).
    bool pay(int cashierType, const std::string& orderId, std::int64_t cents);

    // ----- trades: a confirmation opens one (closing the order's earlier open trades)
    PayTrade openTrade(int cashierType, const std::string& orderId, const std::string& channelCode,
                       std::int64_t cashCents);
    std::optional<PayTrade> trade(const std::string& tradeItemCode) const;
    std::optional<PayTrade> tradeByPrepayNo(const std::string& prepayNo) const;
    // The channel ("WX_APP", ...) of the outside payment that paid the order; "" when none did.
    std::string paidChannel(int cashierType, const std::string& orderId) const;
    // Settles an open trade of an unpaid order: the order takes its cash. Answers a refusal text,
    // or "" when it was settled.
    std::string settle(const std::string& tradeItemCode);

    // ----- submissions placed once
    // True the first time `key` (a whole signed request, see Context::submissionKey) is claimed
    // within `window` seconds of `now`; a replay inside the window is refused. Kept across restarts.
    bool claimSubmission(const std::string& key, double now, double window);

private:
    struct Entry {
        PayableOrder order;
    };
    Entry* entry(int cashierType, const std::string& orderId);
    // The file is the truth and the maps its cache, filled on demand; an entry already cached (maybe
    // changed since) is kept over the row read again. Every unpaid order is cached from the open on.
    Entry* loadLocked(const Key& key) const;
    // Caches the orders the condition selects (with their trades and part refunds).
    void loadWhereLocked(const char* where, const std::function<void(SqlStatement&)>& bind) const;
    Entry* cacheLocked(PayableOrder order) const;
    // Caches the trades the condition selects; answers their codes, in the rows' order.
    std::vector<std::string> loadTradesLocked(const char* where, const std::function<void(SqlStatement&)>& bind) const;
    void loadRefundsLocked(const char* where, const std::function<void(SqlStatement&)>& bind) const;
    std::int64_t balanceLocked(const std::string& account) const;
    std::vector<Movement> openingLocked(const std::string& account) const;
    // Under the lock: makes the account with its opening, its movements in the journal (in memory
    // without a file; in the file inside the caller's transaction). Nothing when it is made.
    void openAccountLocked(const std::string& account);
    // Under the lock, with a file: writes one movement and its count (its own number, or the file's next).
    void insertMovementLocked(Movement& mv, bool ownNumber = false);
    // A file kept before openings were journalled: each account whose movements do not add up to its
    // balance is given its opening, below its movements, once.
    void journalOpeningsOnceLocked();
    std::optional<PayableOrder> findWhereLocked(const char* sql, const std::string& value,
                                                bool (*matches)(const PayableOrder&, const std::string&)) const;
    // Under the lock, with a file: adds `delta` to the account's row in SQL.
    void addToBalanceLocked(const std::string& account, std::int64_t delta);
    // Under the lock: marks paid when nothing is due and answers the hook to run.
    PaidHook paidIfDue(Entry& e);
    void closeTrades(const PayableOrder& o);
    GivenBack giveBackLocked(Entry& e, CloseReason reason);
    // Under the lock: one transaction writing the named orders, what the accounts moved since the
    // last one (and part refunds).
    void persist(const std::vector<Key>& orders, const PartRefund* refund = nullptr);
    // Under the lock: the wallet and outside parts already given back by part refunds.
    std::pair<std::int64_t, std::int64_t> partsRefundedLocked(const Key& key) const;
    void stampUnplacedLocked();
    // Moves the account and records the movement in the journal (written by the next persist).
    std::optional<std::int64_t> moveLocked(const std::string& account, std::int64_t delta, int operation,
                                           int cashierType, MoveNote note);
    void journalLocked(const std::string& account, std::int64_t delta, int operation, int cashierType, MoveNote note);
    void recordLocked(Movement mv);
    // The note naming its order by the code the business shows (see showCodes).
    MoveNote shownNote(int cashierType, MoveNote note) const;
    // Under the lock, inside a transaction: writes the movements not yet written.
    void writeJournalLocked();
    // The lock, the kept file opened and read first if it is not yet.
    std::unique_lock<std::recursive_mutex> locked() const;
    void openLocked();

    std::unique_ptr<StateDatabase> own_;  // none in the sandbox's database
    StateDatabase& state_;
    std::recursive_mutex& mu_;  // the state database's
    bool kept_ = false;
    sqlite3* db_ = nullptr;
    std::unique_ptr<SqlStatementCache> statements_;  // the writes', under mu_
    Opening opening_;
    Clock clock_;
    struct Closing {
        double afterSeconds = 0;
        ClosedHook onClosed;
    };
    std::map<int, Closing> closings_;
    std::atomic<std::uint64_t> orderWrites_{0};
    double nextClose_ = 0;  // no unpaid order's time runs out before this; 0: not known
    std::map<int, PaidHook> typeHooks_;
    std::map<int, ShownCode> shownCodes_;
    std::map<Key, PaidHook> orderHooks_;  // an order's own hook, as long as the process runs
    mutable std::map<Key, Entry> orders_;
    mutable std::map<std::string, PayTrade> trades_;
    std::map<std::string, std::int64_t> balances_;  // without a file; a file keeps its own
    // Moved since the last persist, added to the file's balances there (never a whole figure).
    std::map<std::string, std::int64_t> pending_;
    std::map<std::string, double> submissions_;  // without a file; a file keeps its own
    mutable std::map<std::string, PartRefund> refunds_;
    std::set<std::string> credited_;  // creditCouponsOnce's and takeCouponsOnce's keys, without a file
    std::vector<CouponsRead> readHooks_;
    // By member, oldest first: kept in a file, only the movements not yet written.
    std::map<std::string, std::vector<Movement>> journal_;
    std::vector<std::pair<std::string, std::size_t>> unwritten_;  // recorded since the last transaction
    std::int64_t nextMovement_ = 1;
    std::int64_t nextOrder_ = 880001;
    std::uint64_t nextTrade_ = 1;
    // After a rollback everything cached is read again from the file at the next use.
    void droppedLocked();
    std::unique_ptr<RollbackFollow> follow_;
    std::unique_ptr<TablesOnUse> tables_;
};

// How a paid order was paid, as an order's pay way reads: the outside service ("微信支付",
// "支付宝支付", "银联支付"), after "钱包+" when the wallet paid a part; "钱包支付" for the wallet
// alone; "现金券支付" for an order of cash coupons only.
std::string paidWayText(const Ledger& ledger, const PayableOrder& order);

}  // namespace sandbox
