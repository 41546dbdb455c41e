/*
 * Holds members and sign-in sessions in memory behind one mutex, and tells a listener when they
 * change. Members are found by id in members_, while order_ keeps the order they were added in;
 * the two must be changed together. A session is stored under its token's digest, so each lookup
 * by token digests the token first. The changing methods release the lock before calling changed,
 * which takes it again. load fills the store from a file, and snapshot and restore carry its
 * contents across runs.
 */
#include "sandbox/lib/MemberStore.h"

#include "sandbox/lib/Signing.h"

#include <fstream>
#include <stdexcept>

namespace sandbox {

namespace {

// Ids and phones may be stored as text or as a number: 42 and "42" both give "42". Other kinds
// give an empty text, which put refuses as an id.
std::string textOf(const nlohmann::ordered_json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    return {};
}

std::string sessionKey(const std::string& token) { return sha256Hex(token); }

}  // namespace

// Adds to what is already held, as put does. Malformed JSON throws from the parse; entries without
// a "member" are skipped.
void MemberStore::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return;
    Json doc = Json::parse(in);
    if (!doc.is_array()) throw std::runtime_error("members file must hold an array");
    for (auto& entry : doc) {
        if (!entry.is_object() || !entry.contains("member")) continue;
        Json record = entry["member"];
        // With the record taken out, whatever keys remain in the entry are the member's state.
        entry.erase("member");
        put(std::move(record), std::move(entry));
    }
}

void MemberStore::clear() {
    std::lock_guard lock(mu_);
    order_.clear();
    members_.clear();
    sessions_.clear();
}

// For a known id the record is replaced whole but the state is merged: a stored {"a":1,"b":2}
// given {"b":3} becomes {"a":1,"b":3}. The member also keeps its place in order_.
void MemberStore::put(Json record, Json state) {
    std::string id = textOf(record.value("userId", Json()));
    if (id.empty()) throw std::invalid_argument("a member needs a userId");
    if (!state.is_object()) state = Json::object();
    std::unique_lock lock(mu_);
    auto it = members_.find(id);
    if (it == members_.end()) {
        order_.push_back(id);
        members_.emplace(id, Entry{std::move(record), std::move(state)});
    } else {
        it->second.record = std::move(record);
        for (auto& [k, v] : state.items()) it->second.state[k] = v;
    }
    // The mutex is not recursive, so changed would deadlock if it were called with the lock still
    // held.
    lock.unlock();
    changed();
}

std::optional<MemberStore::Json> MemberStore::record(const std::string& userId) const {
    std::lock_guard lock(mu_);
    auto it = members_.find(userId);
    if (it == members_.end()) return std::nullopt;
    return it->second.record;
}

// Goes through the members in the order they were added, so the earliest wins when two share a
// phone.
std::optional<MemberStore::Json> MemberStore::recordByPhone(const std::string& mobilePhone) const {
    std::lock_guard lock(mu_);
    for (const auto& id : order_) {
        const auto& rec = members_.at(id).record;
        if (textOf(rec.value("mobilePhone", Json())) == mobilePhone) return rec;
    }
    return std::nullopt;
}

std::vector<std::string> MemberStore::userIds() const {
    std::lock_guard lock(mu_);
    return order_;
}

MemberStore::Json MemberStore::state(const std::string& userId, const std::string& key) const {
    std::lock_guard lock(mu_);
    auto it = members_.find(userId);
    // An unknown member and a missing key both give null; setState, by contrast, throws for an
    // unknown member.
    if (it == members_.end()) return nullptr;
    return it->second.state.value(key, Json());
}

void MemberStore::setState(const std::string& userId, const std::string& key, Json value) {
    {
        std::lock_guard lock(mu_);
        auto it = members_.find(userId);
        if (it == members_.end()) throw std::invalid_argument("unknown member " + userId);
        it->second.state[key] = std::move(value);
    }
    changed();
}

// The plain token exists just in the value returned; the store keeps its digest and cannot give
// the token out again.
std::string MemberStore::createSession(const std::string& userId, const std::string& device, double now) {
    std::string token = randomHex(16);
    {
        std::lock_guard lock(mu_);
        // Checked before anything is erased, so a refused sign-in leaves the device's earlier
        // session in place.
        if (!members_.count(userId)) throw std::invalid_argument("unknown member " + userId);
        // One session per device: signing in again replaces the device's old token.
        if (!device.empty()) std::erase_if(sessions_, [&](const auto& kv) { return kv.second.device == device; });
        sessions_[sessionKey(token)] = Session{userId, device, now};
    }
    changed();
    return token;
}

