#pragma once
#include "sandbox/lib/StateDatabase.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace sandbox {

// One flower order as the flower service keeps it. Amounts in hundredths.
struct FlowerOrder {
    std::int64_t orderId = 0;
    std::string orderCode, memberId, buyerNick, buyerMobile;
    std::string enterpriseId;  // the enterprise that pays it, "" for a personal order
    int status = 1;            // 1 not paid, 2 paid, 3 delivering, 4 signed, 5 completed, 6 cancelled, 7 returned
    int orderType = 0;
    bool deleted = false;
    std::string productId, skuId, productName, productDesc;
    std::int64_t quantity = 1, priceCents = 0, pointsEach = 0;
    std::string bless, deliveryTime;
    bool anonymous = true;
    std::string presentName, presentPhone, receiverName, receiverPhone, receiverAddress;
    std::string provinceId, provinceName, cityId, cityName, regionId, regionName;
    double createdAt = 0;

    std::int64_t amountCents() const { return priceCents * quantity; }
};

// The sandbox flower shop: the fixture's categories, flowers and delivery areas, and the orders,
// kept in SQLite (in memory without a state folder).
class FlowerShop {
public:
    using Json = nlohmann::ordered_json;
    FlowerShop(Json fixture, StateHold state);
    FlowerShop(const FlowerShop&) = delete;
    FlowerShop& operator=(const FlowerShop&) = delete;

    const Json& fixture() const { return fixture_; }
    const Json* flower(const std::string& productId) const;
    const Json* flowerBySku(const std::string& skuId) const;
    std::vector<const Json*> flowersIn(const std::string& categoryId) const;
    const Json* area(const std::string& id) const;
    std::vector<const Json*> areasUnder(const std::string& parentId) const;

    // A new order under the number the caller took from the ledger's one sequence (its code is
    // made from it).
    FlowerOrder place(FlowerOrder order);
    std::optional<FlowerOrder> byCode(const std::string& orderCode) const;
    std::optional<FlowerOrder> byId(std::int64_t orderId) const;
    // Orders of a member not deleted, newest first: `limit` of them from `offset` (all when limit < 0).
    std::vector<FlowerOrder> ordersOf(const std::string& memberId, std::int64_t offset = 0,
                                      std::int64_t limit = -1) const;
    void setStatus(std::int64_t orderId, int status);
    // Moves an order from `from` to `to`; false when it stood elsewhere.
    bool moveStatus(std::int64_t orderId, int from, int to);
    void markDeleted(std::int64_t orderId);
    // Whether the member's earlier orders were made already (and marks them made).
    bool firstSeed(const std::string& memberId);

private:
    std::vector<FlowerOrder> select(const std::string& where, const std::vector<std::string>& args,
                                    const std::string& page = {}) const;
    Json fixture_;
    StateHold state_;
    std::recursive_mutex& mu_;  // the database's
    sqlite3* db_ = nullptr;
};

}  // namespace sandbox
