#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

// Members and their sign-in sessions, in memory; safe to use from any thread.
class MemberStore {
public:
    using Json = nlohmann::ordered_json;

    // Reads the members file: an array of {"member": record, ...sandbox state such as
    // "password", "cartQuantity", "redPacketCount"}. A missing file gives an empty store.
    void load(const std::filesystem::path& file);

    // Adds or replaces a member by its record's "userId".
    void put(Json record, Json state = Json::object());
    std::optional<Json> record(const std::string& userId) const;
    std::optional<Json> recordByPhone(const std::string& mobilePhone) const;
    std::vector<std::string> userIds() const;

    // Sandbox-side values of a member (cart count, red packets, password...).
    Json state(const std::string& userId, const std::string& key) const;
    void setState(const std::string& userId, const std::string& key, Json value);

    // A new random token for the member; throws std::invalid_argument for an unknown member.
    std::string createSession(const std::string& userId);
    void revokeSession(const std::string& token);
    void revokeSessionsOf(const std::string& userId);
    // The member a live token belongs to.
    std::optional<std::string> userIdForToken(const std::string& token) const;

private:
    struct Entry {
        Json record;
        Json state;
    };
    mutable std::mutex mu_;
    std::vector<std::string> order_;
    std::map<std::string, Entry> members_;
    std::map<std::string, std::string> sessions_;  // token -> userId
};

}  // namespace sandbox
