#include "sandbox/lib/StateDatabase.h"

#include <sqlite3.h>

#include <stdexcept>

namespace sandbox {

void execStateSql(sqlite3* db, const char* sql, const std::string& what) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw std::runtime_error(what + ": " + why);
    }
}

sqlite3* openStateDatabase(const std::filesystem::path& file, const std::string& what, const char* schema,
                           int busyTimeoutMs) {
    std::string name = file.empty() ? std::string(":memory:") : file.string();
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        throw std::runtime_error(what + " " + name + ": " + why);
    }
    try {
        // Another sandbox over the same folder may hold the file for a moment: wait for it.
        sqlite3_busy_timeout(db, busyTimeoutMs);
        // Each commit used to wait for the disk (four syncs a transaction), at start too.
        if (!file.empty()) execStateSql(db, "PRAGMA synchronous = NORMAL; PRAGMA journal_mode = WAL", what);
        if (schema) {
            execStateSql(db, "BEGIN", what);
            try {
                execStateSql(db, schema, what);
                execStateSql(db, "COMMIT", what);
            } catch (...) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

}  // namespace sandbox
