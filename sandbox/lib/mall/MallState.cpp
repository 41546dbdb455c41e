/*
 * Keeps the mall's changing data (carts, orders, status history, comments, claims, taken stock) in
 * SQLite, while names, prices and base stock come from the immutable Catalogue. An order is one
 * main row plus one child row per store; order lines hang on the children, while payment, address
 * and deletion are kept on the main row. Checkout calls price(), which writes nothing, and then
 * place(), which checks the stock again and stores the order in one transaction. Buyer actions go
 * through locate() and act(), which checks the owner and commits only when the action returns no
 * refusal text. Methods returning std::string use an empty one for success.
 */
#include "sandbox/lib/mall/MallState.h"
#include "sandbox/lib/SqlStatement.h"

#include "sandbox/lib/StateDatabase.h"
#include "sandbox/lib/mall/Catalogue.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <set>
#include <stdexcept>

namespace sandbox {

namespace orderstatus {

// `paid` matters for kCancelled alone: the same status reads as refunded when money had been taken
// and as cancelled when not. Statuses without a case here, kAwaitingPaymentService among them,
// fall to the default text that sends the buyer to customer service.
std::string showText(int status, bool paid) {
    switch (status) {
        case kAwaitingPayment:
            return "待付款";
        case kAwaitingReview:
            return "待审核";
        case kAwaitingShipment:
            return "待发货";
        case kAwaitingReceipt:
            return "待收货";
        case kCompleted:
            return "交易完成";
        case kCancelRequested:
            return "申请取消中";
        case kCancelled:
            return paid ? "已退款" : "已取消";
        default:
            return "联系客服";
    }
}

// markPaid() uses this test too, as its sign that an order is still unpaid, so a status added here
// also becomes payable.
bool buyerMayCancel(int status) { return status == kAwaitingPayment || status == kAwaitingPaymentService; }
bool buyerMayConfirm(int status) { return status == kAwaitingReceipt; }
// ship() picks the child orders it may send with this same test, so it decides both who may be
// reminded and what may be shipped.
bool buyerMayRemind(int status) { return status == kAwaitingShipment || status == kAwaitingShipmentService; }
// Lists the statuses that forbid deletion; one not named, such as completed or cancelled, allows
// it. A new status for an order still under way must therefore be added here.
bool buyerMayDelete(int status) {
    switch (status) {
        case kAwaitingPayment:
        case kAwaitingPaymentService:
        case kAwaitingShipment:
        case kAwaitingShipmentService:
        case kAwaitingReceipt:
        case kService:
            return false;
        default:
            return true;
    }
}

}  // namespace orderstatus

namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t kFirstOrderId = 100000;  // order ids and codes start above it
// Compared with std::string::size(), so it counts UTF-8 bytes: 200 three-byte characters fill it,
// and so do 600 ASCII letters.
constexpr std::size_t kMaxMessageBytes = 600;   // 200 Chinese characters

// A row of `orders` with a NULL parent_id is a main order, and the others are its stores' parts.
// stock_taken holds the pieces gone from the catalogue's stock, not the stock left. IF NOT EXISTS
// leaves a table that is already there as it is, so a changed column also needs a step in
// upgradeMallTables().
const char* const kMallSchema = R"SQL(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS cart_lines (
  member_id TEXT NOT NULL,
  sku_id TEXT NOT NULL,
  quantity INTEGER NOT NULL CHECK (quantity > 0),
  added INTEGER NOT NULL,
  PRIMARY KEY (member_id, sku_id));
CREATE TABLE IF NOT EXISTS orders (
  order_id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent_id INTEGER REFERENCES orders(order_id),
  order_code TEXT NOT NULL UNIQUE,
  member_id TEXT NOT NULL,
  store_id TEXT,
  store_name TEXT,
  status INTEGER NOT NULL,
  goods_cents INTEGER NOT NULL,
  delivery_cents INTEGER NOT NULL,
  total_cents INTEGER NOT NULL,
  points INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  delivery_id TEXT,
  delivery_name TEXT,
  message TEXT,
  address TEXT,
  paid INTEGER NOT NULL DEFAULT 0,
  deleted INTEGER NOT NULL DEFAULT 0,
  reminders INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  cancelled_at TEXT);
