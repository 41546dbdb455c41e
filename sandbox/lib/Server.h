#pragma once
#include "sandbox/lib/AccountRows.h"
#include "sandbox/lib/Context.h"
#include "sandbox/lib/MemberStore.h"
#include "sandbox/lib/Randomness.h"
#include "sandbox/lib/RecordedRequest.h"
#include "sandbox/lib/Scripted.h"
#include "sandbox/lib/StateDatabase.h"
#include "sandbox/lib/StateDocs.h"
#include "sandbox/lib/payment/Ledger.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
class ContentReader;
struct Request;
struct Response;
}  // namespace httplib

namespace sandbox {

class Catalogue;
class MallState;
class TravelOrderStore;

// The local stand-in for the club's servers: serves on 127.0.0.1 from its own thread, checks
// envelope and header signatures and tokens like the real servers, records every request and
// lets tests script a route's answer. Every method may be called from any thread.
// The regions fixture's tree (the "regions" array of dataDir/regions.json), empty when missing.
Json regionTree(const std::filesystem::path& dataDir);

class Server {
public:
    // `settings` as read from the settings file; its "{sandbox}" texts become baseUrl() once started.
    Server(Json settings, std::filesystem::path dataDir);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds 127.0.0.1:port (0: any free port) and serves on a thread of its own; returns the port.
    int start(int port = 0);
    void stop();
    bool running() const;
    int port() const;
    std::string baseUrl() const;  // "http://127.0.0.1:PORT"

    Json settings() const;                              // substituted once started
    std::string setting(const std::string& key) const;  // a text setting, "" when missing
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // A whole number under the settings' "sandbox" object (windows, limits, costs), else fallback.
    std::int64_t limit(const std::string& key, std::int64_t fallback) const;

    // The sandbox's clock in seconds since 1970 (time-stamp window, SMS codes, sessions, locks): the
    // system clock unless set. A test or the simulator points it at the app's clock. It is called
    // from the server's threads.
    using Clock = std::function<double()>;
    void setClock(Clock clock);
    double now() const;

    // Whoever shows the text messages the sandbox sends as a phone would (the simulator's banner).
    // Called on the server's threads, after the message is kept: a request's messages once it
    // commits (never when it rolls back), before its answer.
    using TextMessageListener = std::function<void(const std::string& phone, const std::string& text)>;
    void setTextMessageListener(TextMessageListener listener);
    void sentTextMessage(const std::string& phone, const std::string& text) const;

    // Routes. A later registration for the same method and path replaces the earlier one.
    void route(const std::string& method, const std::string& path, Handler handler,
               RouteOptions options = RouteOptions::gateway());
    // A route for one business type ("businessType" of the envelope) of a path that several
    // businesses share (the product search and detail): it wins over the path's plain route.
    void routeForBusiness(const std::string& method, const std::string& path, const std::string& businessType,
                          Handler handler, RouteOptions options = RouteOptions::gateway());
    // A route for every path that starts with `prefix` ("/img/"), for files served by name; an exact
    // route wins, then the longest prefix. The handler reads the rest of the path from ctx.path.
    void routePrefix(const std::string& method, const std::string& prefix, Handler handler,
                     RouteOptions options = RouteOptions::open());

    // The handler and checks registered for exactly this method and path, if any: a feature that
    // shares a path with another by business type answers its own and hands the rest on.
    std::optional<std::pair<Handler, RouteOptions>> routeOf(const std::string& method, const std::string& path) const;

    // The mall's goods catalogue of this server's data folder (<data>/mall), loaded on first use
    // and shared by every server of the process that reads the same folder.
    const Catalogue& catalogue() const;

    // Keeps everything the sandbox holds in <dir>/sandbox.sqlite (call it before the first request):
    // the ledger, the members, sessions and the routes' own state, the mall and every business, each
    // in its own tables of the one database. A server started over the same folder finds it all as
    // it was. Without it everything is kept in one database in memory.
    // The folder is this server's alone until it is destroyed: while another server (of this or any
    // process) keeps its state there, this throws, naming the folder.
    void keepStateIn(std::filesystem::path dir);
    // The one database of the sandbox's state; each request's writes commit in it as one.
    StateDatabase& stateDatabase() { return stateDb_; }
    // How many commits the state database made since this server opened it.
    std::uint64_t stateCommits() const { return stateDb_.commits(); }
    MallState& mallState();
    // The folder keepStateIn named, where other features keep their databases too; empty for memory.
    std::filesystem::path stateDir();

