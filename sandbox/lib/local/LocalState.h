#pragma once
#include "sandbox/lib/StateDatabase.h"

#include "sandbox/lib/Money.h"
#include "sandbox/lib/RecordedRequest.h"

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
    explicit LocalState(Server& server);
    Server& server() const { return server_; }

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

    // The member's recharge card balance in cents (a card of the fixtures, less what was paid).
    std::optional<Cents> cardBalance(const std::string& cardNo);
    std::string nextNumber(const char* prefix);

    // Table openings and table payments check and then write under this lock, so two members cannot
    // open one table and one bill cannot be paid twice.
    std::mutex& tableLock() { return tableMu_; }

    // Marks an unpaid order paid (2: closed, nothing more to pay) as the ledger decided; a table's
    // order paid so keeps `way` as its pay way.
    void markPaid(const std::string& o2o, const std::string& way = {});
    void markClosed(const std::string& o2o);
    // Makes an order payable at the cashier (local services) with its cash coupons taken from the
    // member's account as one change; false (nothing registered) when the account is short.
    bool offerAtCashier(const std::string& payId, const std::string& trade, const std::string& userId, Cents amount,
                        std::int64_t coupons);
    // Hooks the local orders to the ledger, which keeps no hooks across a restart: an order moves on
    // in the commit that pays or closes it, so nothing is left to catch up at start. Call once as the
    // server starts.
    void followPayments();
    // The order a cashier order (its payment id) pays; "" when none.
    std::string orderOfPayment(const std::string& payId);
    // Whether the record of its own an order needs is there: a table's order needs its table.
    bool ownRecordKept(const std::string& o2o);

private:
    void load();
    void prepare(sqlite3* db);
    Server& server_;
    std::once_flag loaded_;
    Json merchants_, billiards_, travel_;
    bool prepared_ = false;
    // A rollback may have undone the tables made at the first use: made again at the next.
    RollbackFollow follow_;
    std::mutex tableMu_;
};

}  // namespace sandbox
