#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

// Members and their sign-in sessions; safe to use from any thread. Sessions are kept by a digest of
// their token, so what is saved of them (snapshot) signs nobody in.
class MemberStore {
public:
    using Json = nlohmann::ordered_json;

    // Reads the members file: an array of {"member": record, ...sandbox state such as
    // "password", "cartQuantity"}. A missing file gives an empty store.
    void load(const std::filesystem::path& file);
    // Forgets every member and session (without telling the listener), before a load.
    void clear();

    // Adds or replaces a member by its record's "userId".
    void put(Json record, Json state = Json::object());
    std::optional<Json> record(const std::string& userId) const;
    std::optional<Json> recordByPhone(const std::string& mobilePhone) const;
    std::vector<std::string> userIds() const;

    // Sandbox-side values of a member (cart count, red packets, password...).
    Json state(const std::string& userId, const std::string& key) const;
    void setState(const std::string& userId, const std::string& key, Json value);

    // A new random token for the member, made at `now`; throws std::invalid_argument for an unknown
    // member. A session for a device (its installation key) ends that device's earlier session.
    std::string createSession(const std::string& userId, const std::string& device = "", double now = 0);
    void revokeSession(const std::string& token);
    // Ends every session of the member but `keep`.
    void revokeSessionsOf(const std::string& userId, const std::string& keep = "");
    // The member a live token belongs to (however old the session).
    std::optional<std::string> userIdForToken(const std::string& token) const;
    // The same for a session made no longer than `lifetime` seconds before `now`.
    std::optional<std::string> userIdForToken(const std::string& token, double now, double lifetime) const;
    // The member of the first session made no longer than `lifetime` seconds before `now` for
    // which `matches(userId, device)` holds: requests without a token prove their device instead.
    std::optional<std::string> liveSessionMember(
        const std::function<bool(const std::string&, const std::string&)>& matches, double now, double lifetime) const;

    // Everything held (records, sandbox values, sessions), for keeping across a restart, and its
    // restoring over what the fixtures loaded.
    Json snapshot() const;
    void restore(const Json& snapshot);
    // Told after every change (outside the lock).
    void setChangeListener(std::function<void()> listener);

private:
    void changed() const;
    struct Entry {
        Json record;
        Json state;
    };
    mutable std::mutex mu_;
    std::vector<std::string> order_;
    std::map<std::string, Entry> members_;
    struct Session {
        std::string userId;
        std::string device;
        double createdAt = 0;
    };
    std::map<std::string, Session> sessions_;  // by the token's digest
    std::function<void()> listener_;
};

}  // namespace sandbox
