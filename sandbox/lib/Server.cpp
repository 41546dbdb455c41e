#include "sandbox/lib/Server.h"

#include "sandbox/lib/HttpServer.h"
#include "sandbox/lib/KeptAddress.h"
#include "sandbox/lib/RequestParsing.h"
#include "sandbox/lib/Settings.h"
#include "sandbox/lib/Signing.h"
#include "sandbox/lib/WorkerPool.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"
#include "sandbox/lib/payment/TravelOrderStore.h"
#include "sandbox/lib/routes/Account.h"
#include "sandbox/lib/routes/Payment.h"
#include "sandbox/lib/routes/Routes.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace sandbox {

// In RequestParsing.cpp.
bool hasDotSegment(std::string_view path);

namespace {

constexpr const char* kProxyPath = "/common/getRemoteService.action";

// The text messages a request of this thread sent, told once it commits (none when it rolls back).
struct HeldTexts {
    const Server* server = nullptr;
    std::vector<std::pair<std::string, std::string>> texts;  // phone, text
};
thread_local HeldTexts* heldTexts = nullptr;

// Holds this thread's messages in `held` for the scope.
class HoldingTexts {
public:
    HoldingTexts(HeldTexts& held, bool hold) : outer_(heldTexts) {
        if (hold) heldTexts = &held;
    }
    ~HoldingTexts() { heldTexts = outer_; }
    HoldingTexts(const HoldingTexts&) = delete;
    HoldingTexts& operator=(const HoldingTexts&) = delete;

private:
    HeldTexts* outer_;
};
constexpr int kListenBacklog = 128;

// The key a business's own route of a shared path is kept under; no real path holds a '#'.
std::string businessRouteKey(const std::string& path, const std::string& businessType) {
    return path + "#businessType=" + businessType;
}
// A test asking for a longer delay would only slow the suite down.
constexpr std::chrono::milliseconds kMaxDelay{30000};

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// "326.50" → 32650; 0 for anything that is not an amount.
std::int64_t fixtureCents(const std::string& text) {
    std::int64_t whole = 0, cents = 0;
    size_t i = 0, digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) whole = whole * 10 + (text[i] - '0');
    if (i == 0) return 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && digits < 2 && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
            cents = cents * 10 + (text[i] - '0');
        if (digits == 1) cents *= 10;
    }
    return i == text.size() ? whole * 100 + cents : 0;
}

// "1250" or 1250 → 1250; 0 for anything else.
std::int64_t fixtureWhole(const Json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (!value.is_string()) return 0;
    const std::string& text = value.get_ref<const std::string&>();
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// "+50.00", "-120" → the signed amount by `unsigned_`; 0 for anything else.
template <typename Unsigned>
std::int64_t fixtureSigned(const std::string& text, Unsigned unsigned_) {
    if (text.empty() || (text[0] != '+' && text[0] != '-')) return unsigned_(text);
    const std::int64_t amount = unsigned_(text.substr(1));
    return text[0] == '-' ? -amount : amount;
}

// "2025-11-18 03:56:40" in the club's zone (UTC+8) → seconds since 1970; 0 for anything else.
double fixtureTime(const std::string& text) {
    std::tm tm{};
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                    &tm.tm_sec) != 6)
        return 0;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<double>(timegm(&tm) - 8 * 3600);
}

// A fixture member's account opens, without a history of its own, with one movement of its balance
// at this fixed time (2025-12-01 10:00 in the club's zone), the same on every start.
constexpr double kFixtureOpenedAt = 1764554400;

// What a request that failed answers: in each business's shape of a failure, so the app shows its
// text whichever reply it reads; on a page route, a page the member reads.
Reply failureReply(const std::string& status, const std::string& text, bool page) {
    if (page)
        return Reply::text("<html><head><title>提示</title></head><body><p>" + text + "</p></body></html>",
                           "text/html; charset=UTF-8");
    return Json{{"status", status}, {"error_msg", {{"msg", text}}}, {"code", status}, {"msg", text}, {"Result", "0"},
                {"Remark", text}};
}

// What a request whose commit failed, or that failed inside, answers.
Reply busyReply(bool page) { return failureReply("500", "服务器繁忙，请稍后重试", page); }

