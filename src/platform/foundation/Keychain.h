#pragma once
#include <optional>
#include <string>

namespace fnd {

// Generic passwords by (account, service), kept in a private file (0600)
// outside the user defaults. Can be made unavailable to test that path.
class Keychain {
public:
    static Keychain& shared();
    static void resetShared();  // drops memory state; reloads from the current root

    std::optional<std::string> password(const std::string& account, const std::string& service);
    bool setPassword(const std::string& account, const std::string& service, const std::string& secret);  // replaces
    bool remove(const std::string& account, const std::string& service);

    void setUnavailable(bool unavailable) { unavailable_ = unavailable; }
    bool unavailable() const { return unavailable_; }

private:
    bool unavailable_ = false;
};

} // namespace fnd
