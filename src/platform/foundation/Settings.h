#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace fnd {

// The deployment settings (server bases, service keys, signing secrets),
// read from a JSON file. "{sandbox}" inside a text is replaced with the
// address of the server the app talks to, "{sandboxHost}" with that address
// without its scheme (host and port).
class Settings {
public:
    static Settings& shared();
    static void resetShared();  // forgets every value (tests)

    // Loads a settings file; false (and the old values kept) when unreadable.
    bool load(const std::filesystem::path& file, const std::string& sandboxRoot);
    void loadValue(const Value& values, const std::string& sandboxRoot);

    // The text under a key ("a.b" reaches into nested dictionaries); "" when
    // missing. A number or boolean reads as its JSON text; a dictionary or list as nothing.
    std::string text(const std::string& key) const;
    std::optional<std::string> find(const std::string& key) const;
    // A whole number under a key (a number, or a text of digits); fallback when missing or not one.
    int64_t integer(const std::string& key, int64_t fallback) const;
    const Value& values() const { return values_; }
    const std::string& sandboxRoot() const { return sandboxRoot_; }

    // The development settings file of the source tree.
    static std::filesystem::path developmentFile();

private:
    Value values_ = Value::object();
    std::string sandboxRoot_;
};

}  // namespace fnd