bool isServerSideHeader(const std::string& name) {
    // httplib files the peer's addresses among the headers; they were never sent.
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// 0 when the body was read whole, else the status that refuses it: 413 beyond `maxBody`, 400 for a
// body that cannot be read (a multipart body without its closing boundary).
int readRequestBody(const httplib::Request& req, const httplib::ContentReader* reader, RecordedRequest& r,
                    std::size_t maxBody) {
    bool whole = true, tooLarge = false;
    std::size_t total = 0;
    if (!reader) {
        r.body = req.body;
    } else if (req.is_multipart_form_data()) {
        whole = (*reader)(
            [&](const httplib::MultipartFormData& part) {
                r.parts.push_back(FilePart{part.name, part.filename, part.content_type, {}});
                return true;
            },
            [&](const char* bytes, std::size_t n) {
                total += n;
                tooLarge = tooLarge || total > maxBody;
                if (r.parts.empty() || tooLarge) return false;
                r.parts.back().bytes.append(bytes, n);
                return true;
            });
        for (const auto& p : r.parts)
            if (p.filename.empty() && p.contentType.empty()) r.form.emplace_back(p.name, p.bytes);
    } else {
        whole = (*reader)([&](const char* bytes, std::size_t n) {
            tooLarge = r.body.size() + n > maxBody;
            if (tooLarge) return false;
            r.body.append(bytes, n);
            return true;
        });
    }
    if (!whole) {
        // httplib refuses a declared length over the limit before reading any of it.
        const auto declared = req.get_header_value<std::uint64_t>("Content-Length");
        return tooLarge || declared > maxBody ? 413 : 400;
    }
    if (startsWith(r.contentType, "application/x-www-form-urlencoded")) r.form = parseFormText(r.body);
    return 0;
}

}  // namespace

Server::Server(Json settings, std::filesystem::path dataDir)
    : rawSettings_(std::move(settings)),
      dataDir_(std::move(dataDir)),
      ledger_(stateDb_),
      docs_(stateDb_),
      rows_(stateDb_),
      account_(stateDb_),
      settings_(rawSettings_) {
    stateDb_.crashAfterCommit(static_cast<std::uint64_t>(std::max<std::int64_t>(0, limit("crashAfterCommit", 0))));
    stateDb_.refuseCommit(static_cast<std::uint64_t>(std::max<std::int64_t>(0, limit("refuseCommit", 0))));
    members_.load(dataDir_ / "members.json");
    if (std::ifstream in(dataDir_ / "opening-history.json"); in) openingHistory_ = Json::parse(in);
    // An account opens with what the member's fixture says it holds: the movements of its history
    // from before, or one of its balance.
    ledger_.setOpening([this](const std::string& account) {
        std::vector<Movement> rows;
        auto colon = account.find(':');
        if (colon == std::string::npos) return rows;
        std::string kind = account.substr(0, colon), id = account.substr(colon + 1);
        const bool coupons = kind != "wallet";
        const Json* history = nullptr;
        if (auto member = openingHistory_.find(id); member != openingHistory_.end() && member->is_object())
            if (auto it = member->find(coupons ? "coupons" : "wallet"); it != member->end() && it->is_array())
                history = &*it;
        if (history) {
            for (const auto& row : *history) {
                Movement mv;
                const std::string amount = row.value("amount", std::string());
                mv.amount = coupons ? fixtureSigned(amount, [](const std::string& t) { return fixtureWhole(Json(t)); })
                                    : fixtureSigned(amount, fixtureCents);
                mv.at = fixtureTime(row.value("time", std::string()));
                mv.operation = row.value("operation", mv.amount > 0 ? movement::kTopUp : movement::kPay);
                mv.note = MoveNote{row.value("business", std::string()), row.value("description", std::string()),
                                   row.value("code", std::string())};
                rows.push_back(std::move(mv));
            }
            return rows;
        }
        std::int64_t balance = 0;
        if (!coupons) {
            Json fixture = members_.state(id, "walletBalance");
            balance = fixture.is_string() ? fixtureCents(fixture.get<std::string>()) : 0;
        } else if (auto record = members_.record(id)) {
            balance = fixtureWhole(record->value("points", Json("0")));
        }
        if (balance == 0) return rows;
        Movement mv;
        mv.amount = balance;
        mv.at = kFixtureOpenedAt;
        mv.operation = movement::kTopUp;
        mv.note = MoveNote{coupons ? "现金券" : "钱包", "期初余额", ""};
        rows.push_back(std::move(mv));
        return rows;
    });
    // Orders are placed, and unpaid ones time out, on the sandbox's clock.
    ledger_.setClock([this] { return now(); });
    randomness_.seed(limit("randomSeed", -1));
    registerCoreRoutes(*this);
    registerPortalRoutes(*this);
    registerCollectorRoutes(*this);
    registerStoreRoutes(*this);
    registerShellRoutes(*this);
    registerAccountRoutes(*this);
    registerInsuranceRoutes(*this);
    registerCarInsuranceRoutes(*this);
    registerRegionRoutes(*this);
    registerMobileSiteRoutes(*this);
    registerPaymentRoutes(*this);
    registerAddressRoutes(*this);
    registerTravellerRoutes(*this);
    registerMallRoutes(*this);
    registerCartRoutes(*this);
    registerMallOrderRoutes(*this);
    registerMallHomeRoutes(*this);
    registerProductRoutes(*this);
    registerSearchRoutes(*this);
    registerSeckillRoutes(*this);
    registerMemberCentreRoutes(*this);
    registerMallPageRoutes(*this);
    registerAfterSaleRoutes(*this);
    registerReturnsRoutes(*this);
    registerMallCommentRoutes(*this);
    registerMineTabRoutes(*this);
    registerDeliveryRoutes(*this);
    registerLocalServicesRoutes(*this);
    registerHotelRoutes(*this);
    registerHotelBookingRoutes(*this);
    registerHotelReviewRoutes(*this);
    registerHotelOrderRoutes(*this);
    registerFlightRoutes(*this);
    registerFlightBookingRoutes(*this);
    registerTaxiRoutes(*this);  // after the mall's orders: it shares their paths by business type
    registerFlowerRoutes(*this);
    registerRedpacketRoutes(*this);
    registerLuckyRoutes(*this);
    registerWishRoutes(*this);
    registerShopsRoutes(*this);
}

