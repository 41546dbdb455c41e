#pragma once
#include "sandbox/lib/Money.h"
#include "sandbox/lib/StateDatabase.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace sandbox {

class Catalogue;
class SqlStatementCache;

// Mall order status codes, as the gateway reports them.
namespace orderstatus {
constexpr int kAwaitingPayment = 10;
constexpr int kAwaitingPaymentService = 11;
constexpr int kAwaitingReview = 20;
constexpr int kAwaitingShipment = 30;
constexpr int kAwaitingShipmentService = 31;
constexpr int kAwaitingReceipt = 40;
constexpr int kCompleted = 50;
constexpr int kCompletedService = 51;
constexpr int kService = 100;
constexpr int kCancelRequested = -10;
constexpr int kCancelled = -20;

// The text the gateway shows for a status ("待付款" ...; "联系客服" for the others). A closed order
// that had been paid was refunded whole: a cancel only reaches unpaid ones.
std::string showText(int status, bool paid = false);
// What a buyer may do from a status.
bool buyerMayCancel(int status);
bool buyerMayDelete(int status);
bool buyerMayConfirm(int status);
bool buyerMayRemind(int status);
}  // namespace orderstatus

struct CartEntry {
    std::string skuId;
    std::int64_t quantity = 0;
};

// One line of an order as it was placed: the catalogue's values at that moment.
struct OrderLineRow {
    std::int64_t lineId = 0;
    std::int64_t orderId = 0;  // the child order
    std::string productId, productName, skuId, attributesText;
    std::string pictureBase;  // the SKU picture's address without its suffix, "{sandbox}" unresolved
    Cents unitAmount = 0;     // what one piece cost, after the quantity discount
    Cents marketPrice = 0;
    std::int64_t unitPoints = 0;
    std::int64_t quantity = 0;
    // From the comments and after-sale cases tables.
    std::int64_t comments = 0;    // first comments
    std::int64_t followUps = 0;   // follow-up comments
    std::int64_t casePieces = 0;  // pieces named by open after-sale cases and by older-form returns not refused
    // The first comment (id 0: none) and the price-guarantee claim (0: none).
    std::int64_t commentId = 0;
    std::string commentBody, commentAt;
    std::int64_t claimId = 0;
    // The newest return through the older portal flow (0: none), and whether one is still open.
    std::int64_t portalReturnId = 0;
    bool portalReturnOpen = false;
};

// A comment as kept: its line's product and SKU, who wrote it, and what was written (JSON).
struct CommentRow {
    std::int64_t commentId = 0, lineId = 0;
    std::string memberId, productId, skuId, orderCode, attributesText;
    bool followUp = false;
    nlohmann::ordered_json body;
    std::string createdAt;
};

// A price-guarantee claim on an order line.
struct ClaimRow {
    std::int64_t claimId = 0, lineId = 0;
    std::string memberId;
    nlohmann::ordered_json body;
    std::string createdAt;
};

// The part of an order one store fulfils.
struct ChildOrderRow {
    std::int64_t orderId = 0;
    std::string orderCode, storeId, storeName;
    int status = 0;
    Cents goods = 0, delivery = 0, total = 0;
    std::int64_t points = 0, quantity = 0;
    std::string deliveryId, deliveryName;
    std::optional<std::string> message;
    std::string createdAt;
    std::vector<OrderLineRow> lines;
};

// A main order and its child orders.
struct OrderRow {
    std::int64_t orderId = 0;
    std::string orderCode, memberId;
    int status = 0;
    Cents goods = 0, delivery = 0, total = 0;
    std::int64_t points = 0;
    bool paid = false;
    nlohmann::ordered_json address;  // the delivery address as it was when the order was placed
    std::string createdAt, cancelledAt;
    std::vector<ChildOrderRow> children;

    const ChildOrderRow* child(const std::string& code) const;
};

struct StatusChange {
    std::string orderCode;
    int from = 0, to = 0;
    std::string actor;  // "member", "payment", "merchant", "sandbox"
    std::string note;
    std::string at;
};

// What a store entry of an order submission asks for.
struct OrderRequestLine {
    std::string skuId;
    std::int64_t quantity = 0;
};
struct OrderRequestStore {
    std::string storeId, deliveryId;
    std::optional<std::string> message;
    std::vector<OrderRequestLine> lines;
};

// An order priced by the server from its catalogue alone.
struct PricedLine {
    std::string skuId;
    std::int64_t quantity = 0;
    Cents unitAmount = 0, amount = 0;
    std::int64_t unitPoints = 0, points = 0;
};
struct PricedStore {
    std::string storeId, storeName, deliveryId, deliveryName;
    std::optional<std::string> message;
    std::vector<PricedLine> lines;
    Cents goods = 0, delivery = 0;
    std::int64_t points = 0;
};
struct PricedOrder {
    std::string refusal;  // why it cannot be placed; empty when it can
    std::vector<PricedStore> stores;
    Cents goods = 0, delivery = 0, total = 0;
    std::int64_t points = 0;
};

