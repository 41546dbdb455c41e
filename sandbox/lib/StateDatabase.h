#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace sandbox {

// Opens the SQLite file a store keeps its state in (an empty path: a database in memory), its
// folder made first. Written ahead to a log, synced at checkpoints rather than at each commit: a
// stopped or crashed process loses nothing it committed, and a start or a write does not wait on
// the disk. `schema` runs in one transaction. Throws naming `what`; the caller closes the handle.
sqlite3* openStateDatabase(const std::filesystem::path& file, const std::string& what, const char* schema,
                           int busyTimeoutMs = 5000);

// Takes a connection's checkpoints (copying the log back into the file, where the disk is waited
// for) off the thread that commits, which would otherwise wait there under whatever lock it holds:
// once the log has grown, a thread of its own checkpoints on a connection of its own, started at
// the first checkpoint due. Destroy it before the watched connection closes.
// With `hook` false the owner keeps the connection's log hook and calls committed() from its own.
class WalCheckpointer {
public:
    WalCheckpointer(sqlite3* watched, std::filesystem::path file, bool hook = true);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    static int committed(void* self, sqlite3* db, const char* name, int frames);

private:
    void run();

    sqlite3* watched_;
    std::filesystem::path file_;
    bool hooked_;
    std::mutex mu_;
    std::condition_variable wake_;
    bool due_ = false, stopping_ = false, failed_ = false;
    std::thread thread_;
};

// Runs `sql` (several statements may follow each other); throws naming `what` and SQLite's reason.
void execStateSql(sqlite3* db, const char* sql, const std::string& what);

// One transaction of a store's connection, rolled back when its scope ends without commit(). A
// BEGIN or a COMMIT that fails throws naming `what`; a failed COMMIT (busy, an I/O error) is rolled
// back first, so its caller is never told the work is kept when it is not, nor left inside it.
// Inside a transaction already open (a request's) it is a savepoint: commit() releases it into the
// outer one, and a scope left without commit() undoes only its own work.
class StateTransaction {
public:
    StateTransaction(sqlite3* db, std::string what, const char* begin = "BEGIN IMMEDIATE");
    ~StateTransaction();
    StateTransaction(const StateTransaction&) = delete;
    StateTransaction& operator=(const StateTransaction&) = delete;
    void commit();

private:
    sqlite3* db_;
    std::string what_;
    bool nested_ = false;
    bool done_ = false;
};

// All of the sandbox's state in one SQLite database (an empty path: one in memory), on one
// connection opened at the first use, under one lock. Every store keeps its own tables here and
// takes mutex() around each operation; the server takes it around a whole request and holds one
// transaction open there, so every write a request makes commits as one.
class StateDatabase {
public:
    explicit StateDatabase(std::filesystem::path file = {});
    ~StateDatabase();
    StateDatabase(const StateDatabase&) = delete;
    StateDatabase& operator=(const StateDatabase&) = delete;

    // Names the file. Once a connection is open: a memory one (outside a unit) gives way to the file,
    // which begins with what memory held unless it exists; a file's is kept.
    void keepIn(std::filesystem::path file);
    std::filesystem::path file() const;
    std::recursive_mutex& mutex() const { return mu_; }
    // The connection, opened (and the file made) at the first call. Call under mutex().
    sqlite3* handle();
    bool isOpen() const;
    // Runs a store's `schema` in one transaction (a savepoint inside an open one), under mutex(); a
    // rollback of the transaction it was made in makes it again after.
    void apply(const std::string& what, const char* schema);

    // Takes in, once, the separate files an earlier version kept its stores in (those of `older`
    // that exist): when this database's file does not exist yet, their tables are copied into it in
    // one transaction, then each is renamed to "<name>.taken". Call before the first use.
    void takeIn(const std::vector<std::filesystem::path>& older);