Server::~Server() { stop(); }

int Server::start(int port) {
    std::lock_guard life(lifeMu_);
    if (http_) throw std::logic_error("the sandbox is already running");
    // A client keeps this many connections waiting for their next request; one more closes its
    // longest waiting one, so idle connections never take every worker.
    auto http = std::make_unique<HttpServer>(static_cast<std::size_t>(limit("idleConnectionsPerClient", 64)));
    // A connection holds its worker while idle or half-sent, and delayed answers hold one each:
    // workers are added while all are busy, up to many hundreds (a thread waiting on a socket
    // costs little), so even hundreds of idle connections stall nobody.
    auto workers = static_cast<std::size_t>(limit("workers", 1024));
    http->new_task_queue = [workers] { return new WorkerPool(workers); };
    // A client may open a connection and write its request only seconds later (a
    // busy main loop): closing it sooner fails a request the server never saw.
    http->set_keep_alive_timeout(15);
    // Once a request has begun, each read of its head or body waits this long at most.
    http->set_read_timeout(5, 0);
    http->set_payload_max_length(static_cast<std::size_t>(limit("maxBodyBytes", 32 << 20)));
    http->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { serve(req, res, nullptr); });
    http->Post(".*", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        serve(req, res, &reader);
    });

    // An answer goes out at once instead of waiting on the client's delayed ACK
    // (accepted sockets inherit the option), and a burst of fresh connections
    // queues instead of overflowing httplib's listen backlog of 5.
    http->set_tcp_nodelay(true);
    int listening = -1;
    http->set_socket_options([&listening](socket_t sock) {
        httplib::default_socket_options(sock);
        listening = sock;
    });

    int bound = -1;
    if (port == 0)
        bound = http->bind_to_any_port("127.0.0.1");
    else if (http->bind_to_port("127.0.0.1", port))
        bound = port;
    if (bound <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    // The money, the members and the routes' own state are in the state database from the start on
    // (in memory without keepStateIn), so a request rolled back takes back all it changed. What the
    // routes set up before (from their fixtures) a start sets up again.
    if (!keeping_.exchange(true)) {
        std::lock_guard lock(stateDb_.mutex());
        ledger_.keepInState();
        docs_.open();
        docs_.assume("state", state_);
        assumedState_ = state_;
        members_.setChangeListener([this] { keepMembers(); });
    }
    // Closes that fell due while the sandbox was stopped happen as it starts. Nothing else is
    // replayed: each request committed whole or not at all. Without a file nothing was kept, and a
    // start opens nothing, so a folder named after it still keeps the state (every request closes
    // what fell due first anyway).
    if (!stateDb_.file().empty()) ledger_.closeDue(now());
    if (listening >= 0) ::listen(listening, kListenBacklog);

    {
        std::lock_guard lock(mu_);
        port_ = bound;
        stopping_ = false;
        settings_ = substituteBase(rawSettings_, "http://127.0.0.1:" + std::to_string(bound));
    }
    http_ = std::move(http);
    // Clients may connect at once: the socket listens already, and its backlog holds them until
    // the accept loop runs. Only stop() needs the loop running, so it waits for it there.
    loopEnded_ = false;
    thread_ = std::thread([this, h = http_.get()] {
        h->listen_after_bind();
        loopEnded_ = true;
    });
    return bound;
}

void Server::stop() {
    std::lock_guard life(lifeMu_);
    if (!http_) return;
    {
        std::lock_guard lock(mu_);
        stopping_ = true;
    }
    changed_.notify_all();
    // httplib ignores stop() until its accept loop runs; a stop soon after start() waits for it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!http_->is_running() && !loopEnded_ && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    static_cast<HttpServer&>(*http_).stopServing();  // made in start()
    if (thread_.joinable()) thread_.join();
    http_.reset();
}

bool Server::running() const {
    std::lock_guard life(lifeMu_);
    // From start() until stop(), or until the accept loop ends on its own.
    return http_ && !loopEnded_;
}

int Server::port() const {
    std::lock_guard lock(mu_);
    return port_;
}

std::string Server::baseUrl() const {
    std::lock_guard lock(mu_);
    return port_ ? "http://127.0.0.1:" + std::to_string(port_) : std::string();
}

Json regionTree(const std::filesystem::path& dataDir) {
    Json tree;
    if (std::ifstream in(dataDir / "regions.json"); in) tree = Json::parse(in, nullptr, false);
    return tree.is_object() ? tree.value("regions", Json::array()) : Json::array();
}