// Thrown by MallState::place when the stock no longer holds an order's pieces (another order took
// them after it was priced); nothing is placed.
struct StockShort : std::runtime_error {
    StockShort() : std::runtime_error("商品库存不足") {}
};

// A child order closed because every piece of it went back refunded.
struct RefundedWhole {
    std::string childCode;
    bool shipped = false;  // it had left the store: its freight stays with the store
    Cents delivery = 0;
};

// How a buyer's action on an order ended.
struct OrderAction {
    enum class Outcome { Done, NotFound, NotAllowed } outcome = Outcome::NotFound;
    std::string message;  // the refusal, as the member is told it
    std::optional<OrderRow> order;
    bool done() const { return outcome == Outcome::Done; }
};

// The sandbox mall's state: carts, orders (a main order and one child order per store), order
// lines, statuses with their history, and the comments and after-sale cases of order lines.
// Kept in SQLite: a file (so a simulator run finds the orders of the last one) or memory (tests).
// Every amount it records is computed here from the catalogue, never taken from a client. Safe
// to use from any thread.
class MallState {
public:
    // `state`: the sandbox's database, or a file of its own (empty: in memory). `seedCarts` ({"memberId":
    // [{"productSKUId", "quantity"}]}) fills the carts of a new database. `clock`: the server's clock (seconds since
    // 1970) every time written or compared reads; the system clock when empty.
    MallState(const Catalogue& catalogue, StateHold state,
              const nlohmann::ordered_json& seedCarts = nlohmann::ordered_json(), std::function<double()> clock = {});
    ~MallState();
    // Seeds the carts (and the first order number) of a database that has none: at the first open,
    // and again after a rollback took back the first open's seed.
    void seed();
    MallState(const MallState&) = delete;
    MallState& operator=(const MallState&) = delete;

    // Carts, in the order lines were first added. Refusals are texts for the member; "" is done.
    std::vector<CartEntry> cart(const std::string& memberId) const;
    std::int64_t cartPieces(const std::string& memberId) const;
    std::string addToCart(const std::string& memberId, const std::string& skuId, std::int64_t quantity);
    std::string setCartQuantity(const std::string& memberId, const std::string& skuId, std::int64_t quantity);
    // Replaces a line's SKU by another of the same product (merging with a line of that SKU).
    std::string replaceCartSku(const std::string& memberId, const std::string& skuId, const std::string& newSkuId,
                               std::int64_t quantity);
    std::string removeFromCart(const std::string& memberId, const std::vector<std::string>& skuIds);
    // Sets a member's whole cart as given (tests, fixtures); no stock checks.
    void replaceCart(const std::string& memberId, const std::vector<CartEntry>& lines);

    // Prices a submission from the catalogue: stores, options, SKUs of those stores, stock.
    PricedOrder price(const std::vector<OrderRequestStore>& stores) const;
    // Pieces of a SKU still for sale: the catalogue's stock less what placed orders hold (an order
    // takes its pieces when placed and gives them back when cancelled).
    std::int64_t stockLeft(const std::string& skuId) const;
    // Places a priced order awaiting payment, takes its pieces from the stock and its SKUs out of
    // the member's cart, and hands it to registerPayable. Throws StockShort when the stock no
    // longer holds them.
    OrderRow place(const std::string& memberId, const PricedOrder& order, const nlohmann::ordered_json& address);

    // The member's orders, newest first, without deleted ones. `filter`: 0 all, 1 awaiting payment,
    // 2 awaiting shipment, 3 awaiting receipt.
    std::vector<OrderRow> orders(const std::string& memberId, int filter = 0) const;
    // The same list from its `offset`th order on, at most `limit` of them: only those are read.
    std::vector<OrderRow> orders(const std::string& memberId, int filter, std::int64_t offset,
                                 std::int64_t limit) const;
    // The order a main or child code belongs to, when the member owns it and has not deleted it.
    std::optional<OrderRow> orderOf(const std::string& memberId, const std::string& code) const;
    std::optional<OrderRow> orderById(const std::string& memberId, const std::string& orderId) const;
    // Whoever owns it (the sandbox's own moves of an order).
    std::optional<OrderRow> orderByCode(const std::string& code) const;

