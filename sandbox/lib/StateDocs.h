#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace sandbox {

// Named JSON documents kept in one SQLite file (the members and their sessions, the routes' own
// state): each save is one transaction, so a restart over the same folder reads what was last saved.
// Does nothing until open(). Safe to use from any thread.
class StateDocs {
public:
    using Json = nlohmann::ordered_json;

    StateDocs() = default;
    ~StateDocs();
    StateDocs(const StateDocs&) = delete;
    StateDocs& operator=(const StateDocs&) = delete;

    // Reads `file` if it exists; otherwise it is made at the first save.
    void open(const std::filesystem::path& file);
    bool isOpen() const;  // the file is open
    std::optional<Json> load(const std::string& name) const;
    // Writes the document unless it is what was last written under that name.
    void save(const std::string& name, const Json& doc);
    // Takes `doc` as what a restart reads under that name without a save, so saving it writes nothing.
    void assume(const std::string& name, const Json& doc);

private:
    mutable std::mutex mu_;
    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::map<std::string, std::string> written_;
};

}  // namespace sandbox