Json Server::settings() const {
    std::lock_guard lock(mu_);
    return settings_;
}

std::string Server::setting(const std::string& key) const {
    std::lock_guard lock(mu_);
    auto it = settings_.find(key);
    return it != settings_.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::int64_t Server::limit(const std::string& key, std::int64_t fallback) const {
    std::lock_guard lock(mu_);
    auto group = settings_.find("sandbox");
    if (group == settings_.end() || !group->is_object()) return fallback;
    auto it = group->find(key);
    if (it == group->end()) return fallback;
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_number()) return static_cast<std::int64_t>(it->get<double>());
    return fallback;
}

void Server::setClock(Clock clock) {
    std::lock_guard lock(clockMu_);
    clock_ = std::move(clock);
}

void Server::setTextMessageListener(TextMessageListener listener) {
    std::lock_guard lock(clockMu_);
    textListener_ = std::move(listener);
}

void Server::sentTextMessage(const std::string& phone, const std::string& text) const {
    if (heldTexts && heldTexts->server == this) {
        heldTexts->texts.emplace_back(phone, text);
        return;
    }
    tellText(phone, text);
}

void Server::tellText(const std::string& phone, const std::string& text) const {
    TextMessageListener listener;
    {
        std::lock_guard lock(clockMu_);
        listener = textListener_;
    }
    if (listener) listener(phone, text);
}

double Server::now() const {
    Clock clock;
    {
        std::lock_guard lock(clockMu_);
        clock = clock_;
    }
    if (clock) return clock();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Server::onMemberLoaded(MemberLoaded hook) {
    std::lock_guard lock(loadedMu_);
    loadHooks_.push_back(std::move(hook));
}

void Server::loadMember(const std::string& userId) {
    auto loaded = [&] {
        std::lock_guard lock(loadedMu_);
        return loadedMembers_.count(userId) > 0;
    };
    // Every request with a token asks: a loaded member passes without waiting for another's load.
    if (loaded()) return;
    // One unit of the state (its lock serialises loads as it does requests): what the hooks make
    // (orders and the coupons they hold) commits with the marks that say it was made, also for a
    // sign-in outside a request.
    StateUnit unit(stateDb_);
    if (loaded() || !members_.record(userId)) return;
    // The accounts first, with their openings: what the businesses take from them comes after.
    ledger_.openAccounts(userId);
    std::vector<MemberLoaded> hooks;
    {
        std::lock_guard lock(loadedMu_);
        hooks = loadHooks_;
    }
    for (const auto& hook : hooks) hook(userId);
    std::lock_guard lock(loadedMu_);
    loadedMembers_.insert(userId);
}

std::optional<std::string> Server::userIdForToken(const std::string& token) const {
    double lifetime = static_cast<double>(limit("sessionLifetimeDays", 30)) * 86400;
    return members_.userIdForToken(token, now(), lifetime);
}

bool Server::withinWindow(const std::string& millis) const {
    if (millis.empty() || millis.size() > 15 || millis.find_first_not_of("0123456789") != std::string::npos)
        return false;
    double stamp = static_cast<double>(std::stoll(millis)) / 1000.0;
    return std::abs(now() - stamp) <= static_cast<double>(limit("timestampWindowSeconds", 900));
}

void Server::route(const std::string& method, const std::string& path, Handler handler, RouteOptions options) {
    std::string m = method;
    std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::lock_guard lock(mu_);
    routes_[{m, path}] = RouteEntry{std::move(handler), options};
}

void Server::routeForBusiness(const std::string& method, const std::string& path, const std::string& businessType,
                              Handler handler, RouteOptions options) {
    route(method, businessRouteKey(path, businessType), std::move(handler), options);
}

std::optional<std::pair<Handler, RouteOptions>> Server::routeOf(const std::string& method,
                                                                const std::string& path) const {
    std::string m = method;
    std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::lock_guard lock(mu_);
    auto it = routes_.find({m, path});
    if (it == routes_.end()) return std::nullopt;
    return std::make_pair(it->second.handler, it->second.options);
}

void Server::routePrefix(const std::string& method, const std::string& prefix, Handler handler, RouteOptions options) {
    std::string m = method;
    std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::lock_guard lock(mu_);
    prefixRoutes_[{m, prefix}] = RouteEntry{std::move(handler), options};
}

const Catalogue& Server::catalogue() const {
    const Catalogue* c = catalogue_.load(std::memory_order_acquire);
    if (!c) {
        c = &Catalogue::shared(dataDir_ / "mall");
        catalogue_.store(c, std::memory_order_release);
    }
    return *c;
}

void Server::script(const std::string& path, Scripted scripted, int times) {
    if (times == 0) return;
    if (scripted.delay > kMaxDelay) scripted.delay = kMaxDelay;
    std::lock_guard lock(mu_);
    scripts_[path].push_back(ScriptEntry{std::move(scripted), times});
}

void Server::clearScripts() {
    std::lock_guard lock(mu_);
    scripts_.clear();
}

std::optional<Scripted> Server::takeScript(const std::string& path) {
    std::lock_guard lock(mu_);
    auto it = scripts_.find(path);
    if (it == scripts_.end() || it->second.empty()) return std::nullopt;
    auto& entry = it->second.back();
    Scripted s = entry.scripted;
    if (entry.remaining > 0 && --entry.remaining == 0) it->second.pop_back();
    if (it->second.empty()) scripts_.erase(it);
    return s;
}

std::size_t Server::recordedBytes() const {
    std::lock_guard lock(mu_);
    std::size_t total = 0;
    for (const auto& r : requests_) {
        total += r->body.capacity() + r->envelope.dump().size();
        for (const auto& p : r->parts) total += p.bytes.capacity();
        for (const auto& f : r->form) total += f.second.capacity();
        for (const auto& f : r->query) total += f.second.capacity();
        if (!r->data.is_null()) total += r->data.dump().size();
    }
    return total;
}

std::vector<RecordedRequest> Server::requests() const {
    std::lock_guard lock(mu_);
    std::vector<RecordedRequest> out;
    out.reserve(requests_.size());
    for (const auto& r : requests_) out.push_back(*r);
    return out;
}

std::vector<RecordedRequest> Server::requestsTo(const std::string& path) const {
    std::lock_guard lock(mu_);
    std::vector<RecordedRequest> out;
    for (const auto& r : requests_)
        if (r->matches(path)) out.push_back(*r);
    return out;
}

std::optional<RecordedRequest> Server::lastRequest(const std::string& path) const {
    std::lock_guard lock(mu_);
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
        if ((*it)->matches(path)) return **it;
    return std::nullopt;
}

void Server::clearRequests() {
    std::lock_guard lock(mu_);
    requests_.clear();
}

bool Server::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mu_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool Server::waitForRequestsTo(const std::string& path, std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mu_);
    return changed_.wait_for(lock, timeout, [&] {
        return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(),
                                                      [&](const auto& r) { return r->matches(path); })) >= count;
    });
}

