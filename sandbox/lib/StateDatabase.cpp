#include "sandbox/lib/StateDatabase.h"

#include <sqlite3.h>

#include <stdexcept>
#include <utility>

namespace sandbox {

void execStateSql(sqlite3* db, const char* sql, const std::string& what) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw std::runtime_error(what + ": " + why);
    }
}

StateTransaction::StateTransaction(sqlite3* db, std::string what, const char* begin) : db_(db), what_(std::move(what)) {
    execStateSql(db_, begin, what_);
}

StateTransaction::~StateTransaction() {
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void StateTransaction::commit() {
    done_ = true;
    try {
        execStateSql(db_, "COMMIT", what_);
    } catch (...) {
        // A busy COMMIT leaves the transaction open; one SQLite gave up on has ended it already.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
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
            StateTransaction tx(db, what, "BEGIN");
            execStateSql(db, schema, what);
            tx.commit();
        }
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

namespace {
constexpr int kCheckpointFrames = 1000;  // SQLite's own default
}

WalCheckpointer::WalCheckpointer(sqlite3* watched, std::filesystem::path file)
    : watched_(watched), file_(std::move(file)) {
    // Replaces SQLite's automatic checkpoint on that connection.
    sqlite3_wal_hook(watched_, &WalCheckpointer::committed, this);
}

WalCheckpointer::~WalCheckpointer() {
    sqlite3_wal_hook(watched_, nullptr, nullptr);
    {
        std::lock_guard lock(mu_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

int WalCheckpointer::committed(void* self, sqlite3* db, const char* name, int frames) {
    if (frames < kCheckpointFrames) return SQLITE_OK;
    auto* me = static_cast<WalCheckpointer*>(self);
    {
        std::lock_guard lock(me->mu_);
        // Without a connection of its own it checkpoints here, as SQLite would have.
        if (me->failed_) {
            sqlite3_wal_checkpoint(db, name);
            return SQLITE_OK;
        }
        me->due_ = true;
        if (!me->thread_.joinable()) me->thread_ = std::thread([me] { me->run(); });
    }
    me->wake_.notify_one();
    return SQLITE_OK;
}

void WalCheckpointer::run() {
    sqlite3* db = nullptr;
    // The journal mode read first: a connection that has not read the file does not know its log.
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA journal_mode", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        std::lock_guard lock(mu_);
        failed_ = true;
        return;
    }
    std::unique_lock lock(mu_);
    for (;;) {
        wake_.wait(lock, [&] { return due_ || stopping_; });
        if (stopping_) break;
        due_ = false;
        lock.unlock();
        // Passive: never waits for a writer or reader; what it could not copy, the next one does.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
    lock.unlock();
    sqlite3_close(db);
}

}  // namespace sandbox
