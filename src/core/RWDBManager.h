#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct sqlite3;

// One SQLite connection. Values always travel as bound parameters.
class Database {
public:
    explicit Database(sqlite3* db) : db_(db) {}
    // A statement that returns no rows; false when it fails (the message is kept).
    bool executeUpdate(const std::string& sql, const std::vector<fnd::Value>& args = {});
    // Rows as dictionaries of column name to value; nothing on failure.
    std::optional<std::vector<fnd::Value>> executeQuery(const std::string& sql,
                                                        const std::vector<fnd::Value>& args = {});
    bool tableExists(const std::string& name);
    int changes() const;
    const std::string& lastErrorMessage() const { return lastError_; }

private:
    sqlite3* db_;
    std::string lastError_;
};

// Serialises every use of one database file: one connection, one block at a time.
class DatabaseQueue {
public:
    explicit DatabaseQueue(const std::filesystem::path& file);
    ~DatabaseQueue();
    DatabaseQueue(const DatabaseQueue&) = delete;
    DatabaseQueue& operator=(const DatabaseQueue&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }
    void inDatabase(const std::function<void(Database&)>& block);
    // Commits unless the block sets rollback.
    void inTransaction(const std::function<void(Database&, bool& rollback)>& block);

private:
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
};

// The hotel city database "comeToMe.sqlite" in the Documents folder.
class RWDBManager {
public:
    static RWDBManager& sharedInstance();
    // Drops the shared manager and closes its file (tests, sign-out of a data root).
    static void reset();

    RWDBManager();
    // The database queue, opening (and creating) the file on first use.
    DatabaseQueue& queue();
    // The three city tables in one transaction; existing tables are left as they are.
    void createTables();
    // Empties "but_car_table" and resets its row counter; always true.
    bool cleanData();

private:
    std::unique_ptr<DatabaseQueue> queue_;
};
