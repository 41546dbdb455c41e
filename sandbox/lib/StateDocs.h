#pragma once
#include "sandbox/lib/StateDatabase.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace sandbox {

// Named JSON documents kept in the state database (the members and their sessions, the routes' own
// state), table `docs`: a restart over the same folder reads what was last saved. Does nothing
// until open(). Safe to use from any thread (under the database's lock).
class StateDocs {
public:
    using Json = nlohmann::ordered_json;

    explicit StateDocs(StateDatabase& state);
    StateDocs(const StateDocs&) = delete;
    StateDocs& operator=(const StateDocs&) = delete;

    // Reads what an earlier server kept if the database's file exists; otherwise it is made at the
    // first save.
    void open();
    bool isOpen() const;  // the table is there
    std::optional<Json> load(const std::string& name) const;
    // Writes the document unless it is what was last written under that name.
    void save(const std::string& name, const Json& doc);
    // Takes `doc` as what a restart reads under that name without a save, so saving it writes nothing.
    void assume(const std::string& name, const Json& doc);

private:
    bool readyLocked(bool make) const;

    StateDatabase& state_;
    std::recursive_mutex& mu_;  // the database's
    bool kept_ = false;
    mutable sqlite3* db_ = nullptr;
    mutable std::map<std::string, std::string> written_;
    // A rollback may have undone a write, or the table itself: both are made again.
    RollbackFollow follow_;
};

// The state's growing parts, one row a key (a member's portrait, an uploaded picture, a parcel's
// time), table `state_rows`: each is read and written alone when asked for, so neither a start nor
// another request pays for how many there are. Kept in the state database, in memory too. Safe to
// use from any thread (under the database's lock).
class StateRows {
public:
    using Json = nlohmann::ordered_json;

    explicit StateRows(StateDatabase& state);
    StateRows(const StateRows&) = delete;
    StateRows& operator=(const StateRows&) = delete;

    std::optional<Json> get(const std::string& part, const std::string& key) const;
    void put(const std::string& part, const std::string& key, const Json& value);

private:
    bool readyLocked(bool make) const { return tables_.ready(make); }

    StateDatabase& state_;
    std::recursive_mutex& mu_;  // the database's
    mutable TablesOnUse tables_;
};

}  // namespace sandbox
