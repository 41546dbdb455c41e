#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace fnd {

// Small persistent settings of the app, stored as one JSON file under
// Library/Preferences. Registered fallbacks answer reads but are never stored.
class UserDefaults {
public:
    static UserDefaults& standard();
    // Reloads from the current AppFolders root, dropping memory state (tests, restarts).
    static void resetStandard();

    void registerDefaults(const Value& fallbacks);

    std::optional<Value> object(const std::string& key) const;  // stored, else registered
    void setObject(const std::string& key, Value v);            // null removes
    void remove(const std::string& key);
    bool has(const std::string& key) const;  // stored or registered

    std::optional<std::string> string(const std::string& key) const;  // texts only
    bool boolean(const std::string& key) const;                       // number or text read leniently; missing: false
    int64_t integer(const std::string& key) const;
    double number(const std::string& key) const;
    // Bytes set with setData, kept as {"$data": "<Base64>"} in the file.
    std::optional<std::string> data(const std::string& key) const;
    void setString(const std::string& key, const std::string& v) { setObject(key, v); }
    void setBool(const std::string& key, bool v) { setObject(key, v); }
    void setInteger(const std::string& key, int64_t v) { setObject(key, v); }
    void setNumber(const std::string& key, double v) { setObject(key, v); }
    void setData(const std::string& key, std::string_view bytes);

    // Every change is written through at once (temp file + rename), so an app
    // crash loses nothing; synchronize also has the disk take it (on a thread of its own).
    // False on failure.
    bool synchronize();
    const Value& storedValues() const { return stored_; }
    std::filesystem::path filePath() const;

private:
    void load();
    bool writeOut(bool durable);
    Value stored_ = Value::object();
    Value registered_ = Value::object();
};

}  // namespace fnd