CREATE INDEX IF NOT EXISTS orders_member ON orders (member_id, parent_id);
CREATE INDEX IF NOT EXISTS orders_parent ON orders (parent_id);
CREATE TABLE IF NOT EXISTS order_lines (
  line_id INTEGER PRIMARY KEY AUTOINCREMENT,
  order_id INTEGER NOT NULL REFERENCES orders(order_id),
  product_id TEXT NOT NULL,
  product_name TEXT NOT NULL,
  sku_id TEXT NOT NULL,
  attributes_text TEXT NOT NULL,
  picture_base TEXT NOT NULL,
  unit_cents INTEGER NOT NULL,
  market_cents INTEGER NOT NULL,
  unit_points INTEGER NOT NULL,
  quantity INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS order_lines_order ON order_lines (order_id);
CREATE TABLE IF NOT EXISTS order_status_history (
  change_id INTEGER PRIMARY KEY AUTOINCREMENT,
  order_id INTEGER NOT NULL REFERENCES orders(order_id),
  from_status INTEGER,
  to_status INTEGER NOT NULL,
  actor TEXT NOT NULL,
  note TEXT NOT NULL DEFAULT '',
  at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS comments (
  comment_id INTEGER PRIMARY KEY AUTOINCREMENT,
  line_id INTEGER NOT NULL REFERENCES order_lines(line_id),
  member_id TEXT NOT NULL,
  follow_up INTEGER NOT NULL DEFAULT 0,
  body TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS comments_line ON comments (line_id);
CREATE TABLE IF NOT EXISTS cases (
  case_id INTEGER PRIMARY KEY AUTOINCREMENT,
  line_id INTEGER NOT NULL REFERENCES order_lines(line_id),
  member_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  status INTEGER NOT NULL,
  quantity INTEGER NOT NULL DEFAULT 0,
  open INTEGER NOT NULL DEFAULT 1,
  body TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS cases_line ON cases (line_id);
CREATE TABLE IF NOT EXISTS claims (
  claim_id INTEGER PRIMARY KEY AUTOINCREMENT,
  line_id INTEGER NOT NULL UNIQUE REFERENCES order_lines(line_id),
  member_id TEXT NOT NULL,
  body TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS portal_returns (
  return_id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id TEXT NOT NULL,
  line_id INTEGER NOT NULL,
  body TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS portal_returns_line ON portal_returns (line_id);
CREATE TABLE IF NOT EXISTS stock_taken (
  sku_id TEXT PRIMARY KEY,
  pieces INTEGER NOT NULL CHECK (pieces >= 0));
)SQL";

// Folders kept by the builds of 2026-12-14 hold an order line's attribute text under its earlier column
// name, which the files keep as it was.
void upgradeMallTables(sqlite3* db) {
    // The pair is the earlier name and the one that the schema and the queries below use.
    renameColumns(db, "order_lines", {{"specification", "attributes_text"}}, "mall state");
}

// Meant for clock and calendar fields of 0 to 99: 7 gives "07" and 12 gives "12".
std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

// The pointer leads into `children`, so it holds only while this row lives and that vector is
// unchanged. The main order's own code gives nullptr, since codes are unique.
const ChildOrderRow* OrderRow::child(const std::string& code) const {
    for (const auto& c : children)
        if (c.orderCode == code) return &c;
    return nullptr;
}

// What a code stands for. mainId is filled for both kinds of code, and `deleted` is the main
// order's flag even when a child was named.
struct MallState::Located {
    std::int64_t mainId = 0;
    std::int64_t childId = 0;  // 0: the code named the main order
    std::string memberId;
    bool deleted = false;
};

// mu_ and tables_ are built from state_, so the class must declare state_ before them; members are
// initialised in the order of declaration, not of this list.
MallState::MallState(const Catalogue& catalogue, StateHold state, const Json& seedCarts, std::function<double()> clock)
    : catalogue_(catalogue),
      seedCarts_(seedCarts),
      clock_(std::move(clock)),
      state_(std::move(state)),
      mu_(state_->mutex()),
      tables_(*state_, kMallSchema, "mall state", upgradeMallTables),
      statements_(std::make_unique<SqlStatementCache>()) {
    // A new database's tables and seeded carts are written as one.
    StateUnit unit(*state_);
    // The tables must exist and db_ must be set before seed(), which reads `meta` and writes carts
    // through replaceCart().
    tables_.ready(true);
    db_ = state_->handle();
    seed();
}

// Holds the mutex for its scope and has the tables made ready under it. The mutex is recursive, so
// a method with a Held may call another that takes one, as orders() does with loadOrder().
class MallState::Held {
public:
    explicit Held(const MallState& state) : lock_(state.mu_) { state.tables_.ready(true); }

private:
    std::lock_guard<std::recursive_mutex> lock_;
};

// Runs its writes once per database: the 'seeded' row in `meta` makes later starts return early,
// so carts that members have changed since are not overwritten by the seed.
void MallState::seed() {
    StateUnit unit(*state_);
    {
        // The inner block ends this SELECT before the writes below begin.
        SqlStatement seeded(db_, "SELECT value FROM meta WHERE key = 'seeded'");
        if (seeded.step()) return;
    }
    // SQLite keeps the last id of an AUTOINCREMENT table in sqlite_sequence. Putting 100000 there
    // makes place() give 100001 to the first order.
    SqlStatement seq(db_, "INSERT INTO sqlite_sequence (name, seq) VALUES ('orders', ?)");
    seq.bind(1, kFirstOrderId).run();
    if (seedCarts_.is_object())
        for (const auto& [member, lines] : seedCarts_.items()) {
            // A member whose value is not an array is passed over, and the other members are still
            // seeded.
            if (!lines.is_array()) continue;
            std::vector<CartEntry> entries;
            for (const auto& l : lines) {
                CartEntry e;
                e.skuId = l.value("productSKUId", std::string());
                // The quantity is expected as JSON text, not as a number. atoll turns "2" into 2
                // and text without leading digits into 0, which the test below then drops together
                // with entries that name no SKU.
                std::string q = l.value("quantity", std::string());
                e.quantity = std::atoll(q.c_str());
                if (!e.skuId.empty() && e.quantity > 0) entries.push_back(e);
            }
            replaceCart(member, entries);
        }
    SqlStatement mark(db_, "INSERT INTO meta (key, value) VALUES ('seeded', '1')");
    mark.run();
}

MallState::~MallState() {
    // The mutex comes from the shared state, so another user of the same connection may be at work
    // while this object goes away.
    std::lock_guard lock(mu_);
    statements_->clear();  // a connection with statements left open would not close
}

// `fn` runs with the mutex held and without a transaction of its own; inTransaction() is the
// variant for writes that belong together.
void MallState::withDatabase(const std::function<void(sqlite3*)>& fn) const {
    Held locked(*this);
    fn(db_);
}

// For callers with tables of their own in the same database: those are made ready under the lock
// before `fn` can query them.
void MallState::withTables(TablesOnUse& tables, const std::function<void(sqlite3*)>& fn) const {
    Held locked(*this);
    tables.ready(true);
    fn(db_);
}

// Hands out the same statement cache that loadOrder() and orders() use, so the caller's statements
// are also cleared by the destructor.
void MallState::withStatements(const std::function<void(sqlite3*, SqlStatementCache&)>& fn) {
    Held locked(*this);
    fn(db_, *statements_);
}

// The commit is reached only when `fn` returns normally; an exception from it skips the commit and
// passes on to the caller.
void MallState::inTransaction(const std::function<void(sqlite3*)>& fn) {
    Held locked(*this);
    StateTransaction tx(db_, "mall state");
    fn(db_);
    tx.commit();
}

void MallState::exec(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The text is copied before sqlite3_free, because SQLite allocated it and the throw below
        // would otherwise leave it behind.
        std::string why = error ? error : "failed";
        sqlite3_free(error);
        throw std::runtime_error(why);
    }
}

std::string MallState::now() const {
    // Beijing time, as the club's servers write times.
    std::time_t t = clock_ ? static_cast<std::time_t>(clock_())
                           : std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // Shifting the UTC time by eight hours and reading it with gmtime_r makes the result
    // independent of the machine's time zone: 18:30 UTC becomes 02:30 of the next day. place()
    // cuts the day out of this text by position, so the width of each field matters.
    t += 8 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    return std::to_string(tm.tm_year + 1900) + "-" + twoDigits(tm.tm_mon + 1) + "-" + twoDigits(tm.tm_mday) + " " +
           twoDigits(tm.tm_hour) + ":" + twoDigits(tm.tm_min) + ":" + twoDigits(tm.tm_sec);
}

// ---- carts ----

std::vector<CartEntry> MallState::cart(const std::string& memberId) const {
    Held locked(*this);
    // `added` grows with each new line of a member and stays put when a quantity changes, so lines
    // keep the order in which they entered the cart.
    SqlStatement q(db_, "SELECT sku_id, quantity FROM cart_lines WHERE member_id = ? ORDER BY added");
    q.bind(1, memberId);
    std::vector<CartEntry> out;
    while (q.step()) out.push_back(CartEntry{q.text(0), q.integer(1)});
    return out;
}

std::int64_t MallState::cartPieces(const std::string& memberId) const {
    Held locked(*this);
    // Counts pieces, not lines: lines of 2 and 3 give 5. SUM over no rows is NULL, which COALESCE
    // turns into 0 for an empty cart.
    SqlStatement q(db_, "SELECT COALESCE(SUM(quantity), 0) FROM cart_lines WHERE member_id = ?");
    q.bind(1, memberId);
    return q.step() ? q.integer(0) : 0;
}

namespace {

// Nothing means the member has no line for this SKU. A stored quantity is above 0 by the table's
// CHECK, so addToCart() can let 0 stand for a missing line.
std::optional<std::int64_t> cartQuantityOf(sqlite3* db, const std::string& memberId, const std::string& skuId) {
    SqlStatement q(db, "SELECT quantity FROM cart_lines WHERE member_id = ? AND sku_id = ?");
    q.bind(1, memberId).bind(2, skuId);
    if (!q.step()) return std::nullopt;
    return q.integer(0);
}

// Returns the refusal text, or an empty string when the quantity can be had. With a stock of 10
// and 8 taken, 2 passes and 3 is refused as short; with 10 taken any valid quantity is refused as
// sold out. Cart methods leave `taken` at 0 and compare with the catalogue's stock, while price()
// and place() pass the pieces held by orders.
std::string stockRefusal(const MallSku& sku, std::int64_t quantity, std::int64_t taken = 0) {
    if (quantity < 1 || quantity > Catalogue::kMaxQuantity) return "商品数量不正确";
    std::int64_t left = sku.stock - taken;
    if (left <= 0) return "商品已售罄";
    if (quantity > left) return "商品库存不足";
    return {};
}

// Pieces of a SKU that placed orders still hold.
std::int64_t stockTaken(sqlite3* db, const std::string& skuId) {
    // A SKU gets its row with its first order, so no row means that nothing is taken.
    SqlStatement q(db, "SELECT pieces FROM stock_taken WHERE sku_id = ?");
    q.bind(1, skuId);
    return q.step() ? q.integer(0) : 0;
}

// `change` is positive when an order takes pieces and negative when a cancellation returns them.
// MAX keeps the count from going below 0, which the column's CHECK would reject: 5 changed by -2
// gives 3, and 5 changed by -8 gives 0. It opens no transaction, so the caller's must cover it.
void changeStockTaken(sqlite3* db, const std::string& skuId, std::int64_t change) {
    SqlStatement u(db,
                   "INSERT INTO stock_taken (sku_id, pieces) VALUES (?1, MAX(?2, 0)) "
                   "ON CONFLICT (sku_id) DO UPDATE SET pieces = MAX(pieces + ?2, 0)");
    u.bind(1, skuId).bind(2, change).run();
}

}  // namespace

std::string MallState::addToCart(const std::string& memberId, const std::string& skuId, std::int64_t quantity) {
    const MallSku* sku = catalogue_.skuById(skuId);
    if (!sku) return "商品不存在";
    // Tested before the held pieces are added, since the sum could hide a bad value: 5 held and -2
    // asked would pass as 3.
    if (quantity < 1) return "商品数量不正确";
    Held locked(*this);
    StateTransaction tx(db_, "mall state");
    std::int64_t held = cartQuantityOf(db_, memberId, skuId).value_or(0);
    // The check covers the pieces already in the cart as well, so repeated small additions cannot
    // get past the limit. With 2 held, adding 3 is judged and stored as 5.
    if (auto why = stockRefusal(*sku, held + quantity); !why.empty()) return why;
    if (held > 0) {
        SqlStatement u(db_, "UPDATE cart_lines SET quantity = ? WHERE member_id = ? AND sku_id = ?");
        u.bind(1, held + quantity).bind(2, memberId).bind(3, skuId).run();
    } else {
        // `added` becomes one more than the member's highest, so the new line comes last in
        // cart(); the first line of an empty cart gets 1.
        SqlStatement i(db_,
                       "INSERT INTO cart_lines (member_id, sku_id, quantity, added) VALUES (?1, ?2, ?3, "
                       "(SELECT COALESCE(MAX(added), 0) + 1 FROM cart_lines WHERE member_id = ?1))");
        i.bind(1, memberId).bind(2, skuId).bind(3, quantity).run();
    }
    tx.commit();
    return {};
}

// Sets the quantity instead of adding to it. A quantity of 0 is refused rather than taken as a
// removal, which is the work of removeFromCart().
std::string MallState::setCartQuantity(const std::string& memberId, const std::string& skuId, std::int64_t quantity) {
    Held locked(*this);
    StateTransaction tx(db_, "mall state");
    const MallSku* sku = catalogue_.skuById(skuId);
    if (!sku || !cartQuantityOf(db_, memberId, skuId)) return "购物车中没有该商品";
    if (auto why = stockRefusal(*sku, quantity); !why.empty()) return why;
    SqlStatement u(db_, "UPDATE cart_lines SET quantity = ? WHERE member_id = ? AND sku_id = ?");
    u.bind(1, quantity).bind(2, memberId).bind(3, skuId).run();
    tx.commit();
    return {};
}

// Swaps one SKU of a product for another. There are three ways through: the same SKU only changes
// its quantity, a SKU already in the cart absorbs the line, and otherwise the line itself is
// rewritten.
std::string MallState::replaceCartSku(const std::string& memberId, const std::string& skuId,
                                      const std::string& newSkuId, std::int64_t quantity) {
    Held locked(*this);
    StateTransaction tx(db_, "mall state");
    const MallSku* sku = catalogue_.skuById(skuId);
    if (!sku || !cartQuantityOf(db_, memberId, skuId)) return "购物车中没有该商品";
    const MallSku* replacement = catalogue_.skuById(newSkuId);
    if (!replacement) return "商品不存在";
    // Comparing pointers is enough, because the SKUs of one product point at the same MallGoods in
    // the catalogue.
    if (replacement->goods != sku->goods) return "只能更换同一商品的规格";
    // This case needs its own branch. On the merging path the line would count as its own target,
    // be deleted, and leave the UPDATE after it nothing to change.
    if (newSkuId == skuId) {
        if (auto why = stockRefusal(*sku, quantity); !why.empty()) return why;
        SqlStatement u(db_, "UPDATE cart_lines SET quantity = ? WHERE member_id = ? AND sku_id = ?");
        u.bind(1, quantity).bind(2, memberId).bind(3, skuId).run();
        tx.commit();
        return {};
    }
    auto held = cartQuantityOf(db_, memberId, newSkuId);
    // Moving 2 pieces onto a line that holds 3 is checked and stored as 5. Without such a line
    // this is just `quantity`.
    std::int64_t merged = quantity + held.value_or(0);
    if (auto why = stockRefusal(*replacement, merged); !why.empty()) return why;
    if (held) {
        // A line already holding the new SKU takes the pieces, in its own place.
        SqlStatement drop(db_, "DELETE FROM cart_lines WHERE member_id = ? AND sku_id = ?");
        drop.bind(1, memberId).bind(2, skuId).run();
        SqlStatement u(db_, "UPDATE cart_lines SET quantity = ? WHERE member_id = ? AND sku_id = ?");
        u.bind(1, merged).bind(2, memberId).bind(3, newSkuId).run();
        tx.commit();
        return {};
    }
    // Otherwise the line keeps its place with the new SKU.
    SqlStatement u(db_, "UPDATE cart_lines SET sku_id = ?, quantity = ? WHERE member_id = ? AND sku_id = ?");
    // Changing sku_id in place leaves `added` alone. It cannot clash with the primary key
    // (member_id, sku_id), because the branch above has dealt with an existing line of the new
    // SKU.
    u.bind(1, newSkuId).bind(2, merged).bind(3, memberId).bind(4, skuId).run();
    tx.commit();
    return {};
}

std::string MallState::removeFromCart(const std::string& memberId, const std::vector<std::string>& skuIds) {
    if (skuIds.empty()) return "请选择要删除的商品";
    Held locked(*this);
    StateTransaction tx(db_, "mall state");
    // Every id is checked before the first delete, so one SKU that is not in the cart refuses the
    // whole request and the cart stays as it was.
    for (const auto& id : skuIds)
        if (!cartQuantityOf(db_, memberId, id)) return "购物车中没有该商品";
    SqlStatement d(db_, "DELETE FROM cart_lines WHERE member_id = ? AND sku_id = ?");
    for (const auto& id : skuIds) d.bind(1, memberId).bind(2, id).run();
    tx.commit();
    return {};
}

// Swaps the whole cart in one transaction; an empty list leaves an empty cart. seed() fills the
// starting carts with it.
void MallState::replaceCart(const std::string& memberId, const std::vector<CartEntry>& lines) {
    Held locked(*this);
    StateTransaction tx(db_, "mall state");
    SqlStatement d(db_, "DELETE FROM cart_lines WHERE member_id = ?");
    d.bind(1, memberId).run();
    std::int64_t added = 0;
    for (const auto& l : lines) {
        // A line below 1 would break the table's CHECK and fail the whole replacement, so it is
        // skipped.
        if (l.quantity < 1) continue;
        SqlStatement i(db_,
                       "INSERT INTO cart_lines (member_id, sku_id, quantity, added) VALUES (?, ?, ?, ?) "
                       "ON CONFLICT (member_id, sku_id) DO UPDATE SET quantity = quantity + excluded.quantity");
        // A repeated SKU adds to its first line and keeps that line's place: A 1, B 2, A 3 ends as
        // A 4, B 2.
        i.bind(1, memberId).bind(2, l.skuId).bind(3, l.quantity).bind(4, ++added).run();
    }
    tx.commit();
}

// ---- pricing and placing ----

std::int64_t MallState::stockLeftTaken(const std::string& skuId) const {
    Held locked(*this);
    return stockTaken(db_, skuId);
}

// An unknown SKU counts as having none left. The floor of 0 covers a catalogue whose stock is now
// lower than what earlier orders took: 5 in stock with 8 taken gives 0, not -3.
std::int64_t MallState::stockLeft(const std::string& skuId) const {
    const MallSku* sku = catalogue_.skuById(skuId);
    if (!sku) return 0;
    return std::max<std::int64_t>(sku->stock - stockLeftTaken(skuId), 0);
}

// Checks and prices a request without writing or reserving anything, which is why place() looks at
// the stock again. The first problem ends the work: the result then carries its text in `refusal`
// and no stores, so read `refusal` before the amounts.
PricedOrder MallState::price(const std::vector<OrderRequestStore>& stores) const {
    PricedOrder out;
    auto refuse = [&out](std::string why) {
        out.refusal = std::move(why);
        out.stores.clear();
        return out;
    };
    if (stores.empty()) return refuse("请选择要购买的商品");
    // Both sets span the whole request. A SKU given twice must be refused because stock is checked
    // line by line: with 5 left, two lines of 3 would each pass alone.
    std::set<std::string> seenStores, seenSkus;
    for (const auto& request : stores) {
        const MallStore* store = catalogue_.store(request.storeId);
        if (!store) return refuse("店铺不存在");
        if (!seenStores.insert(request.storeId).second) return refuse("订单中店铺重复");
        if (request.lines.empty()) return refuse("请选择要购买的商品");
        const DeliveryOption* option = store->option(request.deliveryId);
        if (!option || !option->isAvailable) return refuse("请选择配送方式");
        if (request.message && request.message->size() > kMaxMessageBytes) return refuse("给卖家的留言不能超过200字");

        PricedStore priced;
        priced.storeId = store->storeId;
        priced.storeName = store->storeName;
        priced.deliveryId = option->id;
        priced.deliveryName = option->deliveryName;
        priced.message = request.message;
        for (const auto& line : request.lines) {
            const MallSku* sku = catalogue_.skuById(line.skuId);
            if (!sku) return refuse("商品不存在");
            if (sku->goods->storeId != store->storeId) return refuse("商品不属于该店铺");
            if (!seenSkus.insert(line.skuId).second) return refuse("订单中商品重复");
            if (auto why = stockRefusal(*sku, line.quantity, stockLeftTaken(line.skuId)); !why.empty())
                return refuse(why);
            // unitAmount already has the quantity discount taken off. At a list price of 1000
            // cents with 100 spared per unit, 3 units give a unitAmount of 900 and a total of
            // 2700.
            auto p = Catalogue::quantityPrice(*sku, line.quantity);
            if (!p) return refuse("商品数量不正确");
            priced.lines.push_back(PricedLine{sku->productSKUId, line.quantity, p->unitAmount, p->totalAmount,
                                              p->unitPoints, p->totalPoints});
            priced.goods += p->totalAmount;
            priced.points += p->totalPoints;
        }
        // Asked only after the line loop, because the fee depends on what this store's goods come
        // to after discounts. Each store is charged for itself; amounts of different stores are
        // not pooled here.
        auto fee = catalogue_.deliveryFee(store->storeId, option->id, priced.goods);
        if (!fee) return refuse("该物流不支持当前配送区域");
        priced.delivery = *fee;
        out.goods += priced.goods;
        out.delivery += priced.delivery;
        out.points += priced.points;
        out.stores.push_back(std::move(priced));
    }
    // Points are reported beside the total and do not lower it.
    out.total = out.goods + out.delivery;
    return out;
}

// Stores an order that price() accepted, using the amounts in `order` as they are; only the stock
// is checked again. Throws StockShort when pieces have gone in the meantime. The main row, the
// child rows, their lines, the stock and the cart are changed in one transaction.
OrderRow MallState::place(const std::string& memberId, const PricedOrder& order, const Json& address) {
    // Reaching this with a refused or empty order is a mistake of the caller and not something a
    // buyer can put right, hence an exception instead of a refusal text.
    if (!order.refusal.empty() || order.stores.empty()) throw std::invalid_argument("an order that was refused");
    std::int64_t mainId = 0;
    {
        Held locked(*this);
        StateTransaction tx(db_, "mall state");
        std::string at = now();
        // Cuts yyyyMMdd out of now()'s text by position. An order code is this day followed by the
        // order id, so it is as unique as the id.
        std::string day = at.substr(0, 4) + at.substr(5, 2) + at.substr(8, 2);
        // The id must be known before the INSERT because order_code contains it. Reading the
        // sequence is sound only under the lock and transaction held here. SQLite raises the
        // sequence when a row with a higher id goes in, so the main order gets 100001 and its
        // first store 100002.
        auto nextId = [this] {
            SqlStatement q(db_, "SELECT seq FROM sqlite_sequence WHERE name = 'orders'");
            return (q.step() ? q.integer(0) : kFirstOrderId) + 1;
        };
        // Writes a main row (parent 0, no store) or a store's child row, each with its first
        // history entry. The store columns stay NULL on the main row, and the address stays NULL
        // on the children.
        auto insertOrder = [&](std::int64_t parent, const PricedStore* store, Cents goods, Cents delivery,
                               std::int64_t points, std::int64_t pieces) {
            std::int64_t id = nextId();
            SqlStatement i(
                db_,
                "INSERT INTO orders (order_id, parent_id, order_code, member_id, store_id, store_name, status, "
                "goods_cents, delivery_cents, total_cents, points, quantity, delivery_id, delivery_name, message, "
                "address, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
                "?16, ?17)");
            i.bind(1, id);
            if (parent)
                i.bind(2, parent);
            else
                i.bind(2, std::optional<std::string>());
            i.bind(3, day + std::to_string(id)).bind(4, memberId);
            i.bind(5, store ? std::optional<std::string>(store->storeId) : std::nullopt);
            i.bind(6, store ? std::optional<std::string>(store->storeName) : std::nullopt);
            i.bind(7, orderstatus::kAwaitingPayment).bind(8, goods).bind(9, delivery).bind(10, goods + delivery);
            i.bind(11, points).bind(12, pieces);
            i.bind(13, store ? std::optional<std::string>(store->deliveryId) : std::nullopt);
            i.bind(14, store ? std::optional<std::string>(store->deliveryName) : std::nullopt);
            i.bind(15, store ? store->message : std::nullopt);
            i.bind(16, parent ? std::nullopt : std::optional<std::string>(address.dump()));
            i.bind(17, at).run();
            // from_status is left out, since a new order comes from no earlier status.
            SqlStatement h(
                db_, "INSERT INTO order_status_history (order_id, to_status, actor, note, at) VALUES (?, ?, ?, ?, ?)");
            h.bind(1, id).bind(2, orderstatus::kAwaitingPayment).bind(3, "member").bind(4, "placed").bind(5, at).run();
            return id;
        };
        // Counted ahead of the store loop because the main row, which carries the total of pieces,
        // has to be inserted before its children.
        std::int64_t pieces = 0;
        for (const auto& s : order.stores)
            for (const auto& l : s.lines) pieces += l.quantity;
        // The pieces leave the stock as the order is placed: another order priced meanwhile
        // cannot take the same ones.
        for (const auto& s : order.stores)
            for (const auto& l : s.lines) {
                const MallSku* sku = catalogue_.skuById(l.skuId);
                // A SKU the catalogue no longer has is treated like one that has run out. The
                // throw comes before the commit, so the pieces counted for earlier lines are not
                // kept.
                if (!sku || !stockRefusal(*sku, l.quantity, stockTaken(db_, l.skuId)).empty()) throw StockShort();
                changeStockTaken(db_, l.skuId, l.quantity);
            }
        // The main row goes first: the children store its id as parent_id.
        mainId = insertOrder(0, nullptr, order.goods, order.delivery, order.points, pieces);
        for (const auto& s : order.stores) {
            std::int64_t storePieces = 0;
            for (const auto& l : s.lines) storePieces += l.quantity;
            std::int64_t childId = insertOrder(mainId, &s, s.goods, s.delivery, s.points, storePieces);
            for (const auto& l : s.lines) {
                // Not tested for nullptr again, as the stock loop above has already thrown for an
                // unknown SKU. Name, attributes, picture and prices are copied into the line, so a
                // placed order does not change when the catalogue does.
                const MallSku* sku = catalogue_.skuById(l.skuId);
                // A SKU without pictures has an empty object here, which gives an empty text and
                // so satisfies the NOT NULL column.
                const std::string picture = sku->picture.value("imageUrl", std::string());
                SqlStatement i(
                    db_,
                    "INSERT INTO order_lines (order_id, product_id, product_name, sku_id, attributes_text, "
                    "picture_base, unit_cents, market_cents, unit_points, quantity) VALUES (?, ?, ?, ?, ?, ?, ?, "
                    "?, ?, ?)");
                i.bind(1, childId).bind(2, sku->goods->productId).bind(3, sku->goods->productName).bind(4, l.skuId);
                i.bind(5, sku->attributesText()).bind(6, picture).bind(7, l.unitAmount).bind(8, sku->marketPrice);
                i.bind(9, l.unitPoints).bind(10, l.quantity).run();
                // Removes the SKU's whole cart line whatever its quantity: buying 1 of 3 leaves
                // none in the cart. A SKU bought without being in the cart matches nothing.
                SqlStatement d(db_, "DELETE FROM cart_lines WHERE member_id = ? AND sku_id = ?");
                d.bind(1, memberId).bind(2, l.skuId).run();
            }
        }
        tx.commit();
    }
    // Read back after the commit, so the caller gets the order as stored. The main row was
    // inserted just above, which is why the optional is used without a test.
    OrderRow placed = *loadOrder(mainId);
    registerPayable(placed);
    return placed;
}

void MallState::registerPayable(const OrderRow&) {
    // The payment server learns of the order here once its registry of payable orders is part of
    // the sandbox; until then a payment is recorded through markPaid.
}

// ---- reading orders ----

std::optional<OrderRow> MallState::loadOrder(std::int64_t mainId) const {
    // Builds the whole order from its main row down to the lines. A child's id gives nothing
    // because the query asks for a NULL parent_id. Deleted orders and those of any member are
    // returned, so checking the owner and the deletion is left to callers such as orderOf().
    Held locked(*this);
    SqlStatement m(
        *statements_, db_,
        "SELECT order_id, order_code, member_id, status, goods_cents, delivery_cents, total_cents, points, paid, "
        "address, created_at, cancelled_at FROM orders WHERE order_id = ? AND parent_id IS NULL");
    m.bind(1, mainId);
    if (!m.step()) return std::nullopt;
    OrderRow o;
    o.orderId = m.integer(0);
    o.orderCode = m.text(1);
    o.memberId = m.text(2);
    o.status = static_cast<int>(m.integer(3));
    o.goods = m.integer(4);
    o.delivery = m.integer(5);
    o.total = m.integer(6);
    o.points = m.integer(7);
    o.paid = m.integer(8) != 0;
    // The last argument turns parse exceptions off; text that is not JSON comes back as a
    // discarded value and is replaced by an empty object, so the order can still be read.
    o.address = Json::parse(m.text(9), nullptr, false);
    if (o.address.is_discarded()) o.address = Json::object();
    o.createdAt = m.text(10);
    o.cancelledAt = m.optText(11).value_or("");

    // Ids rise as place() inserts the stores, so this order is also that of the stores in the
    // request.
    SqlStatement c(
        *statements_, db_,
        "SELECT order_id, order_code, store_id, store_name, status, goods_cents, delivery_cents, total_cents, "
        "points, quantity, delivery_id, delivery_name, message, created_at FROM orders WHERE parent_id = ? "
        "ORDER BY order_id");
    c.bind(1, mainId);
    while (c.step()) {
        ChildOrderRow ch;
        ch.orderId = c.integer(0);
        ch.orderCode = c.text(1);
        ch.storeId = c.text(2);
        ch.storeName = c.text(3);
        ch.status = static_cast<int>(c.integer(4));
        ch.goods = c.integer(5);
        ch.delivery = c.integer(6);
        ch.total = c.integer(7);
        ch.points = c.integer(8);
        ch.quantity = c.integer(9);
        ch.deliveryId = c.text(10);
        ch.deliveryName = c.text(11);
        ch.message = c.optText(12);
        ch.createdAt = c.text(13);
        // The subselects for a comment's id, body and time each expect one row, which addComment()
        // ensures by allowing one first comment per line. Pieces on their way back add up over
        // both tables: an open case of 2 and an older-form return of 1 make 3.
        SqlStatement l(*statements_, db_,
                       "SELECT l.line_id, l.order_id, l.product_id, l.product_name, l.sku_id, l.attributes_text, "
                       "l.picture_base, l.unit_cents, l.market_cents, l.unit_points, l.quantity, "
                       "(SELECT COUNT(*) FROM comments WHERE line_id = l.line_id AND follow_up = 0), "
                       "(SELECT COUNT(*) FROM comments WHERE line_id = l.line_id AND follow_up = 1), "
                       // One count of pieces already on their way back, whichever form named them: open
                       // after-sale cases, and older-form returns unless refused (a refunded one still
                       // took its pieces back).
                       "(SELECT COALESCE(SUM(quantity), 0) FROM cases WHERE line_id = l.line_id AND open = 1) + "
                       "(SELECT COALESCE(SUM(json_extract(body, '$.quantity')), 0) FROM portal_returns WHERE line_id "
                       "= l.line_id AND json_extract(body, '$.status') <> 2), "
                       "(SELECT comment_id FROM comments WHERE line_id = l.line_id AND follow_up = 0), "
                       "(SELECT body FROM comments WHERE line_id = l.line_id AND follow_up = 0), "
                       "(SELECT created_at FROM comments WHERE line_id = l.line_id AND follow_up = 0), "
                       "(SELECT claim_id FROM claims WHERE line_id = l.line_id), "
                       "(SELECT MAX(return_id) FROM portal_returns WHERE line_id = l.line_id), "
                       "(SELECT COUNT(*) FROM portal_returns WHERE line_id = l.line_id AND "
                       "json_extract(body, '$.status') NOT IN (2, 5, 8)) "
                       "FROM order_lines l WHERE l.order_id = ? ORDER BY l.line_id");
        l.bind(1, ch.orderId);
        while (l.step()) {
            OrderLineRow line;
            line.lineId = l.integer(0);
            line.orderId = l.integer(1);
            line.productId = l.text(2);
            line.productName = l.text(3);
            line.skuId = l.text(4);
            line.attributesText = l.text(5);
            line.pictureBase = l.text(6);
            line.unitAmount = l.integer(7);
            line.marketPrice = l.integer(8);
            line.unitPoints = l.integer(9);
            line.quantity = l.integer(10);
            line.comments = l.integer(11);
            line.followUps = l.integer(12);
            line.casePieces = l.integer(13);
            line.commentId = l.integer(14);
            line.commentBody = l.text(15);
            line.commentAt = l.text(16);
            line.claimId = l.integer(17);
            line.portalReturnId = l.integer(18);
            // Counts fewer returns than casePieces does: one with status 8 still has its pieces
            // counted there but no longer makes the line's return open.
            line.portalReturnOpen = l.integer(19) > 0;
            ch.lines.push_back(std::move(line));
        }
        o.children.push_back(std::move(ch));
    }
    return o;
}

std::vector<OrderRow> MallState::orders(const std::string& memberId, int filter) const {
    return orders(memberId, filter, 0, -1);
}

// Newest first, main orders only, without deleted ones. Filters 1, 2 and 3 select the status
// numbers in the SQL below, and any other value takes every status. An offset of 20 with a limit
// of 10 gives the 21st to 30th newest.
std::vector<OrderRow> MallState::orders(const std::string& memberId, int filter, std::int64_t offset,
                                        std::int64_t limit) const {
    Held locked(*this);
    const char* sql = nullptr;
    switch (filter) {
        case 1:
            sql =
                "SELECT order_id FROM orders WHERE member_id = ? AND parent_id IS NULL AND deleted = 0 AND status "
                "IN (10, 11) ORDER BY order_id DESC LIMIT ? OFFSET ?";
            break;
        case 2:
            sql =
                "SELECT order_id FROM orders WHERE member_id = ? AND parent_id IS NULL AND deleted = 0 AND status "
                "IN (20, 30, 31) ORDER BY order_id DESC LIMIT ? OFFSET ?";
            break;
        case 3:
            sql =
                "SELECT order_id FROM orders WHERE member_id = ? AND parent_id IS NULL AND deleted = 0 AND status "
                "= 40 ORDER BY order_id DESC LIMIT ? OFFSET ?";
            break;
        default:
            sql =
                "SELECT order_id FROM orders WHERE member_id = ? AND parent_id IS NULL AND deleted = 0 ORDER BY "
                "order_id DESC LIMIT ? OFFSET ?";
    }
    SqlStatement q(*statements_, db_, sql);
    q.bind(1, memberId).bind(2, limit).bind(3, std::max<std::int64_t>(0, offset));  // a negative limit: all
    // The ids are read to the end before loadOrder() starts its own queries for each of them.
    std::vector<std::int64_t> ids;
    while (q.step()) ids.push_back(q.integer(0));
    std::vector<OrderRow> out;
    for (auto id : ids)
        if (auto o = loadOrder(id)) out.push_back(std::move(*o));
    return out;
}

// Finds an order by main or child code, whoever owns it. If main order 100001 has a child 100002,
// the child's code gives mainId 100001 and childId 100002, and the main code gives 100001 and 0.
// The join fetches the parent's `deleted` for a child, because remove() sets that flag on the main
// row alone.
std::optional<MallState::Located> MallState::locate(const std::string& code) const {
    Held locked(*this);
    SqlStatement q(
        db_,
        "SELECT o.order_id, o.parent_id, o.member_id, COALESCE(p.deleted, o.deleted) FROM orders o LEFT JOIN "
        "orders p ON p.order_id = o.parent_id WHERE o.order_code = ?");
    q.bind(1, code);
    if (!q.step()) return std::nullopt;
    Located at;
    std::optional<std::string> parent = q.optText(1);
    if (parent) {
        at.mainId = q.integer(1);
        at.childId = q.integer(0);
    } else {
        at.mainId = q.integer(0);
    }
    at.memberId = q.text(2);
    at.deleted = q.integer(3) != 0;
    return at;
}

// A child's code gives the whole main order. Unknown, deleted and other members' orders all give
// nothing, so the caller cannot tell them apart.
std::optional<OrderRow> MallState::orderOf(const std::string& memberId, const std::string& code) const {
    auto at = locate(code);
    if (!at || at->deleted || at->memberId != memberId) return std::nullopt;
    return loadOrder(at->mainId);
}

// Unlike orderOf() it checks neither owner nor deletion, so it does not suit a lookup on a
// member's behalf.
std::optional<OrderRow> MallState::orderByCode(const std::string& code) const {
    auto at = locate(code);
    if (!at) return std::nullopt;
    return loadOrder(at->mainId);
}

// Turns the id into a code and leaves the rest to orderOf(), so the same owner and deletion checks
// apply. A child order's id gives nothing.
std::optional<OrderRow> MallState::orderById(const std::string& memberId, const std::string& orderId) const {
    std::optional<std::string> code;
    {
        Held locked(*this);
        SqlStatement q(db_, "SELECT order_code FROM orders WHERE order_id = ? AND parent_id IS NULL");
        q.bind(1, orderId);  // a text that is not an id matches nothing
        if (q.step()) code = q.text(0);
    }
    return code ? orderOf(memberId, *code) : std::nullopt;
}

// Covers all members. The lock is let go between collecting the ids and loading the orders, so an
// order may have been paid or cancelled by then; its row shows the later state.
std::vector<OrderRow> MallState::unpaidOrders() const {
    std::vector<std::int64_t> ids;
    {
        Held locked(*this);
        SqlStatement q(db_, "SELECT order_id FROM orders WHERE parent_id IS NULL AND paid = 0 AND status IN (10, 11)");
        while (q.step()) ids.push_back(q.integer(0));
    }
    std::vector<OrderRow> out;
    for (auto id : ids)
        if (auto o = loadOrder(id)) out.push_back(std::move(*o));
    return out;
}

// A main code gives the changes of the main order and of all its children, while a child code
// gives its own only, because the subselect accepts main orders alone. change_id keeps them in the
// order written, even within one second.
std::vector<StatusChange> MallState::history(const std::string& code) const {
    Held locked(*this);
    SqlStatement q(
        db_,
        "SELECT o.order_code, h.from_status, h.to_status, h.actor, h.note, h.at FROM order_status_history h JOIN "
        "orders o ON o.order_id = h.order_id WHERE o.order_code = ?1 OR o.parent_id = (SELECT order_id FROM "
        "orders WHERE order_code = ?1 AND parent_id IS NULL) ORDER BY h.change_id");
    q.bind(1, code);
    std::vector<StatusChange> out;
    while (q.step())
        out.push_back(StatusChange{q.text(0), static_cast<int>(q.integer(1)), static_cast<int>(q.integer(2)), q.text(3),
                                   q.text(4), q.text(5)});
    return out;
}

// ---- statuses ----

void MallState::setChildStatus(std::int64_t childId, int status, const std::string& actor, const std::string& note) {
    // Takes neither lock nor transaction, so the caller must hold both for the status and its
    // history entry to be stored together. An id that does not exist is ignored.
    SqlStatement cur(db_, "SELECT status FROM orders WHERE order_id = ?");
    cur.bind(1, childId);
    if (!cur.step()) return;
    int from = static_cast<int>(cur.integer(0));
    // Setting the status an order already has leaves no history entry, so callers may set it
    // without comparing first.
    if (from == status) return;
    SqlStatement u(db_, "UPDATE orders SET status = ? WHERE order_id = ?");
    u.bind(1, status).bind(2, childId).run();
    SqlStatement h(
        db_,
        "INSERT INTO order_status_history (order_id, from_status, to_status, actor, note, at) VALUES (?, ?, ?, ?, "
        "?, ?)");
    h.bind(1, childId).bind(2, from).bind(3, status).bind(4, actor).bind(5, note).bind(6, now()).run();
}

void MallState::setMainStatus(std::int64_t mainId, int status, const std::string& actor, const std::string& note) {
    // Main and child orders share one table, so the same update and history entry serve both.
    setChildStatus(mainId, status, actor, note);
}

// Call it after the children have changed, as it reads their stored statuses.
void MallState::recomputeMain(std::int64_t mainId, const std::string& actor) {
    // The main order stands where its least advanced store stands; cancellations count only when
    // every store is cancelled.
    SqlStatement q(db_, "SELECT status FROM orders WHERE parent_id = ?");
    q.bind(1, mainId);
    std::vector<int> statuses;
    while (q.step()) statuses.push_back(static_cast<int>(q.integer(0)));
    if (statuses.empty()) return;
    // Negative statuses are passed over while any other exists: 30, 40 and -1 give 30. When all
    // are negative the lowest is taken.
    std::optional<int> open;
    for (int s : statuses)
        if (s >= 0 && (!open || s < *open)) open = s;
    int status = open ? *open : *std::min_element(statuses.begin(), statuses.end());
    setMainStatus(mainId, status, actor, "stores");
}

// The frame shared by the buyer's actions. `step` gets the ids, makes its changes and returns an
// empty text to keep them or a refusal to drop them. It runs with the lock and a transaction held
// and must test the statuses itself, since `where` was looked up before the lock was taken.
OrderAction MallState::act(const std::string& memberId, const std::optional<Located>& where,
                           const std::function<std::string(Located&)>& step) {
    OrderAction result;
    // Another member's order and a deleted one get the same answer as an unknown code.
    if (!where || where->deleted || where->memberId != memberId) {
        result.message = "订单不存在";
        return result;
    }
    Located at = *where;
    {
        Held locked(*this);
        StateTransaction tx(db_, "mall state");
        std::string refusal = step(at);
        // Returning here leaves the transaction without its commit.
        if (!refusal.empty()) {
            result.outcome = OrderAction::Outcome::NotAllowed;
            result.message = refusal;
            return result;
        }
        tx.commit();
    }
    result.outcome = OrderAction::Outcome::Done;
    // Loaded after the commit, so the result shows the order as the step left it. Even when a
    // child was named, it is the whole main order.
    result.order = loadOrder(at.mainId);
    return result;
}

namespace {

int statusOf(sqlite3* db, std::int64_t id) {
    SqlStatement q(db, "SELECT status FROM orders WHERE order_id = ?");
    q.bind(1, id);
    // An id without a row gives 0.
    return q.step() ? static_cast<int>(q.integer(0)) : 0;
}

// The child orders an action names: one for a child code, all for a main code.
std::vector<std::pair<std::int64_t, int>> targetsOf(sqlite3* db, std::int64_t mainId, std::int64_t childId) {
    // The rows are gathered into a list, so the query is over before callers update the same
    // orders.
    std::vector<std::pair<std::int64_t, int>> out;
    if (childId) {
        out.emplace_back(childId, statusOf(db, childId));
        return out;
    }
    SqlStatement q(db, "SELECT order_id, status FROM orders WHERE parent_id = ? ORDER BY order_id");
    q.bind(1, mainId);
    while (q.step()) out.emplace_back(q.integer(0), static_cast<int>(q.integer(1)));
    return out;
}

}  // namespace

// A child's code cancels the whole order as well. The status test inside the transaction also
// makes a second call fail, so the pieces are returned to the stock only once.
OrderAction MallState::cancel(const std::string& memberId, const std::string& code) {
    return act(memberId, locate(code), [this](Located& at) -> std::string {
        // Payment covers the whole order, so a cancellation does too.
        if (!orderstatus::buyerMayCancel(statusOf(db_, at.mainId))) return "订单当前状态不能取消";
        for (auto [id, status] : targetsOf(db_, at.mainId, 0))
            setChildStatus(id, orderstatus::kCancelled, "member", "cancelled");
        // Set directly without recomputeMain(), since every child has just received this status.
        setMainStatus(at.mainId, orderstatus::kCancelled, "member", "cancelled");
        SqlStatement u(db_, "UPDATE orders SET cancelled_at = ? WHERE order_id = ? OR parent_id = ?");
        u.bind(1, now()).bind(2, at.mainId).bind(3, at.mainId).run();
        // Its pieces go back to the stock.
        SqlStatement lines(db_,
                           "SELECT l.sku_id, SUM(l.quantity) FROM order_lines l JOIN orders o ON o.order_id = "
                           "l.order_id WHERE o.parent_id = ? GROUP BY l.sku_id");
        // Lines belong to the child orders, hence the join through parent_id. Each sum goes in
        // with a minus sign: an order of 2 takes 2 off the SKU's taken pieces.
        lines.bind(1, at.mainId);
        while (lines.step()) changeStockTaken(db_, lines.text(0), -lines.integer(1));
        return {};
    });
}

// With a main code, every child awaiting receipt is completed and the others are left alone; it is
// refused only when none could be confirmed. The main order is then worked out again, so it does
// not count as completed while another store is behind.
OrderAction MallState::confirmReceipt(const std::string& memberId, const std::string& code) {
    return act(memberId, locate(code), [this](Located& at) -> std::string {
        bool any = false;
        for (auto [id, status] : targetsOf(db_, at.mainId, at.childId))
            if (orderstatus::buyerMayConfirm(status)) {
                setChildStatus(id, orderstatus::kCompleted, "member", "received");
                any = true;
            }
        if (!any) return "订单当前状态不能确认收货";
        recomputeMain(at.mainId, "member");
        return {};
    });
}

// Only turns a main order's id into its code. Whether the order is the member's own is checked by
// act(), through confirmReceipt().
OrderAction MallState::confirmReceiptById(const std::string& memberId, const std::string& orderId) {
    std::optional<std::string> code;
    {
        Held locked(*this);
        SqlStatement q(db_, "SELECT order_code FROM orders WHERE order_id = ? AND parent_id IS NULL");
        q.bind(1, orderId);
        if (q.step()) code = q.text(0);
    }
    if (!code) return OrderAction{OrderAction::Outcome::NotFound, "订单不存在", std::nullopt};
    return confirmReceipt(memberId, *code);
}

// Hides the order and keeps its rows, so orderByCode() and history() still find it. The main
// order's status decides, and a child's code hides the whole order too.
OrderAction MallState::remove(const std::string& memberId, const std::string& code) {
    return act(memberId, locate(code), [this](Located& at) -> std::string {
        if (!orderstatus::buyerMayDelete(statusOf(db_, at.mainId))) return "订单当前状态不能删除";
        SqlStatement u(db_, "UPDATE orders SET deleted = 1 WHERE order_id = ?");
        u.bind(1, at.mainId).run();
        return {};
    });
}

// Adds one to the counter of each child still awaiting shipment and changes no status, so there is
// no history entry. It is refused when no child qualifies.
OrderAction MallState::remind(const std::string& memberId, const std::string& code) {
    return act(memberId, locate(code), [this](Located& at) -> std::string {
        bool any = false;
        for (auto [id, status] : targetsOf(db_, at.mainId, at.childId))
            if (orderstatus::buyerMayRemind(status)) {
                SqlStatement u(db_, "UPDATE orders SET reminders = reminders + 1 WHERE order_id = ?");
                u.bind(1, id).run();
                any = true;
            }
        return any ? std::string() : "订单当前状态不能提醒发货";
    });
}

// Takes an order code first and, when none matches, a main order's id. Payment covers the whole
// order, so a child's code marks its siblings paid too.
bool MallState::markPaid(const std::string& codeOrId) {
    auto at = locate(codeOrId);
    if (!at) {
        Held locked(*this);
        SqlStatement q(db_, "SELECT order_code FROM orders WHERE order_id = ? AND parent_id IS NULL");
        q.bind(1, codeOrId);
        if (q.step()) at = locate(q.text(0));
    }
    if (!at) return false;
    Held locked(*this);
    StateTransaction tx(db_, "mall state");
    // Tested under the lock, because the order may have been cancelled since locate(). It also
    // makes a repeated notice of the same payment return false and change nothing.
    if (!orderstatus::buyerMayCancel(statusOf(db_, at->mainId))) return false;
    for (auto [id, status] : targetsOf(db_, at->mainId, 0))
        setChildStatus(id, orderstatus::kAwaitingShipment, "payment", "paid");
    setMainStatus(at->mainId, orderstatus::kAwaitingShipment, "payment", "paid");
    // The flag goes on the main row alone, which is where unpaidOrders() and loadOrder() read it.
    SqlStatement u(db_, "UPDATE orders SET paid = 1 WHERE order_id = ?");
    u.bind(1, at->mainId).run();
    tx.commit();
    return true;
}

// A child's code ships that store's part; a main code ships every part that is ready. False means
// that the code is unknown or nothing was waiting to be shipped.
bool MallState::ship(const std::string& code) {
    auto at = locate(code);
    if (!at) return false;
    Held locked(*this);
    StateTransaction tx(db_, "mall state");
    bool any = false;
    for (auto [id, status] : targetsOf(db_, at->mainId, at->childId))
        if (orderstatus::buyerMayRemind(status)) {
            setChildStatus(id, orderstatus::kAwaitingReceipt, "merchant", "shipped");
            any = true;
        }
    if (any) recomputeMain(at->mainId, "merchant");
    tx.commit();
    return any;
}

// Closes one store's part once every piece in it has been refunded, and reports its freight and
// whether it had been shipped. A main code, a part already closed or a piece not yet refunded
// gives nothing and changes nothing.
std::optional<RefundedWhole> MallState::closeRefundedWhole(const std::string& childCode) {
    auto at = locate(childCode);
    if (!at || !at->childId) return std::nullopt;
    Held locked(*this);
    StateTransaction tx(db_, "mall state");
    // Read before the status is changed below, because `shipped` depends on where the order stood
    // until now.
    const int was = statusOf(db_, at->childId);
    if (was < 0) return std::nullopt;
    // Pieces refunded: returns and quick refunds refunded (40) or completed after it (50), and
    // older-form returns refunded (8). Exchanges give nothing back.
    SqlStatement left(
        db_,
        "SELECT COUNT(*) FROM order_lines l WHERE l.order_id = ? AND l.quantity > "
        "(SELECT COALESCE(SUM(quantity), 0) FROM cases WHERE line_id = l.line_id AND kind IN ('1', '2') AND "
        "status IN (40, 50)) + "
        "(SELECT COALESCE(SUM(json_extract(body, '$.quantity')), 0) FROM portal_returns WHERE line_id = l.line_id "
        "AND json_extract(body, '$.type') = 1 AND json_extract(body, '$.status') = 8)");
    left.bind(1, at->childId);
    // The query counts lines with more pieces ordered than refunded. A line of 3 with a refunded
    // case of 2 and a refunded return of 1 is not counted, as 3 > 3 is false; with the case alone
    // it is, as 3 > 2, and the part stays open.
    if (!left.step() || left.integer(0) > 0) return std::nullopt;
    SqlStatement fee(db_, "SELECT delivery_cents FROM orders WHERE order_id = ?");
    fee.bind(1, at->childId);
    RefundedWhole closed;
    closed.childCode = childCode;
    // Relies on the numbering of the statuses: kAwaitingReceipt and every higher value count as
    // shipped.
    closed.shipped = was >= orderstatus::kAwaitingReceipt;
    closed.delivery = fee.step() ? fee.integer(0) : 0;
    setChildStatus(at->childId, orderstatus::kCancelled, "merchant", "refunded whole");
    // The other stores' parts may still be running, so the main order follows them and closes only
    // when all are cancelled.
    recomputeMain(at->mainId, "merchant");
    tx.commit();
    return closed;
}

// Sets any status without the rules that bind buyer and merchant. Real changes still enter the
// history, under the actor "sandbox".
bool MallState::forceStatus(const std::string& code, int status) {
    auto at = locate(code);
    if (!at) return false;
    Held locked(*this);
    StateTransaction tx(db_, "mall state");
    for (auto [id, old] : targetsOf(db_, at->mainId, at->childId)) setChildStatus(id, status, "sandbox", "set");
    // With a child's code the main order is derived from all its children. With a main code the
    // children have all been given the status, and the main order takes it directly.
    if (at->childId)
        recomputeMain(at->mainId, "sandbox");
    else
        setMainStatus(at->mainId, status, "sandbox", "set");
    tx.commit();
    return true;
}

// ---- comments and claims ----

namespace {

// The line of that SKU in the order, with its child order's code and status.
struct CommentFoundLine {
    // Both pointers lead into the OrderRow that was searched, so they must not outlive it.
    const OrderLineRow* line = nullptr;
    const ChildOrderRow* child = nullptr;
};

// A main code searches all children, a child's code that child alone. Since price() refuses a SKU
// given twice in one order, the first match is the only one.
CommentFoundLine commentFindLine(const OrderRow& order, const std::string& code, const std::string& skuId) {
    for (const auto& child : order.children) {
        if (code != order.orderCode && code != child.orderCode) continue;
        for (const auto& line : child.lines)
            if (line.skuId == skuId) return {&line, &child};
    }
    return {};
}

Json commentParsedBody(const std::string& text) {
    Json body = Json::parse(text, nullptr, false);
    // Broken JSON gives a discarded value, which is not an object either, so callers get an object
    // to read in every case.
    return body.is_object() ? body : Json::object();
}

}  // namespace

std::string MallState::addComment(const std::string& memberId, const std::string& code, const std::string& skuId,
                                  bool followUp, const Json& body, std::int64_t& commentId) {
    // Held from the check to the INSERT, so two requests cannot both find the line without a
    // comment. `commentId` is written only on success.
    Held locked(*this);
    auto order = orderOf(memberId, code);
    if (!order) return "订单不存在";
    CommentFoundLine found = commentFindLine(*order, code, skuId);
    if (!found.line) return "订单中没有该商品";
    if (found.child->status == orderstatus::kCancelled) return "订单已关闭，不能评价";
    if (found.child->status != orderstatus::kCompleted) return "确认收货后才能评价";
    // A line may have one first comment and, after it, one follow-up. loadOrder() relies on there
    // being a single first comment.
    if (!followUp && found.line->comments > 0) return "该商品已评价";
    if (followUp && found.line->comments == 0) return "请先发表评价";
    if (followUp && found.line->followUps > 0) return "该商品已追加评价";
    SqlStatement ins(db_,
                     "INSERT INTO comments (line_id, member_id, follow_up, body, created_at) VALUES (?, ?, ?, ?, ?)");
    ins.bind(1, found.line->lineId).bind(2, memberId).bind(3, followUp ? 1 : 0).bind(4, body.dump()).bind(5, now());
    ins.run();
    // This is the row inserted just above: the lock is still held, so no other insert on this
    // connection through this class can come between.
    commentId = sqlite3_last_insert_rowid(db_);
    return {};
}

namespace {
// commentRowOf() reads these columns by position, so both must change together. Callers append
// their WHERE directly, which is why the text ends in a blank.
constexpr const char* kCommentSelect =
    "SELECT c.comment_id, c.line_id, c.member_id, l.product_id, l.sku_id, o.order_code, l.attributes_text, "
    "c.follow_up, c.body, c.created_at FROM comments c JOIN order_lines l ON l.line_id = c.line_id JOIN orders o ON "
    "o.order_id = l.order_id ";

template <class Q>
CommentRow commentRowOf(const Q& q) {
    CommentRow row;
    row.commentId = q.integer(0);
    row.lineId = q.integer(1);
    row.memberId = q.text(2);
    row.productId = q.text(3);
    row.skuId = q.text(4);
    row.orderCode = q.text(5);
    row.attributesText = q.text(6);
    row.followUp = q.integer(7) != 0;
    row.body = commentParsedBody(q.text(8));
    row.createdAt = q.text(9);
    return row;
}
}  // namespace

// First comments of all members on any SKU of the product, newest first. Follow-ups are fetched
// for each comment through followUpsOf().
std::vector<CommentRow> MallState::productComments(const std::string& productId) const {
    Held locked(*this);
    SqlStatement q(
        db_, (std::string(kCommentSelect) + "WHERE l.product_id = ? AND c.follow_up = 0 ORDER BY c.comment_id DESC")
                 .c_str());
    q.bind(1, productId);
    std::vector<CommentRow> rows;
    while (q.step()) rows.push_back(commentRowOf(q));
    return rows;
}

// Follow-ups have no link to the first comment; both share the order line, so the line of
// `commentId` leads to them. An unknown id gives an empty list.
std::vector<CommentRow> MallState::followUpsOf(std::int64_t commentId) const {
    Held locked(*this);
    SqlStatement q(db_, (std::string(kCommentSelect) +
                         "WHERE c.follow_up = 1 AND c.line_id = (SELECT line_id FROM comments WHERE comment_id = ?) "
                         "ORDER BY c.comment_id")
                            .c_str());
    q.bind(1, commentId);
    std::vector<CommentRow> rows;
    while (q.step()) rows.push_back(commentRowOf(q));
    return rows;
}

// First comments and follow-ups together, line by line and oldest first within a line. A child's
// code narrows the result to that store's lines.
std::vector<CommentRow> MallState::memberComments(const std::string& memberId, const std::string& code,
                                                  const std::optional<std::string>& skuId) const {
    Held locked(*this);
    auto order = orderOf(memberId, code);
    if (!order) return {};
    std::vector<CommentRow> rows;
    for (const auto& child : order->children) {
        if (code != order->orderCode && code != child.orderCode) continue;
        for (const auto& line : child.lines) {
            // A missing SKU and an empty one both mean every line.
            if (skuId && !skuId->empty() && line.skuId != *skuId) continue;
            SqlStatement q(
                db_, (std::string(kCommentSelect) + "WHERE c.line_id = ? AND c.member_id = ? ORDER BY c.comment_id")
                         .c_str());
            q.bind(1, line.lineId).bind(2, memberId);
            while (q.step()) rows.push_back(commentRowOf(q));
        }
    }
    return rows;
}

std::string MallState::addClaim(const std::string& memberId, const std::string& code, const std::string& skuId,
                                const Json& body, std::int64_t& claimId) {
    Held locked(*this);
    auto order = orderOf(memberId, code);
    if (!order) return "订单不存在";
    CommentFoundLine found = commentFindLine(*order, code, skuId);
    if (!found.line) return "订单中没有该商品";
    const int s = found.child->status;
    // The line's own store decides, not the main order, so one store's goods can qualify while
    // another's do not.
    if (s != orderstatus::kAwaitingShipment && s != orderstatus::kAwaitingReceipt && s != orderstatus::kCompleted)
        return "该订单当前不能申请贵就赔";
    // Whether the guarantee applies is read from the catalogue now, not from the order; a product
    // that is gone from it is refused too.
    const MallGoods* goods = catalogue_.goodsById(found.line->productId);
    if (!goods || !goods->priceGuarantee) return "该商品不支持贵就赔";
    // The table's UNIQUE line_id would reject a second claim anyway; testing first gives the buyer
    // a message instead of a database error.
    if (found.line->claimId > 0) return "该商品已申请贵就赔";
    SqlStatement ins(db_, "INSERT INTO claims (line_id, member_id, body, created_at) VALUES (?, ?, ?, ?)");
    ins.bind(1, found.line->lineId).bind(2, memberId).bind(3, body.dump()).bind(4, now());
    ins.run();
    claimId = sqlite3_last_insert_rowid(db_);
    return {};
}

// Adds a step to the member's latest claim, the one with the highest id. False means that the
// member has no claim.
bool MallState::addClaimStep(const std::string& memberId, const std::string& operation, const std::string& content) {
    Held locked(*this);
    SqlStatement q(db_, "SELECT claim_id, body FROM claims WHERE member_id = ? ORDER BY claim_id DESC LIMIT 1");
    q.bind(1, memberId);
    if (!q.step()) return false;
    const std::int64_t claimId = q.integer(0);
    Json body = commentParsedBody(q.text(1));
    // The array is made when missing or of another type, because the push_back below needs one.
    if (!body.contains("steps") || !body["steps"].is_array()) body["steps"] = Json::array();
    body["steps"].push_back(Json{{"operationName", operation}, {"content", content}, {"createTime", now()}});
    SqlStatement up(db_, "UPDATE claims SET body = ? WHERE claim_id = ?");
    up.bind(1, body.dump()).bind(2, claimId);
    up.run();
    return true;
}

std::optional<ClaimRow> MallState::claim(const std::string& memberId, std::int64_t claimId) const {
    Held locked(*this);
    // The member is part of the condition, so another member's claim looks the same as one that
    // does not exist.
    SqlStatement q(
        db_, "SELECT claim_id, line_id, member_id, body, created_at FROM claims WHERE claim_id = ? AND member_id = ?");
    q.bind(1, claimId).bind(2, memberId);
    if (!q.step()) return std::nullopt;
    ClaimRow row;
    row.claimId = q.integer(0);
    row.lineId = q.integer(1);
    row.memberId = q.text(2);
    row.body = commentParsedBody(q.text(3));
    row.createdAt = q.text(4);
    return row;
}

}  // namespace sandbox
