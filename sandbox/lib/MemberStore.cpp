#include "sandbox/lib/MemberStore.h"

#include "sandbox/lib/Signing.h"

#include <fstream>
#include <stdexcept>

namespace sandbox {

namespace {

std::string textOf(const nlohmann::ordered_json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    return {};
}

}  // namespace

void MemberStore::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return;
    Json doc = Json::parse(in);
    if (!doc.is_array()) throw std::runtime_error("members file must hold an array");
    for (auto& entry : doc) {
        if (!entry.is_object() || !entry.contains("member")) continue;
        Json record = entry["member"];
        entry.erase("member");
        put(std::move(record), std::move(entry));
    }
}

void MemberStore::put(Json record, Json state) {
    std::string id = textOf(record.value("userId", Json()));
    if (id.empty()) throw std::invalid_argument("a member needs a userId");
    if (!state.is_object()) state = Json::object();
    std::lock_guard lock(mu_);
    auto it = members_.find(id);
    if (it == members_.end()) {
        order_.push_back(id);
        members_.emplace(id, Entry{std::move(record), std::move(state)});
    } else {
        it->second.record = std::move(record);
        for (auto& [k, v] : state.items()) it->second.state[k] = v;
    }
}

std::optional<MemberStore::Json> MemberStore::record(const std::string& userId) const {
    std::lock_guard lock(mu_);
    auto it = members_.find(userId);
    if (it == members_.end()) return std::nullopt;
    return it->second.record;
}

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
    if (it == members_.end()) return nullptr;
    return it->second.state.value(key, Json());
}

void MemberStore::setState(const std::string& userId, const std::string& key, Json value) {
    std::lock_guard lock(mu_);
    auto it = members_.find(userId);
    if (it == members_.end()) throw std::invalid_argument("unknown member " + userId);
    it->second.state[key] = std::move(value);
}

std::string MemberStore::createSession(const std::string& userId, const std::string& device, double now) {
    std::string token = randomHex(16);
    std::lock_guard lock(mu_);
    if (!members_.count(userId)) throw std::invalid_argument("unknown member " + userId);
    // One session per device: signing in again replaces the device's old token.
    if (!device.empty()) std::erase_if(sessions_, [&](const auto& kv) { return kv.second.device == device; });
    sessions_[token] = Session{userId, device, now};
    return token;
}

void MemberStore::revokeSession(const std::string& token) {
    std::lock_guard lock(mu_);
    sessions_.erase(token);
}

void MemberStore::revokeSessionsOf(const std::string& userId, const std::string& keep) {
    std::lock_guard lock(mu_);
    std::erase_if(sessions_, [&](const auto& kv) { return kv.second.userId == userId && kv.first != keep; });
}

std::optional<std::string> MemberStore::userIdForToken(const std::string& token) const {
    if (token.empty()) return std::nullopt;
    std::lock_guard lock(mu_);
    auto it = sessions_.find(token);
    if (it == sessions_.end()) return std::nullopt;
    return it->second.userId;
}

std::optional<std::string> MemberStore::userIdForToken(const std::string& token, double now, double lifetime) const {
    if (token.empty()) return std::nullopt;
    std::lock_guard lock(mu_);
    auto it = sessions_.find(token);
    if (it == sessions_.end() || now - it->second.createdAt > lifetime) return std::nullopt;
    return it->second.userId;
}

std::optional<std::string> MemberStore::liveSessionMember(
    const std::function<bool(const std::string&, const std::string&)>& matches, double now, double lifetime) const {
    std::lock_guard lock(mu_);
    for (const auto& [token, session] : sessions_)
        if (now - session.createdAt <= lifetime && matches(session.userId, session.device)) return session.userId;
    return std::nullopt;
}

}  // namespace sandbox