std::optional<RecordedRequest> Server::waitForRequest(const std::string& path,
                                                      std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mu_);
    std::shared_ptr<const RecordedRequest> found;
    changed_.wait_for(lock, timeout, [&] {
        for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
            if ((*it)->matches(path)) {
                found = *it;
                return true;
            }
        return false;
    });
    if (!found) return std::nullopt;
    return *found;
}

std::optional<Json> Server::member(const std::string& userId) const {
    auto record = members_.record(userId);
    if (!record) return std::nullopt;
    // The member's cash coupons are the ledger's account, whatever the record was loaded with.
    (*record)["points"] = std::to_string(ledger_.coupons(userId));
    const std::string base = baseUrl();
    if (auto logo = record->find("userLogo"); logo != record->end() && logo->is_object())
        if (auto url = logo->find("imageUrl"); url != logo->end() && url->is_string())
            *url = servedAddress(url->get<std::string>(), base);  // also one an earlier run stored whole
    return substituteBase(*record, base);
}

void Server::setCartQuantity(const std::string& userId, int quantity) {
    std::vector<CartEntry> lines;
    if (quantity > 0) {
        // The SKU with the most stock, so any count a test asks for is a valid cart.
        const MallSku* most = nullptr;
        for (const auto& goods : catalogue().goods())
            for (const auto& sku : goods.skus)
                if (!most || sku.stock > most->stock) most = &sku;
        if (most) lines.push_back(CartEntry{most->productSKUId, quantity});
    }
    mallState().replaceCart(userId, lines);
}

void Server::FolderLock::take(const std::filesystem::path& dir) {
    release();
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "sandbox.lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
    // Two servers over one folder would each write back the members and the routes' state they
    // hold in memory, and one's changes would be lost: the second is refused, and the first goes on.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK)
            throw std::runtime_error("the state folder " + dir.string() +
                                     " is in use by another sandbox; stop it first or choose another folder");
        throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(why));
    }
    fd_ = fd;
}

void Server::FolderLock::release() noexcept {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the only descriptor releases the lock
    fd_ = -1;
}

void Server::keepStateIn(std::filesystem::path dir) {
    std::lock_guard lock(stateDb_.mutex());
    folderLock_.take(dir);
    stateDir_ = std::move(dir);
    stateDb_.keepIn(stateDir_ / "sandbox.sqlite");
    // A folder an earlier version kept: its files, one a store, are taken in once.
    std::vector<std::filesystem::path> older;
    for (const char* name :
         {"ledger", "state", "mall", "travel", "taxi", "flower", "shops", "car-insurance-orders", "car-insurance"})
        older.push_back(stateDir_ / (std::string(name) + ".sqlite"));
    stateDb_.takeIn(older);
    ledger_.keepInState();
    docs_.open();
    if (auto kept = docs_.load("members")) members_.restore(*kept);
    {
        auto kept = docs_.load("state");
        if (kept && kept->is_object()) state_ = std::move(*kept);
        moveGrowingPartsToRows();
        // Only a change is written: what the routes set up from their fixtures, a restart sets up
        // again, so the reads at start make no file.
        docs_.assume("state", state_);
        assumedState_ = state_;
    }
    keeping_ = true;
    members_.setChangeListener([this] { keepMembers(); });
    // A new folder is written at the first change: until then a restart reads the same fixtures.
    if (docs_.isOpen()) keepMembers();
}