    // A unit of work under mutex() (a request, or a store's step that runs other stores' hooks):
    // everything written from begin to end commits as one, or none of it does. Units nest; only the
    // outermost commits. A connection opened inside one joins it. endUnit(false), also of an inner
    // unit, rolls the whole unit back. Answers whether the work is kept: false when it was rolled
    // back, also when its COMMIT failed or SQLite ended it on an error (then every write after that,
    // which would commit alone, is refused). An inner unit answers true.
    void beginUnit();
    bool endUnit(bool keep = true) noexcept;
    // Inside a unit: it is rolled back at its end (a write that failed and was not thrown on).
    void abandonUnit() noexcept;

    // Runs `drop` after every rollback of a whole transaction of this database (a unit's, or a
    // store's own outside one): a store clears what it holds in memory of the file, to read it again
    // at its next use. Called from inside SQLite, so it must not use the connection. Answers the
    // number forget() takes.
    using Dropped = std::function<void()>;
    std::uint64_t onRollback(Dropped drop);
    void forget(std::uint64_t id);
    // Rollbacks since the connection was opened.
    std::uint64_t rollbacks() const { return rollbacks_.load(); }

    // Commits that wrote something since the connection was opened.
    std::uint64_t commits() const { return commits_.load(); }
    // Ends the process at once (exit status 86, nothing else run) right after the nth commit is
    // written: a stop at a chosen point, for the tests of what a start finds. 0: never.
    void crashAfterCommit(std::uint64_t n) { crashAfter_ = n; }
    // Refuses the nth commit from now that writes something (SQLite rolls it back, as a full disk
    // would): for the tests of what a failed commit leaves. 0: never.
    void refuseCommit(std::uint64_t n);
    // Commits refused (by refuseCommit) since the connection was opened.
    std::uint64_t refusedCommits() const { return refused_.load(); }
    // Makes the nth statement from now that a unit's work runs (not the unit's BEGIN and COMMIT nor a
    // savepoint) fail as it steps, as SQLite fails one it interrupts: a read fails alone, a write
    // takes the transaction with it. For the tests of what a failure inside a request leaves. 0: never.
    void failStatement(std::uint64_t n);
    // Statements made to fail (by failStatement) since the connection was opened.
    std::uint64_t failedStatements() const { return failedStatements_.load(); }

private:
    static int walCommitted(void* self, sqlite3* db, const char* name, int frames);
    static int committing(void* self);
    static void rolledBack(void* self);
    static int stepping(unsigned type, void* self, void* statement, void* sql);
    static int progressing(void* self);
    void watchStatementsLocked();
    void counted();

    mutable std::recursive_mutex mu_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<WalCheckpointer> checkpoints_;
    std::atomic<std::uint64_t> commits_{0};
    std::atomic<std::uint64_t> crashAfter_{0};
    std::atomic<std::uint64_t> rollbacks_{0};
    std::atomic<std::uint64_t> refused_{0};
    std::atomic<std::uint64_t> failedStatements_{0};
    std::uint64_t statementsRun_ = 0;  // of units' work since failStatement
    std::uint64_t failStatementAt_ = 0;
    bool failingStatement_ = false;     // the statement now starting is the one to fail
    std::uint64_t writingCommits_ = 0;  // commits asked for that wrote something, refused ones too
    std::uint64_t refuseAt_ = 0;        // the writing commit to refuse; 0: none
    std::int64_t changesAtCommit_ = 0;
    int unitDepth_ = 0;
    bool unitOpen_ = false;             // the outermost unit's transaction is begun
    bool unitFailed_ = false;           // a unit of it ended without keeping its work
    bool unitLost_ = false;             // its transaction ended before the unit did
    std::vector<std::string> schemas_;  // every store's applied
    bool schemasDropped_ = false;       // a rollback may have undone one
    void restoreSchemasLocked() noexcept;
    std::uint64_t nextDrop_ = 1;
    std::map<std::uint64_t, Dropped> drops_;
    std::vector<sqlite3*> retired_;  // the memory connection a file replaced
};