// Revoking an unknown token erases nothing, yet the listener is still told.
void MemberStore::revokeSession(const std::string& token) {
    {
        std::lock_guard lock(mu_);
        sessions_.erase(sessionKey(token));
    }
    changed();
}

void MemberStore::revokeSessionsOf(const std::string& userId, const std::string& keep) {
    // An empty keep must stay empty and not be digested: it then equals no digest, and all the
    // member's sessions end.
    std::string kept = keep.empty() ? std::string() : sessionKey(keep);
    {
        std::lock_guard lock(mu_);
        std::erase_if(sessions_, [&](const auto& kv) { return kv.second.userId == userId && kv.first != kept; });
    }
    changed();
}

std::optional<std::string> MemberStore::userIdForToken(const std::string& token) const {
    if (token.empty()) return std::nullopt;
    std::string key = sessionKey(token);
    std::lock_guard lock(mu_);
    auto it = sessions_.find(key);
    if (it == sessions_.end()) return std::nullopt;
    return it->second.userId;
}

// The limit itself still counts as live: made at 100 with a lifetime of 50, a session is good at
// 150 and refused at 151. An expired session is passed over here, not erased.
std::optional<std::string> MemberStore::userIdForToken(const std::string& token, double now, double lifetime) const {
    if (token.empty()) return std::nullopt;
    std::string key = sessionKey(token);
    std::lock_guard lock(mu_);
    auto it = sessions_.find(key);
    if (it == sessions_.end() || now - it->second.createdAt > lifetime) return std::nullopt;
    return it->second.userId;
}

// The callback runs with the lock held, so it must not call back into this store. Sessions are
// visited in the order of their digests, so the first match need not be the oldest or the newest.
std::optional<std::string> MemberStore::liveSessionMember(
    const std::function<bool(const std::string&, const std::string&)>& matches, double now, double lifetime) const {
    std::lock_guard lock(mu_);
    for (const auto& [token, session] : sessions_)
        if (now - session.createdAt <= lifetime && matches(session.userId, session.device)) return session.userId;
    return std::nullopt;
}

// Taken under a single lock, so the members and sessions belong to the same moment. Members are
// written in order_, which lets restore rebuild that order in an empty store.
MemberStore::Json MemberStore::snapshot() const {
    std::lock_guard lock(mu_);
    Json members = Json::array();
    for (const auto& id : order_) {
        const auto& e = members_.at(id);
        members.push_back(Json{{"record", e.record}, {"state", e.state}});
    }
    Json sessions = Json::object();
    for (const auto& [key, s] : sessions_)
        sessions[key] = Json{{"userId", s.userId}, {"device", s.device}, {"createdAt", s.createdAt}};
    return Json{{"members", std::move(members)}, {"sessions", std::move(sessions)}};
}

// Members are laid over those present, and ones the snapshot lacks remain, but the sessions are
// replaced as a whole. The listener is not told.
void MemberStore::restore(const Json& snapshot) {
    if (!snapshot.is_object()) return;
    std::lock_guard lock(mu_);
    const Json members = snapshot.value("members", Json::array());
    const Json sessions = snapshot.value("sessions", Json::object());
    for (const auto& m : members) {
        if (!m.is_object() || !m.contains("record")) continue;
        std::string id = textOf(m["record"].value("userId", Json()));
        if (id.empty()) continue;
        // Must come before the assignment below, which creates the entry; afterwards a new member
        // could not be told from a known one and would be missing from order_.
        if (!members_.count(id)) order_.push_back(id);
        Json state = m.value("state", Json::object());
        // Unlike put, this replaces the state too, so values loaded earlier for this member do not
        // linger.
        members_[id] = Entry{m["record"], state.is_object() ? state : Json::object()};
    }
    sessions_.clear();
    for (const auto& [key, s] : sessions.items()) {
        if (!s.is_object()) continue;
        sessions_[key] =
            Session{s.value("userId", std::string()), s.value("device", std::string()), s.value("createdAt", 0.0)};
    }
}

void MemberStore::setChangeListener(std::function<void()> listener) {
    std::lock_guard lock(mu_);
    listener_ = std::move(listener);
}

// The listener is copied under the lock and called outside it, so it may call snapshot or other
// methods of the store. A call already under way keeps its own copy if the listener is replaced
// meanwhile.
void MemberStore::changed() const {
    std::function<void()> listener;
    {
        std::lock_guard lock(mu_);
        listener = listener_;
    }
    if (listener) listener();
}

}  // namespace sandbox