void Server::moveGrowingPartsToRows() {
    StateUnit unit(stateDb_);
    bool moved = false;
    for (const char* part : {"portraits", "mallExpress"}) {
        auto it = state_.find(part);
        if (it == state_.end()) continue;
        if (it->is_object())
            for (const auto& [key, value] : it->items()) rows_.put(part, key, value);
        state_.erase(part);
        moved = true;
    }
    if (auto account = state_.find("account"); account != state_.end() && account_.takeIn(*account)) moved = true;
    if (!moved) return;
    docs_.save("state", state_);
    // Served without them, the club would not know its orders and messages: the start stops.
    if (!unit.end(true))
        throw std::runtime_error("cannot move the orders and messages an earlier version kept in the state folder " +
                                 stateDir_.string() + " into rows of their own: the database did not keep the change");
}

void Server::keepState() noexcept {
    if (!keeping_) return;
    try {
        docs_.save("state", state_);
    } catch (...) {
        // Not kept, the change is not made: the request that made it is rolled back.
        stateDb_.abandonUnit();
    }
}

void Server::keepMembers() noexcept {
    if (!keeping_ || reloading_) return;
    // The snapshot is taken under the lock, so a later save never writes an older one.
    std::lock_guard lock(stateDb_.mutex());
    try {
        // A record put back as it was served keeps its pictures' paths, not this start's address.
        Json kept = members_.snapshot();
        keepAddresses(kept, baseUrl());
        docs_.save("members", kept);
    } catch (...) {
        stateDb_.abandonUnit();
    }
}

std::filesystem::path Server::stateDir() {
    std::lock_guard lock(stateDb_.mutex());
    return stateDir_;
}

MallState& Server::mallState() {
    std::lock_guard lock(stateDb_.mutex());
    if (!mall_) {
        Json seed;
        if (std::ifstream in(dataDir_ / "mall" / "carts.json"); in) seed = Json::parse(in, nullptr, false);
        if (seed.is_discarded()) seed = Json();
        mall_ = std::make_unique<MallState>(catalogue(), stateDb_, seed, [this] { return now(); });
    }
    return *mall_;
}

TravelOrderStore& Server::travelOrders() {
    std::lock_guard lock(stateDb_.mutex());
    if (!travel_) travel_ = std::make_unique<TravelOrderStore>(stateDb_, [this] { return baseUrl(); });
    return *travel_;
}

void Server::setStoreRelease(StoreRelease release) {
    std::lock_guard lock(mu_);
    storeRelease_ = std::move(release);
}

Server::StoreRelease Server::storeRelease() const {
    std::lock_guard lock(mu_);
    return storeRelease_;
}