    // Overrides the answer of `path` (a gateway path, or a portal path reached through the proxy)
    // for the next `times` requests, or for all when times < 0. The latest script wins.
    void script(const std::string& path, Scripted scripted, int times = -1);
    void clearScripts();
    // Delayed scripts whose exchange has not been answered yet (a timed-out client's late answer
    // still to run its route).
    int lateAnswersPending() const { return late_.load(); }

    // Recording.
    std::vector<RecordedRequest> requests() const;
    // About how much memory the kept requests hold (bodies, parts, fields, envelopes).
    std::size_t recordedBytes() const;
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    std::optional<RecordedRequest> lastRequest(const std::string& path) const;
    void clearRequests();
    // Waits (real time, bounded) until at least `count` requests were recorded since the last clear.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Waits until at least `count` requests to `path` were recorded since the last clear.
    bool waitForRequestsTo(const std::string& path, std::size_t count,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Waits until a request to `path` was recorded and returns the latest.
    std::optional<RecordedRequest> waitForRequest(const std::string& path,
                                                  std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Members and sessions.
    MemberStore& members() { return members_; }
    // A session of the member, made now. A session made for a device replaces that device's
    // earlier one; sessions end after the setting "sessionLifetimeDays" (30).
    std::string createSession(const std::string& userId, const std::string& device = "") {
        loadMember(userId);
        return members_.createSession(userId, device, now());
    }
    // Told once for each member the first time the sandbox loads them (a sign-in, a token's member,
    // a tool path naming them), before anything is answered for them: a business makes the orders
    // the member starts with, so the first balance read already holds them. Each business keeps its
    // own mark with what it made, so a start over a kept folder makes nothing twice.
    using MemberLoaded = std::function<void(const std::string& userId)>;
    void onMemberLoaded(MemberLoaded hook);
    // Loads a member of the store (nothing for an unknown id); a second call does nothing.
    void loadMember(const std::string& userId);
    void revokeSession(const std::string& token) { members_.revokeSession(token); }
    // The member of a live, unexpired token.
    std::optional<std::string> userIdForToken(const std::string& token) const;
    // A member's record with "{sandbox}" in its addresses replaced by baseUrl().
    std::optional<Json> member(const std::string& userId) const;
    // Makes the member's cart hold `quantity` pieces (of one SKU), or empties it.
    void setCartQuantity(const std::string& userId, int quantity);

    // What the store lookup answers.
    struct StoreRelease {
        std::string version = "4.2.0";
        std::string releaseNotes = "1. 全新会员中心，积分与现金券一目了然\n2. 修复已知问题，提升稳定性";
    };
    void setStoreRelease(StoreRelease release);
    StoreRelease storeRelease() const;

    // The one ledger of money: members' wallets and cash coupons, the register of payable orders
    // every business's routes use, order numbers and submissions placed once.
    Ledger& ledger() { return ledger_; }
    // The hotel and flight orders, in the state database.
    TravelOrderStore& travelOrders();

    // Chance in the answers: seeded from the setting "randomSeed" when there is one.
    Randomness& randomness() { return randomness_; }

    // The routes' own state ("orders", "payments"...): runs fn under the state's lock; after
    // keepStateIn it is kept across restarts (written when fn changed it).
    template <class F>
    auto withState(F&& fn) {
        StateUnit unit(stateDb_);
        StateKeeper keeper{*this};
        return fn(state_);
    }
    // The routes' parts that grow with use (portraits, uploaded pictures, parcels' times), a row a
    // key beside the state rather than in it: read and written one at a time.
    std::optional<Json> stateRow(const std::string& part, const std::string& key) const { return rows_.get(part, key); }
    void putStateRow(const std::string& part, const std::string& key, const Json& value) {
        rows_.put(part, key, value);
    }
    // The membership orders and the text messages sent, rows of their own beside the state.
    AccountRows& accountRows() { return account_; }
    // Reads the routes' own state under its lock; nothing is written, so nothing is compared with
    // what was kept (the launch's checks read it on every start).
    template <class F>
    auto readState(F&& fn) {
        std::lock_guard lock(stateDb_.mutex());
        return fn(static_cast<const Json&>(state_));
    }

private:
    struct StateKeeper {
        Server& server;
        ~StateKeeper() { server.keepState(); }
    };
    void keepState() noexcept;  // under the state's lock
    void keepMembers() noexcept;
    // An earlier version kept them in the state document; throws when the move is not kept.
    void moveGrowingPartsToRows();

    // An exclusive lock on a state folder (a lock file in it), held while the object lives.
    class FolderLock {
    public:
        FolderLock() = default;
        ~FolderLock() { release(); }
        FolderLock(const FolderLock&) = delete;
        FolderLock& operator=(const FolderLock&) = delete;
        void take(const std::filesystem::path& dir);  // throws when another holder has it
        void release() noexcept;

    private:
        int fd_ = -1;
    };

    struct RouteEntry {
        Handler handler;
        RouteOptions options;
    };
    struct ScriptEntry {
        Scripted scripted;
        int remaining;
    };

    void serve(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader* reader);
    void checkSignatures(RecordedRequest& r) const;
    bool withinWindow(const std::string& millis) const;
    std::string resolveProxy(const RecordedRequest& r) const;
    std::optional<Scripted> takeScript(const std::string& path);
    bool waitDelay(std::chrono::milliseconds delay);
    const RecordedRequest& record(RecordedRequest r, std::shared_ptr<const RecordedRequest>& keep);
    void answer(const RecordedRequest& r, httplib::Response& res);
    // The route's answer, inside the request's unit; `keep` false when its writes must go.
    Reply respond(const RecordedRequest& rec, const RouteEntry* entry, bool proxied, bool& keep);
    // After a rollback: the members and the routes' own state read again from the file.
    void followRollback();
    void send(httplib::Response& res, const Reply& reply) const;

    const Json rawSettings_;
    const std::filesystem::path dataDir_;
    // Released only once the database below is closed.
    FolderLock folderLock_;
    // First in, last out: every store below and in the routes writes to it.
    StateDatabase stateDb_;
    MemberStore members_;
    Json openingHistory_ = Json::object();  // by member: "wallet", "coupons" rows from before, oldest first
    Ledger ledger_;
    StateDocs docs_;
    StateRows rows_;
    AccountRows account_;
    std::atomic<bool> keeping_{false};
    bool reloading_ = false;  // under the state's lock
    Json assumedState_;       // the routes' own state as a start found it, unwritten until a change
    std::atomic<bool> docsDropped_{false};
    RollbackFollow followsRollbacks_{stateDb_, [this] { docsDropped_ = true; }};
    std::atomic<int> late_{0};
    Randomness randomness_;

    mutable std::mutex mu_;  // guards everything below up to the state
    Json settings_;
    int port_ = 0;
    std::map<std::pair<std::string, std::string>, RouteEntry> routes_;
    std::map<std::pair<std::string, std::string>, RouteEntry> prefixRoutes_;
    std::map<std::string, std::vector<ScriptEntry>> scripts_;
    std::deque<std::shared_ptr<const RecordedRequest>> requests_;
    std::uint64_t sequence_ = 0;
    StoreRelease storeRelease_;
    bool stopping_ = false;
    mutable std::condition_variable changed_;

    Json state_ = Json::object();  // under the state's lock

    // One member loads at a time (under the state's lock): a second request of the member waits for the first's orders.
    std::mutex loadedMu_;  // guards the two below
    std::vector<MemberLoaded> loadHooks_;
    std::set<std::string> loadedMembers_;

    void tellText(const std::string& phone, const std::string& text) const;

    mutable std::mutex clockMu_;
    TextMessageListener textListener_;  // guarded by clockMu_
    Clock clock_;
    mutable std::atomic<const Catalogue*> catalogue_{nullptr};

    // mall_, travel_ and stateDir_ are under the state's lock.
    std::filesystem::path stateDir_;
    std::unique_ptr<MallState> mall_;
    std::unique_ptr<TravelOrderStore> travel_;

    mutable std::mutex lifeMu_;  // start and stop
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::atomic<bool> loopEnded_{false};  // the accept loop of the last start() has returned
};

}  // namespace sandbox
