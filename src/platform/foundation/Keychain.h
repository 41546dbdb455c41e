#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace fnd {

// Generic passwords by (account, service), kept in a private file (0600)
// outside the user defaults. Can be made unavailable to test that path.
class Keychain {
public:
    static Keychain& shared();
    // Drops memory state and the unavailable switch; reloads from the current root.
    static void resetShared();

    std::optional<std::string> password(const std::string& account, const std::string& service);
    bool setPassword(const std::string& account, const std::string& service, const std::string& secret);  // replaces
    bool remove(const std::string& account, const std::string& service);

    void setUnavailable(bool unavailable) { unavailable_ = unavailable; }
    bool unavailable() const { return unavailable_; }

    // root/Library/Keychain/keychain.json
    static std::filesystem::path filePath();

private:
    void loadIfNeeded();
    bool save(const std::map<std::pair<std::string, std::string>, std::string>& items) const;

    bool unavailable_ = false;
    bool loaded_ = false;
    std::map<std::pair<std::string, std::string>, std::string> items_;
};

}  // namespace fnd