    // The buyer's actions, by a main or a child order's code (or a main order's id).
    OrderAction cancel(const std::string& memberId, const std::string& code);
    OrderAction confirmReceipt(const std::string& memberId, const std::string& code);
    OrderAction confirmReceiptById(const std::string& memberId, const std::string& orderId);
    OrderAction remove(const std::string& memberId, const std::string& code);
    OrderAction remind(const std::string& memberId, const std::string& code);

    // What the payment server and the merchant do to an order (also for tests and walks), by a
    // main or child code or a main order's id. False when the order is not in a state for it.
    bool markPaid(const std::string& codeOrId);
    bool ship(const std::string& code);
    // Closes the child order of `childCode` once every piece of its lines went back refunded (after-sale
    // cases and older-form returns); nothing while pieces remain or when it is closed already.
    std::optional<RefundedWhole> closeRefundedWhole(const std::string& childCode);
    // Any status, whatever the order's state (statuses no buyer action reaches: 20, 51, 100 ...).
    bool forceStatus(const std::string& code, int status);
    std::vector<StatusChange> history(const std::string& code) const;
    // Orders still awaiting payment (to hand to the payment registry again after a restart).
    std::vector<OrderRow> unpaidOrders() const;

    // Comments, by the member who owns the line. The line is the one of that SKU in the order a
    // main or child code names; it must have been received (completed). A first comment once per
    // line; a follow-up once, after it. Answers the refusal ("" when stored) and the new id.
    std::string addComment(const std::string& memberId, const std::string& code, const std::string& skuId,
                           bool followUp, const nlohmann::ordered_json& body, std::int64_t& commentId);
    // A product's first comments, newest first, each followed by nothing: follow-ups come apart.
    std::vector<CommentRow> productComments(const std::string& productId) const;
    // The follow-ups of a first comment.
    std::vector<CommentRow> followUpsOf(std::int64_t commentId) const;
    // The member's comments on an order (main or child code), optionally one SKU's.
    std::vector<CommentRow> memberComments(const std::string& memberId, const std::string& code,
                                           const std::optional<std::string>& skuId) const;
    // A claim on a line of a paid order of the member's, once per line.
    std::string addClaim(const std::string& memberId, const std::string& code, const std::string& skuId,
                         const nlohmann::ordered_json& body, std::int64_t& claimId);
    std::optional<ClaimRow> claim(const std::string& memberId, std::int64_t claimId) const;
    // The club's review writes one more step into the log of the member's latest claim.
    bool addClaimStep(const std::string& memberId, const std::string& operation, const std::string& content);

    // Where a placed order is handed to be paid. The payment server's registry connects here.
    void registerPayable(const OrderRow& order);

    // The database the state keeps its tables in, where its neighbours keep theirs.
    StateDatabase& database() const { return *state_; }
    // Runs fn on the database under the state's lock, for the tables the neighbouring areas keep
    // beside the orders (after-sale cases, comments).
    void withDatabase(const std::function<void(sqlite3*)>& fn) const;
    // The same for a neighbour keeping tables made on their first use: `tables` made first.
    void withTables(TablesOnUse& tables, const std::function<void(sqlite3*)>& fn) const;
    // The same, as one transaction: every change fn makes is kept, or none when it throws. fn may
    // not call the state's own changing operations (they are transactions of their own).
    void inTransaction(const std::function<void(sqlite3*)>& fn);
    // withDatabase with the connection's kept statements, for a neighbour's frequent queries.
    void withStatements(const std::function<void(sqlite3*, SqlStatementCache&)>& fn);

private:
    struct Located;
    std::optional<Located> locate(const std::string& code) const;
    std::int64_t stockLeftTaken(const std::string& skuId) const;
    std::optional<OrderRow> loadOrder(std::int64_t mainId) const;
    void setChildStatus(std::int64_t childId, int status, const std::string& actor, const std::string& note);
    void recomputeMain(std::int64_t mainId, const std::string& actor);
    void setMainStatus(std::int64_t mainId, int status, const std::string& actor, const std::string& note);
    OrderAction act(const std::string& memberId, const std::optional<Located>& where,
                    const std::function<std::string(Located&)>& step);
    void exec(const char* sql) const;
    // The time now on the state's clock, as the club's servers write times (Beijing time).
    std::string now() const;
    const Catalogue& catalogue_;
    Json seedCarts_;
    std::function<double()> clock_;
    StateHold state_;
    std::recursive_mutex& mu_;  // the database's
    // The tables, brought up to date over an earlier file's, made again after a rollback undid it.
    mutable TablesOnUse tables_;
    // The state's lock with its tables made: how every operation starts.
    class Held;
    sqlite3* db_ = nullptr;
    std::unique_ptr<SqlStatementCache> statements_;  // the order reads', under mu_
};

}  // namespace sandbox
