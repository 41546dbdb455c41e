#include "sandbox/lib/StateDatabase.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>
#include <string_view>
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
    nested_ = !sqlite3_get_autocommit(db_);
    // A savepoint's name may repeat: RELEASE and ROLLBACK TO name the innermost one of that name.
    execStateSql(db_, nested_ ? "SAVEPOINT store" : begin, what_);
}

StateTransaction::~StateTransaction() {
    if (done_) return;
    if (!nested_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    else if (!sqlite3_get_autocommit(db_))  // an error may have ended the whole transaction already
        sqlite3_exec(db_, "ROLLBACK TO store; RELEASE store", nullptr, nullptr, nullptr);
}

void StateTransaction::commit() {
    done_ = true;
    if (nested_) {
        execStateSql(db_, "RELEASE store", what_);
        return;
    }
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

WalCheckpointer::WalCheckpointer(sqlite3* watched, std::filesystem::path file, bool hook)
    : watched_(watched), file_(std::move(file)), hooked_(hook) {
    // Replaces SQLite's automatic checkpoint on that connection.
    if (hooked_) sqlite3_wal_hook(watched_, &WalCheckpointer::committed, this);
}

WalCheckpointer::~WalCheckpointer() {
    if (hooked_) sqlite3_wal_hook(watched_, nullptr, nullptr);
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

// ----- the one database

StateDatabase::StateDatabase(std::filesystem::path file) : file_(std::move(file)) {}

StateDatabase::~StateDatabase() {
    std::lock_guard lock(mu_);
    for (sqlite3* old : retired_) sqlite3_close_v2(old);
    if (!db_) return;
    sqlite3_wal_hook(db_, nullptr, nullptr);
    sqlite3_commit_hook(db_, nullptr, nullptr);
    sqlite3_rollback_hook(db_, nullptr, nullptr);
    checkpoints_.reset();
    sqlite3_close_v2(db_);
}

void StateDatabase::keepIn(std::filesystem::path file) {
    std::lock_guard lock(mu_);
    if (db_ && (!file_.empty() || unitDepth_ > 0)) return;
    if (db_) {
        // Opened in memory before a folder was named (a start, a session made): a new file begins
        // with what memory holds; one kept before is read as it is.
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
            sqlite3* to = nullptr;
            if (sqlite3_open_v2(file.string().c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                SQLITE_OK) {
                if (sqlite3_backup* b = sqlite3_backup_init(to, "main", db_, "main")) {
                    sqlite3_backup_step(b, -1);
                    sqlite3_backup_finish(b);
                }
            }
            sqlite3_close_v2(to);
        }
        sqlite3_commit_hook(db_, nullptr, nullptr);
        sqlite3_rollback_hook(db_, nullptr, nullptr);
        // Kept open: a store that took the memory connection must not find it gone. The stores
        // that follow rollbacks let it go and open the file at their next use.
        retired_.push_back(db_);
        db_ = nullptr;
        changesAtCommit_ = 0;
        for (const auto& [id, drop] : drops_) drop();
    }
    file_ = std::move(file);
}

std::filesystem::path StateDatabase::file() const {
    std::lock_guard lock(mu_);
    return file_;
}

bool StateDatabase::isOpen() const {
    std::lock_guard lock(mu_);
    return db_ != nullptr;
}

sqlite3* StateDatabase::handle() {
    std::lock_guard lock(mu_);
    if (db_) return db_;
    db_ = openStateDatabase(file_, "state", nullptr);
    // Outside any transaction, where it takes effect: the mall's lines and cases name their orders.
    execStateSql(db_, "PRAGMA foreign_keys = ON", "state");
    if (!file_.empty()) {
        checkpoints_ = std::make_unique<WalCheckpointer>(db_, file_, false);
        sqlite3_wal_hook(db_, &StateDatabase::walCommitted, this);
    }
    sqlite3_commit_hook(db_, &StateDatabase::committing, this);
    sqlite3_rollback_hook(db_, &StateDatabase::rolledBack, this);
    if (failStatementAt_ > 0) watchStatementsLocked();
    if (unitDepth_ > 0) {
        execStateSql(db_, "BEGIN IMMEDIATE", "state");
        unitOpen_ = true;
    }
    return db_;
}

namespace {
std::string quoted(const std::string& name) {
    std::string q = "\"";
    for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}
std::vector<std::string> column(sqlite3* db, const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::string why = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        throw std::runtime_error("earlier state: " + why);
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(st, 0);
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(st);
    return out;
}
}  // namespace

void StateDatabase::takeIn(const std::vector<std::filesystem::path>& older) {
    std::lock_guard lock(mu_);
    std::error_code ec;
    if (db_ || file_.empty() || std::filesystem::exists(file_, ec)) return;
    std::vector<std::filesystem::path> found;
    for (const auto& f : older)
        if (std::filesystem::exists(f, ec)) found.push_back(f);
    if (found.empty()) return;
    sqlite3* db = handle();
    const std::string what = "earlier state";
    std::vector<std::string> schemas;
    for (std::size_t i = 0; i < found.size(); ++i) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS ?", -1, &st, nullptr);
        const std::string file = found[i].string(), schema = "earlier" + std::to_string(i);
        sqlite3_bind_text(st, 1, file.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, schema.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) break;  // more files than SQLite attaches at once: the rest stay
        schemas.push_back(schema);
    }
    try {
        StateTransaction tx(db, what);
        for (const auto& schema : schemas) {
            const std::string master = quoted(schema) + ".sqlite_master";
            // Tables first, then their indexes, each as its store made it.
            for (const auto& sql : column(db, "SELECT sql FROM " + master +
                                                  " WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' "
                                                  "ORDER BY type <> 'table'"))
                execStateSql(db, sql.c_str(), what);
            for (const auto& table :
                 column(db, "SELECT name FROM " + master + " WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")) {
                const std::string copy =
                    "INSERT INTO main." + quoted(table) + " SELECT * FROM " + quoted(schema) + "." + quoted(table);
                execStateSql(db, copy.c_str(), what);
            }
            if (!column(db, "SELECT name FROM " + master + " WHERE name = 'sqlite_sequence'").empty()) {
                const std::string seq = "DELETE FROM main.sqlite_sequence WHERE name IN (SELECT name FROM " +
                                        quoted(schema) + ".sqlite_sequence); INSERT INTO main.sqlite_sequence " +
                                        "(name, seq) SELECT name, seq FROM " + quoted(schema) + ".sqlite_sequence";
                execStateSql(db, seq.c_str(), what);
            }
        }
        tx.commit();
    } catch (...) {
        for (const auto& schema : schemas) execStateSql(db, ("DETACH DATABASE " + quoted(schema)).c_str(), what);
        throw;
    }
    for (const auto& schema : schemas) execStateSql(db, ("DETACH DATABASE " + quoted(schema)).c_str(), what);
    // Taken: a later start reads the one database alone; the files stay beside it, renamed.
    for (std::size_t i = 0; i < schemas.size(); ++i)
        for (const char* end : {"", "-wal", "-shm"}) {
            const std::filesystem::path from = found[i].string() + end;
            if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, from.string() + ".taken", ec);
        }
}

void StateDatabase::beginUnit() {
    std::lock_guard lock(mu_);
    if (unitDepth_ == 0) restoreSchemasLocked();
    if (unitDepth_++ > 0) return;
    // Without a connection yet nothing is begun: the store that opens it begins the unit there, so
    // work that writes nothing makes no file.
    if (!db_ || !sqlite3_get_autocommit(db_)) return;
    try {
        execStateSql(db_, "BEGIN IMMEDIATE", "state");
        unitOpen_ = true;
    } catch (...) {
        --unitDepth_;
        throw;
    }
}

bool StateDatabase::endUnit(bool keep) noexcept {
    std::lock_guard lock(mu_);
    if (!keep) unitFailed_ = true;
    if (--unitDepth_ > 0) return true;
    const bool failed = unitFailed_;
    unitFailed_ = false;
    if (!unitOpen_) return !failed;  // nothing was written
    unitOpen_ = false;
    const bool lost = unitLost_;
    unitLost_ = false;
    // An error inside may have ended the transaction already: what it wrote is gone.
    if (!sqlite3_get_autocommit(db_)) {
        if (!failed && !lost && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        // A busy COMMIT leaves the transaction open; one SQLite gave up on (a full disk, a refusal)
        // has ended it already.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    restoreSchemasLocked();
    return false;
}

void StateDatabase::abandonUnit() noexcept {
    std::lock_guard lock(mu_);
    if (unitDepth_ > 0) unitFailed_ = true;
}

std::uint64_t StateDatabase::onRollback(Dropped drop) {
    std::lock_guard lock(mu_);
    const std::uint64_t id = nextDrop_++;
    drops_.emplace(id, std::move(drop));
    return id;
}

void StateDatabase::forget(std::uint64_t id) {
    std::lock_guard lock(mu_);
    drops_.erase(id);
}

void StateDatabase::refuseCommit(std::uint64_t n) {
    std::lock_guard lock(mu_);
    refuseAt_ = n == 0 ? 0 : writingCommits_ + n;
}

void StateDatabase::failStatement(std::uint64_t n) {
    std::lock_guard lock(mu_);
    statementsRun_ = 0;
    failStatementAt_ = n;
    failingStatement_ = false;
    if (db_) watchStatementsLocked();
}

void StateDatabase::watchStatementsLocked() {
    // Watched only while asked for: the progress handler runs every few steps of every statement.
    const bool on = failStatementAt_ > 0;
    sqlite3_trace_v2(db_, on ? SQLITE_TRACE_STMT : 0, on ? &StateDatabase::stepping : nullptr, on ? this : nullptr);
    sqlite3_progress_handler(db_, on ? 1 : 0, on ? &StateDatabase::progressing : nullptr, on ? this : nullptr);
}

int StateDatabase::stepping(unsigned type, void* self, void*, void* sql) {
    auto* me = static_cast<StateDatabase*>(self);
    const char* text = static_cast<const char*>(sql);
    // A trigger's program ("-- TRIGGER ...") is part of its statement.
    if (type != SQLITE_TRACE_STMT || me->failStatementAt_ == 0 || me->unitDepth_ == 0 || !text ||
        std::string_view(text).starts_with("--"))
        return 0;
    std::string_view word(text);
    word.remove_prefix(std::min(word.size(), word.find_first_not_of(" \t\r\n")));
    word = word.substr(0, word.find_first_of(" \t\r\n;"));
    std::string upper(word);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* control : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE", "PRAGMA"})
        if (upper == control) return 0;
    if (++me->statementsRun_ == me->failStatementAt_) me->failingStatement_ = true;
    return 0;
}

int StateDatabase::progressing(void* self) {
    auto* me = static_cast<StateDatabase*>(self);
    if (!me->failingStatement_) return 0;
    me->failingStatement_ = false;
    me->failStatementAt_ = 0;
    ++me->failedStatements_;
    return 1;  // SQLITE_INTERRUPT
}

void StateDatabase::apply(const std::string& what, const char* schema) {
    std::lock_guard lock(mu_);
    sqlite3* db = handle();
    StateTransaction tx(db, what, "BEGIN");
    execStateSql(db, schema, what);
    tx.commit();
    if (std::find(schemas_.begin(), schemas_.end(), schema) == schemas_.end()) schemas_.emplace_back(schema);
}

void StateDatabase::restoreSchemasLocked() noexcept {
    if (!schemasDropped_ || !db_ || !sqlite3_get_autocommit(db_)) return;
    schemasDropped_ = false;
    // A store made its tables inside the transaction rolled back: they are made again, as it has
    // them, so its next use finds them.
    for (const auto& schema : schemas_) sqlite3_exec(db_, schema.c_str(), nullptr, nullptr, nullptr);
}

void StateDatabase::counted() {
    const auto n = ++commits_;
    // Written already (to the log): the stop leaves exactly this commit and those before it.
    if (n == crashAfter_.load()) _exit(86);
}

int StateDatabase::walCommitted(void* self, sqlite3* db, const char* name, int frames) {
    auto* me = static_cast<StateDatabase*>(self);
    me->counted();
    return WalCheckpointer::committed(me->checkpoints_.get(), db, name, frames);
}

int StateDatabase::committing(void* self) {
    // Called for every commit, also of a transaction that wrote nothing: only a write counts.
    auto* me = static_cast<StateDatabase*>(self);
    // A unit whose transaction an error ended: a write now would commit alone, outside it.
    if (me->unitLost_) return 1;
    const std::int64_t changes = sqlite3_total_changes64(me->db_);
    if (changes == me->changesAtCommit_) return 0;
    me->changesAtCommit_ = changes;
    if (++me->writingCommits_ == me->refuseAt_) {
        me->refuseAt_ = 0;
        ++me->refused_;
        return 1;  // SQLite rolls it back
    }
    // A file counts its commits once written to the log (walCommitted).
    if (me->file_.empty()) me->counted();
    return 0;
}

void StateDatabase::rolledBack(void* self) {
    auto* me = static_cast<StateDatabase*>(self);
    ++me->rollbacks_;
    if (me->unitOpen_) me->unitLost_ = true;
    me->schemasDropped_ = true;
    for (const auto& [id, drop] : me->drops_) drop();
}

bool TablesOnUse::ready(bool make) {
    if (made_) return true;
    std::error_code ec;
    const auto file = state_.file();
    if (!make && !state_.isOpen() && !file.empty() && !std::filesystem::exists(file, ec)) return false;
    if (upgrade_) {
        std::lock_guard lock(state_.mutex());
        sqlite3* db = state_.handle();
        StateTransaction tx(db, what_, "BEGIN");
        state_.apply(what_, schema_.c_str());
        upgrade_(db);
        tx.commit();
    } else {
        state_.apply(what_, schema_.c_str());
    }
    made_ = true;
    return true;
}

namespace {

std::set<std::string> columnsOf(sqlite3* db, const std::string& table, const std::string& what) {
    std::set<std::string> have;
    sqlite3_stmt* q = nullptr;
    const std::string info = "PRAGMA table_info(" + table + ")";
    if (sqlite3_prepare_v2(db, info.c_str(), -1, &q, nullptr) != SQLITE_OK)
        throw std::runtime_error(what + ": " + sqlite3_errmsg(db));
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) have.insert(reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE) throw std::runtime_error(what + ": " + sqlite3_errmsg(db));
    return have;
}

}  // namespace

bool renameColumns(sqlite3* db, const std::string& table,
                   const std::vector<std::pair<std::string, std::string>>& renames, const std::string& what) {
    const std::set<std::string> have = columnsOf(db, table, what);
    bool renamed = false;
    for (const auto& [from, to] : renames) {
        if (!have.count(from) || have.count(to)) continue;
        execStateSql(db, ("ALTER TABLE " + table + " RENAME COLUMN " + from + " TO " + to).c_str(), what);
        renamed = true;
    }
    return renamed;
}

bool addMissingColumns(sqlite3* db, const std::string& table,
                       const std::vector<std::pair<std::string, std::string>>& columns, const std::string& what) {
    const std::set<std::string> have = columnsOf(db, table, what);
    bool added = false;
    for (const auto& [name, declaration] : columns) {
        if (have.count(name)) continue;
        execStateSql(db, ("ALTER TABLE " + table + " ADD COLUMN " + name + " " + declaration).c_str(), what);
        added = true;
    }
    return added;
}

}  // namespace sandbox
