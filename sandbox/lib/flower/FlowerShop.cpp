/*
 * Keeps flower orders in an SQLite table and answers lookups over a JSON fixture of flowers and
 * areas. The fixture lookups walk the JSON and return pointers into it, so they take no lock and
 * their results last only as long as the shop does. place writes a row and select turns rows back
 * into FlowerOrder for byCode, byId and ordersOf. Database work runs under the mutex that comes
 * with the state, because the connection comes from there too.
 */
#include "sandbox/lib/flower/FlowerShop.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/StateDatabase.h"

namespace sandbox {

namespace {
// Both the INSERT in place and the SELECT in select use this list, and both handle the values by
// position. A new column has to be added here, in the schema, in the placeholders and binds of
// place, and at the same position in select.
constexpr const char* kColumns =
    "orderId, orderCode, memberId, buyerNick, buyerMobile, enterpriseId, status, orderType, deleted, productId, "
    "skuId, productName, productDesc, quantity, priceCents, pointsEach, bless, deliveryTime, anonymous, "
    "presentName, presentPhone, receiverName, receiverPhone, receiverAddress, provinceId, provinceName, cityId, "
    "cityName, regionId, regionName, createdAt";
}

// mu_ is taken from the member state_, not from the parameter, which has been moved from by then.
// This works because state_ is declared before mu_ in the class, and members are initialised in
// that order.
FlowerShop::FlowerShop(Json fixture, StateHold state)
    : fixture_(std::move(fixture)), state_(std::move(state)), mu_(state_->mutex()) {
    std::lock_guard lock(mu_);
    // IF NOT EXISTS leaves an existing table as it stands, so by itself an edited column list here
    // does not reach a table made earlier. The index follows the filter of ordersOf and the sort
    // of select; change them together.
    const char* schema =
        "CREATE TABLE IF NOT EXISTS flower_orders (orderId INTEGER PRIMARY KEY, orderCode TEXT UNIQUE, memberId TEXT, "
        "buyerNick TEXT, buyerMobile TEXT, enterpriseId TEXT, status INTEGER, orderType INTEGER, deleted INTEGER, "
        "productId TEXT, skuId TEXT, productName TEXT, productDesc TEXT, quantity INTEGER, priceCents INTEGER, "
        "pointsEach INTEGER, bless TEXT, deliveryTime TEXT, anonymous INTEGER, presentName TEXT, presentPhone TEXT, "
        "receiverName TEXT, receiverPhone TEXT, receiverAddress TEXT, provinceId TEXT, provinceName TEXT, "
        "cityId TEXT, cityName TEXT, regionId TEXT, regionName TEXT, createdAt REAL);"
        "CREATE TABLE IF NOT EXISTS flower_seeded (memberId TEXT PRIMARY KEY);"
        // A member's list reads one page of it, however many orders the member has.
        "CREATE INDEX IF NOT EXISTS flower_orders_member ON flower_orders (memberId, deleted, createdAt DESC, "
        "orderId DESC);";
    state_->apply("flower state", schema);
    db_ = state_->handle();
}

// Needs a "flowers" key in the fixture, since reading a missing key of a const JSON object is
// undefined. The first match wins, and an entry without a productId reads as "".
const FlowerShop::Json* FlowerShop::flower(const std::string& productId) const {
    for (const auto& f : fixture_["flowers"])
        if (f.value("productId", "") == productId) return &f;
    return nullptr;
}

const FlowerShop::Json* FlowerShop::flowerBySku(const std::string& skuId) const {
    for (const auto& f : fixture_["flowers"])
        if (f.value("skuId", "") == skuId) return &f;
    return nullptr;
}

// Gives the flowers in fixture order.
std::vector<const FlowerShop::Json*> FlowerShop::flowersIn(const std::string& categoryId) const {
    std::vector<const Json*> out;
    for (const auto& f : fixture_["flowers"])
        for (const auto& c : f["categories"])
            if (c == categoryId) {
                out.push_back(&f);
                // Stops at the first hit, so a flower that lists the category twice is still
                // returned once.
                break;
            }
    return out;
}

const FlowerShop::Json* FlowerShop::area(const std::string& id) const {
    for (const auto& a : fixture_["areas"])
        if (a.value("id", "") == id) return &a;
    return nullptr;
}

// An area without parent_id reads as having the parent "", so areasUnder("") also returns the
// areas that name no parent.
std::vector<const FlowerShop::Json*> FlowerShop::areasUnder(const std::string& parentId) const {
    std::vector<const Json*> out;
    for (const auto& a : fixture_["areas"])
        if (a.value("parent_id", "") == parentId) out.push_back(&a);
    return out;
}

// Returns the order with its code filled in: number 42 becomes "HW42". Any orderCode the caller
// set is overwritten. The primary key and the UNIQUE code keep a number from being stored twice.
FlowerOrder FlowerShop::place(FlowerOrder o) {
    if (o.orderId <= 0) throw std::invalid_argument("flower order without a number");
    std::lock_guard lock(mu_);
    o.orderCode = "HW" + std::to_string(o.orderId);
    SqlStatement insert(db_, (std::string("INSERT INTO flower_orders (") + kColumns +
                              ") VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18,?19,?20,"
                              "?21,?22,?23,?24,?25,?26,?27,?28,?29,?30,?31)")
                                 .c_str());
    int i = 1;
    // i runs through the placeholders in kColumns order. The chained calls rely on C++17, which
    // finishes each bind before it evaluates the arguments of the next.
    insert.bind(i++, o.orderId).bind(i++, o.orderCode).bind(i++, o.memberId).bind(i++, o.buyerNick);
    insert.bind(i++, o.buyerMobile).bind(i++, o.enterpriseId).bind(i++, o.status).bind(i++, o.orderType);
    insert.bind(i++, o.deleted ? 1 : 0).bind(i++, o.productId).bind(i++, o.skuId).bind(i++, o.productName);
    insert.bind(i++, o.productDesc).bind(i++, o.quantity).bind(i++, o.priceCents).bind(i++, o.pointsEach);
    insert.bind(i++, o.bless).bind(i++, o.deliveryTime).bind(i++, o.anonymous ? 1 : 0).bind(i++, o.presentName);
    insert.bind(i++, o.presentPhone).bind(i++, o.receiverName).bind(i++, o.receiverPhone);
    insert.bind(i++, o.receiverAddress).bind(i++, o.provinceId).bind(i++, o.provinceName).bind(i++, o.cityId);
    insert.bind(i++, o.cityName).bind(i++, o.regionId).bind(i++, o.regionName);
    // Only whole seconds are stored; the fraction is cut off.
    insert.bind(i++, static_cast<std::int64_t>(o.createdAt));
    insert.run();
    return o;
}

// where and page become part of the SQL text, so values from outside belong in args, where args[0]
// fills ?1. The newest order comes first, and orderId settles ties so that pages keep a steady
// order.
std::vector<FlowerOrder> FlowerShop::select(const std::string& where, const std::vector<std::string>& args,
                                            const std::string& page) const {
    std::lock_guard lock(mu_);
    SqlStatement q(db_, (std::string("SELECT ") + kColumns + " FROM flower_orders WHERE " + where +
                         " ORDER BY createdAt DESC, orderId DESC" + page)
                            .c_str());
    for (size_t i = 0; i < args.size(); ++i) q.bind(static_cast<int>(i + 1), args[i]);
    std::vector<FlowerOrder> out;
    while (q.step()) {
        FlowerOrder o;
        // c counts result columns from 0, while bind counts placeholders from 1. The reads must
        // stay in kColumns order.
        int c = 0;
        o.orderId = q.integer(c++);
        o.orderCode = q.text(c++);
        o.memberId = q.text(c++);
        o.buyerNick = q.text(c++);
        o.buyerMobile = q.text(c++);
        o.enterpriseId = q.text(c++);
        o.status = static_cast<int>(q.integer(c++));
        o.orderType = static_cast<int>(q.integer(c++));
        o.deleted = q.integer(c++) != 0;
        o.productId = q.text(c++);
        o.skuId = q.text(c++);
        o.productName = q.text(c++);
        o.productDesc = q.text(c++);
        o.quantity = q.integer(c++);
        o.priceCents = q.integer(c++);
        o.pointsEach = q.integer(c++);
        o.bless = q.text(c++);
        o.deliveryTime = q.text(c++);
        o.anonymous = q.integer(c++) != 0;
        o.presentName = q.text(c++);
        o.presentPhone = q.text(c++);
        o.receiverName = q.text(c++);
        o.receiverPhone = q.text(c++);
        o.receiverAddress = q.text(c++);
        o.provinceId = q.text(c++);
        o.provinceName = q.text(c++);
        o.cityId = q.text(c++);
        o.cityName = q.text(c++);
        o.regionId = q.text(c++);
        o.regionName = q.text(c++);
        o.createdAt = static_cast<double>(q.integer(c++));
        out.push_back(std::move(o));
    }
    return out;
}

std::optional<FlowerOrder> FlowerShop::byCode(const std::string& orderCode) const {
    auto found = select("orderCode = ?1", {orderCode});
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::optional<FlowerOrder> FlowerShop::byId(std::int64_t orderId) const {
    // The number is bound as text; SQLite converts it for the comparison because orderId is an
    // INTEGER column.
    auto found = select("orderId = ?1", {std::to_string(orderId)});
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::vector<FlowerOrder> FlowerShop::ordersOf(const std::string& memberId, std::int64_t offset,
                                              std::int64_t limit) const {
    // SQLite takes LIMIT -1 as no limit, and it needs a LIMIT before OFFSET. A limit of 10 with
    // offset -5 becomes " LIMIT 10 OFFSET 0".
    return select("memberId = ?1 AND deleted = 0", {memberId},
                  " LIMIT " + std::to_string(limit < 0 ? -1 : limit) + " OFFSET " +
                      std::to_string(std::max<std::int64_t>(0, offset)));
}

// Sets the status whatever it was before, and an unknown orderId changes no row. Use moveStatus
// when the earlier status matters.
void FlowerShop::setStatus(std::int64_t orderId, int status) {
    std::lock_guard lock(mu_);
    SqlStatement(db_, "UPDATE flower_orders SET status = ?1 WHERE orderId = ?2").bind(1, status).bind(2, orderId).run();
}

// Test and change are one UPDATE, so of two calls moving order 7 from 1 to 2 the first returns
// true and the second false.
bool FlowerShop::moveStatus(std::int64_t orderId, int from, int to) {
    std::lock_guard lock(mu_);
    SqlStatement(db_, "UPDATE flower_orders SET status = ?1 WHERE orderId = ?2 AND status = ?3")
        .bind(1, to)
        .bind(2, orderId)
        .bind(3, from)
        .run();
    // sqlite3_changes reports on the connection's latest change, so it must be read before the
    // lock is released.
    return sqlite3_changes(db_) > 0;
}

// The row stays: ordersOf leaves it out, but byCode and byId still find it.
void FlowerShop::markDeleted(std::int64_t orderId) {
    std::lock_guard lock(mu_);
    SqlStatement(db_, "UPDATE flower_orders SET deleted = 1 WHERE orderId = ?1").bind(1, orderId).run();
}

// Returns true on the first call for a member and false on later ones. The lock spans the look-up
// and the insert, so two threads sharing this state cannot both get true.
bool FlowerShop::firstSeed(const std::string& memberId) {
    std::lock_guard lock(mu_);
    SqlStatement q(db_, "SELECT 1 FROM flower_seeded WHERE memberId = ?1");
    q.bind(1, memberId);
    if (q.step()) return false;
    SqlStatement(db_, "INSERT INTO flower_seeded (memberId) VALUES (?1)").bind(1, memberId).run();
    return true;
}

}  // namespace sandbox