void Server::checkSignatures(RecordedRequest& r) const {
    SigningKeys keys;
    {
        std::lock_guard lock(mu_);
        auto text = [&](const char* key) {
            auto it = settings_.find(key);
            return it != settings_.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        keys = {text("envelopeSigningKey"), text("requestSigningSecret"), text("memberSigningKey")};
    }
    verifySignatures(r, keys);
}

std::string Server::resolveProxy(const RecordedRequest& r) const {
    std::string root;
    std::vector<std::string> bases;
    {
        std::lock_guard lock(mu_);
        root = "http://127.0.0.1:" + std::to_string(port_);
        for (const char* key : {"mallPortalBase", "flowerPortalBase", "hotelPortalBase", "flightPortalBase"}) {
            auto it = settings_.find(key);
            if (it != settings_.end() && it->is_string()) bases.push_back(it->get<std::string>());
        }
    }
    return proxiedPathOf(r, root, bases);
}

const RecordedRequest& Server::record(RecordedRequest r, std::shared_ptr<const RecordedRequest>& keep) {
    // The log keeps a bounded number of requests and of each only the start of a large body; the
    // envelope, form and data are already read from the whole body.
    const auto keptBody = static_cast<std::size_t>(limit("recordedBodyBytes", 64 << 10));
    const auto keptRequests = static_cast<std::size_t>(std::max<std::int64_t>(1, limit("recordedRequests", 1000)));
    // Cut to a copy of its start: a string cut in place keeps the whole body's memory.
    auto cut = [keptBody, &r](std::string& bytes) {
        if (bytes.size() <= keptBody) return;
        bytes = bytes.substr(0, keptBody);
        r.bodyTruncated = true;
    };
    cut(r.body);
    for (auto& p : r.parts) cut(p.bytes);
    for (auto& [name, value] : r.form) cut(value);
    for (auto& [name, value] : r.query) cut(value);
    if (r.envelope.is_object())
        for (auto& [key, value] : r.envelope.items())
            if (value.is_string() && value.get_ref<const std::string&>().size() > keptBody) {
                if (key == "data") {
                    r.data = nullptr;
                    r.dataIsJson = false;
                }
                cut(value.get_ref<std::string&>());
            }
    {
        std::lock_guard lock(mu_);
        r.sequence = ++sequence_;
        keep = std::make_shared<const RecordedRequest>(std::move(r));
        requests_.push_back(keep);
        while (requests_.size() > keptRequests) requests_.pop_front();
    }
    changed_.notify_all();
    return *keep;
}

bool Server::waitDelay(std::chrono::milliseconds delay) {
    std::unique_lock lock(mu_);
    return !changed_.wait_for(lock, std::min(delay, kMaxDelay), [&] { return stopping_; });
}

void Server::send(httplib::Response& res, const Reply& reply) const {
    res.status = reply.httpStatus;
    if (!reply.location.empty()) res.set_header("Location", reply.location);
    res.set_content(reply.body, reply.contentType);
}

void Server::serve(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader* reader) {
    RecordedRequest r;
    r.method = req.method;
    r.path = req.path;
    r.target = req.target;
    r.query = parseQueryOfTarget(req.target);
    for (const auto& [name, value] : req.headers)
        if (!isServerSideHeader(name)) r.headers.emplace_back(name, value);
    r.contentType = req.get_header_value("Content-Type");
    if (int refused = readRequestBody(req, reader, r, static_cast<std::size_t>(limit("maxBodyBytes", 32 << 20)))) {
        // Refused whole rather than answered from a cut-off body.
        res.status = refused;
        res.set_content(refused == 413 ? "<html><body><h1>413 Request Entity Too Large</h1></body></html>"
                                       : "<html><body><h1>400 Bad Request</h1></body></html>",
                        "text/html; charset=UTF-8");
        return;
    }

    parseEnvelope(r);
    checkSignatures(r);
    if (r.path == kProxyPath) r.proxiedPath = resolveProxy(r);

    // The script is claimed before the request shows in the recording, so a test that waits for
    // the request knows which request got it.
    std::optional<Scripted> scripted;
    if (!r.proxiedPath.empty()) scripted = takeScript(r.proxiedPath);
    if (!scripted) scripted = takeScript(r.path);
    // Counted before the request shows in the recording: a test that saw the request can wait for it.
    struct LateAnswer {
        std::atomic<int>* count = nullptr;
        ~LateAnswer() {
            if (count) count->fetch_sub(1);
        }
    } late;
    if (scripted && scripted->delay.count() > 0) {
        late.count = &late_;
        late_.fetch_add(1);
    }

    // The log keeps only the start of a large body or part; the route answers from the whole one
    // (an uploaded picture is larger than the log keeps).
    std::optional<RecordedRequest> whole;
    const auto keptBody = static_cast<std::size_t>(limit("recordedBodyBytes", 64 << 10));
    bool large = r.body.size() > keptBody;
    for (const auto& p : r.parts) large = large || p.bytes.size() > keptBody;
    if (large) whole = r;
    std::shared_ptr<const RecordedRequest> keep;
    const RecordedRequest& rec = record(std::move(r), keep);

    if (scripted) {
        bool stopping = scripted->delay.count() > 0 && !waitDelay(scripted->delay);
        if (stopping || scripted->kind == Scripted::Kind::Drop) {
            // A reply whose body never comes: the client sees the connection close mid-answer.
            res.set_content_provider(1024, "application/json;charset=UTF-8",
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        switch (scripted->kind) {
            case Scripted::Kind::Status: {
                Json reply = {{"status", scripted->status}};
                if (!scripted->message.empty()) reply["error_msg"] = {{"msg", scripted->message}};
                send(res, reply);
                return;
            }
            case Scripted::Kind::Json:
                send(res, scripted->json);
                return;
            case Scripted::Kind::Raw:
            case Scripted::Kind::Http:
                res.status = scripted->kind == Scripted::Kind::Http ? scripted->httpStatus : 200;
                res.set_content(scripted->body, scripted->contentType);
                return;
            case Scripted::Kind::Route:
            case Scripted::Kind::Drop:
                break;
        }
    }
    answer(whole ? *whole : rec, res);
}

void Server::answer(const RecordedRequest& rec, httplib::Response& res) {
    const bool proxied = rec.path == kProxyPath;
    const std::string routePath = proxied ? rec.proxiedPath : rec.path;
    if (proxied && routePath.empty()) {
        send(res, Context::fail("400", "不支持的服务地址"));
        return;
    }

    std::optional<RouteEntry> entry;
    {
        std::lock_guard lock(mu_);
        auto it = routes_.end();
        if (const std::string business = rec.field("businessType"); !business.empty())
            it = routes_.find({rec.method, businessRouteKey(routePath, business)});
        if (it == routes_.end()) it = routes_.find({rec.method, routePath});
        if (it != routes_.end()) {
            entry = it->second;
        } else if (!hasDotSegment(routePath)) {
            std::size_t longest = 0;
            for (const auto& [key, route] : prefixRoutes_)
                if (key.first == rec.method && key.second.size() > longest && startsWith(routePath, key.second)) {
                    longest = key.second.size();
                    entry = route;
                }
        }
    }
    // One request, one commit: every write of the ledger and the businesses from here on commits
    // together before the answer is made, so a stop leaves the whole request or none of it, and a
    // commit that fails answers a failure. A search that writes nothing is served beside it, each
    // store read taking the lock alone.
    std::optional<StateUnit> request;
    if (!entry || entry->options.oneCommit) request.emplace(stateDb_);
    HeldTexts held{this, {}};
    std::optional<HoldingTexts> holding;
    holding.emplace(held, request.has_value());
    bool keep = true;
    const bool page = entry && entry->options.page;
    Reply reply = [&]() -> Reply {
        try {
            return respond(rec, entry ? &*entry : nullptr, proxied, keep);
        } catch (const Failure& failure) {
            keep = false;
            return failureReply(failure.status, failure.text, page);
        } catch (const std::exception&) {
            // Whatever the request wrote before it failed goes with it, the route's or what ran before
            // it (the orders closed on time, the state read again): nothing is half done. The app is
            // told as of a commit that failed, in the fields its business reads.
            keep = false;
            return busyReply(page);
        }
    }();
    holding.reset();
    const bool kept = request ? request->end(keep) && keep : keep;
    if (request && !kept && keep) reply = busyReply(page);
    if (request) {
        try {
            followRollback();
        } catch (const std::exception&) {
            // The answer stands (what the request did or refused is in the file); the next request
            // reads the state again before it is served.
        }
    }
    // A message is sent only with the request that sent it: not when that rolled back.
    if (kept)
        for (const auto& [phone, text] : held.texts) tellText(phone, text);
    send(res, reply);
}

Reply Server::respond(const RecordedRequest& rec, const RouteEntry* entry, bool proxied, bool& keep) {
    followRollback();
    // Unpaid orders whose time ran out (on the clock as it stands now, also while the sandbox was
    // stopped) close before anything reads them.
    ledger_.closeDue(now());
    if (!entry) {
        if (proxied) return Context::fail("404", "服务不存在");
        Reply notFound = Reply::text("<html><body><h1>404 Not Found</h1></body></html>", "text/html; charset=UTF-8");
        notFound.httpStatus = 404;
        return notFound;
    }

    RouteOptions options = entry->options;
    if (proxied) options.envelope = options.headers = true;  // the gateway checks whatever it forwards
    if (options.envelope && !rec.signatureValid) return Context::fail("401", "签名校验失败");
    if (options.headers && !rec.headerSignatureValid) return Context::fail("401", "请求签名错误");
    // A signed request is good for a while only, so a recorded one cannot be replayed later. The
    // member headers carry no time stamp; the envelope's covers them.
    bool headerStamped = rec.variant == HeaderVariant::Installation || rec.variant == HeaderVariant::Plain;
    if ((options.envelope && !withinWindow(rec.field("timestamp"))) ||
        (options.headers && headerStamped && !withinWindow(rec.header("timestamp").value_or(""))))
        return Context::fail("401", "请求已过期，请检查手机时间后重试");

    // Texts that are no UTF-8 are refused before any route can keep them.
    if (!textsAreUtf8(rec)) return Context::fail("400", "请求参数不是有效的文字");

    std::string token = rec.field("token");
    auto userId = userIdForToken(token);
    if (options.member && !userId) return Context::fail("-1", token.empty() ? "请先登录" : "您的账号已在其他设备登录");

    try {
        // Before the member's record (its coupons) is read for the route.
        if (userId) loadMember(*userId);
        Context ctx{*this,
                    rec,
                    rec.envelope,
                    rec.data,
                    userId ? token : std::string(),
                    userId.value_or(std::string()),
                    userId ? member(*userId) : std::nullopt,
                    proxied ? rec.proxiedPath : rec.path};
        return entry->handler(ctx);
    } catch (const Refusal& refusal) {
        keep = false;
        return refusal.reply;
    }
}

void Server::followRollback() {
    if (!docsDropped_.exchange(false)) return;
    std::lock_guard lock(stateDb_.mutex());
    // What a rolled-back request changed of the members, their sessions and the routes' own state
    // is read again from what the file holds.
    reloading_ = true;
    try {
        members_.clear();
        members_.load(dataDir_ / "members.json");
        if (auto kept = docs_.load("members")) members_.restore(*kept);
        // Never written: what the routes set up from their fixtures, which no file holds.
        auto kept = docs_.load("state");
        state_ = kept && kept->is_object() ? std::move(*kept) : assumedState_;
        docs_.assume("state", state_);
        reloading_ = false;
        if (mall_) mall_->seed();
    } catch (...) {
        reloading_ = false;
        // Read again by the next request: what memory holds may be half read.
        docsDropped_ = true;
        throw;
    }
    // A member's orders made at its load went too: the next request loads it again.
    std::lock_guard loadedLock(loadedMu_);
    loadedMembers_.clear();
}

}  // namespace sandbox