// A store's following of its database's rollbacks for as long as it lives (see onRollback).
class RollbackFollow {
public:
    RollbackFollow(StateDatabase& state, StateDatabase::Dropped drop)
        : state_(state), id_(state.onRollback(std::move(drop))) {}
    ~RollbackFollow() { state_.forget(id_); }
    RollbackFollow(const RollbackFollow&) = delete;
    RollbackFollow& operator=(const RollbackFollow&) = delete;

private:
    StateDatabase& state_;
    std::uint64_t id_;
};

// Adds to `table` each of `columns` (name, declaration) it lacks, as in a file an earlier version
// wrote; answers whether one was added. Throws naming `what`.
bool addMissingColumns(sqlite3* db, const std::string& table,
                       const std::vector<std::pair<std::string, std::string>>& columns, const std::string& what);

// Renames in `table` each column (old name, new name) an earlier file still has by its old name;
// answers whether one was renamed. Throws naming `what`.
bool renameColumns(sqlite3* db, const std::string& table,
                   const std::vector<std::pair<std::string, std::string>>& renames, const std::string& what);

// A store's tables, made at their first use and again after a rollback that may have undone their
// making. Used under the database's lock.
class TablesOnUse {
public:
    // Brings an earlier file's tables up to the schema (columns added since): run after it, in its
    // transaction, each time the tables are made.
    using Upgrade = std::function<void(sqlite3*)>;
    TablesOnUse(StateDatabase& state, std::string schema, std::string what = "state", Upgrade upgrade = {})
        : state_(state),
          what_(std::move(what)),
          schema_(std::move(schema)),
          upgrade_(std::move(upgrade)),
          follow_(state, [this] { made_ = false; }) {}
    // False when the tables are not made and `make` is not asked: nothing is asked of a file that is
    // not there yet, so a read makes none.
    bool ready(bool make);

private:
    StateDatabase& state_;
    const std::string what_, schema_;
    const Upgrade upgrade_;
    bool made_ = false;
    RollbackFollow follow_;
};

// One unit of work of `state` for the scope: locks it and begins the unit (unless `unit` is false:
// a store kept in memory only locks), ends it when the scope does (see StateDatabase::beginUnit):
// kept, unless the scope is left by an exception, which rolls the whole unit back.
class StateUnit {
public:
    explicit StateUnit(StateDatabase& state, bool unit = true)
        : state_(state), lock_(state.mutex()), unit_(unit), exceptions_(std::uncaught_exceptions()) {
        if (unit_) state_.beginUnit();
    }
    ~StateUnit() {
        if (unit_) state_.endUnit(std::uncaught_exceptions() == exceptions_);
    }
    StateUnit(const StateUnit&) = delete;
    StateUnit& operator=(const StateUnit&) = delete;
    // Ends the unit now, keeping its work or not; answers whether it is kept (see endUnit).
    bool end(bool keep) {
        if (!unit_) return keep;
        unit_ = false;
        return state_.endUnit(keep);
    }

private:
    StateDatabase& state_;
    std::lock_guard<std::recursive_mutex> lock_;
    bool unit_;
    int exceptions_;
};

using StateLock = std::unique_lock<std::recursive_mutex>;

// A store's hold on its database: the sandbox's one (the server's), or one of its own over `file`
// (empty: in memory) for a store made alone.
class StateHold {
public:
    StateHold() : StateHold(std::filesystem::path()) {}
    StateHold(StateDatabase& shared) : state_(&shared) {}
    StateHold(const std::filesystem::path& file) : own_(std::make_unique<StateDatabase>(file)), state_(own_.get()) {}
    StateDatabase& operator*() const { return *state_; }
    StateDatabase* operator->() const { return state_; }

private:
    std::unique_ptr<StateDatabase> own_;
    StateDatabase* state_;
};

}  // namespace sandbox
