#pragma once
#include "sandbox/lib/RecordedRequest.h"
#include "sandbox/lib/mall/Money.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace sandbox {

class Server;

// The four hosts of the local-services module, each served under a path prefix of its own.
enum class LocalHost { Merchant, OrderCentre, Billiards, Travel };

// The local services' fixtures (merchants, comments, billiards halls, sights; their picture
// addresses on this server) and their state in the mall's SQLite database (tables "local_..."),
// so orders, payments, comments and table states survive a restart as the mall's do.
class LocalState : public std::enable_shared_from_this<LocalState> {
public:
    explicit LocalState(Server& server) : server_(server) {}

    std::string base(LocalHost host) const;    // the host's base address as the settings give it
    std::string prefix(LocalHost host) const;  // its path on this server ("/o2o/merchant")
    std::string appKey(LocalHost host) const;
    std::string secret(LocalHost host) const;

    // Fixtures, loaded on first use with "{merchant}" and its kind replaced by the host bases.
    const Json& merchants();  // {"categories", "cities", "hotCities", "areas", "merchants", "comments"}
    const Json& billiards();  // {"halls", "cards"}
    const Json& travel();     // {"sights"}
    const Json* merchant(const std::string& merId);
    const Json* hall(const std::string& merId);
    const Json* table(const std::string& merId, const std::string& tableId);
    const Json* sight(const std::string& merId);

    // Runs fn on the database with the tables made; calls are serialised.
    void withDb(const std::function<void(sqlite3*)>& fn);

    // A member's cash coupons: the record's points less what local orders spent.
    std::int64_t couponBalance(const std::string& userId);
    // The member's recharge card balance in cents (a card of the fixtures, less what was paid).
    std::optional<Cents> cardBalance(const std::string& cardNo);
    std::string nextNumber(const char* prefix);

    // Marks an order paid; its cash coupons are spent then, once.
    void markPaid(const std::string& o2o);
    // Makes an order payable at the cashier (local services, cashier type 8); paying it in full
    // marks it paid here, after a restart too.
    void offerAtCashier(const std::string& o2o, const std::string& payId, const std::string& trade,
                        const std::string& userId, Cents amount, std::int64_t coupons);

private:
    struct Unoffered {
        std::string o2o, payId, trade, userId;
        Cents amount = 0;
        std::int64_t coupons = 0;
    };
    void load();
    std::vector<Unoffered> prepare(sqlite3* db);
    Server& server_;
    std::once_flag loaded_;
    Json merchants_, billiards_, travel_;
    bool prepared_ = false;
    std::mutex numberMu_;
    std::int64_t counter_ = 0;
};

}  // namespace sandbox
