/*
 * Runs parameterised SQL on one SQLite file and keeps the shared manager that owns it. A caller
 * goes from the manager to its queue, which locks, wraps the connection in a short-lived Database
 * and hands that to the caller's block. Each statement is prepared, bound, stepped to its end and
 * finalized within a single call. The manager opens the file and creates its tables in its
 * constructor, so both are attempted before anyone receives it.
 */
#include "core/RWDBManager.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>

#include "platform/foundation/AppFolders.h"

namespace {

// Binds the values in order and stops at the first failure. Passing more values than the statement
// has placeholders fails, while placeholders left over stay NULL, as SQLite defines.
bool rwdbBind(sqlite3_stmt* st, const std::vector<fnd::Value>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const fnd::Value& v = args[i];
        // SQLite numbers parameters from 1, so args[0] goes to parameter 1.
        int at = static_cast<int>(i + 1), rc;
        if (v.is_null()) {
            rc = sqlite3_bind_null(st, at);
        } else if (v.is_string()) {
            const auto& s = v.get_ref<const std::string&>();
            // SQLITE_TRANSIENT makes SQLite copy the text at once. The dumped text further down
            // needs this, because it is destroyed before the statement is stepped.
            rc = sqlite3_bind_text(st, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        } else if (v.is_boolean()) {
            rc = sqlite3_bind_int(st, at, v.get<bool>() ? 1 : 0);
        } else if (v.is_number_integer()) {
            rc = sqlite3_bind_int64(st, at, v.get<int64_t>());
        } else if (v.is_number()) {
            rc = sqlite3_bind_double(st, at, v.get<double>());
        } else {
            // Arrays and objects are stored as their JSON text and come back from a query as plain
            // text, not as a structure.
            std::string s = v.dump();
            rc = sqlite3_bind_text(st, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) return false;
    }
    return true;
}

fnd::Value rwdbColumn(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(st, i);
        case SQLITE_FLOAT:
            return sqlite3_column_double(st, i);
        case SQLITE_NULL:
            return nullptr;
        default: {
            // Text and blobs both arrive here. The text pointer is fetched before the byte count
            // because the fetch may convert the value, and the count then describes the converted
            // form. Using the count keeps zero bytes inside the value.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
        }
    }
}

// The static sits inside a function so that it exists on first use, whatever the start-up order of
// other files. Access it only while holding rwdbSharedMutex.
std::unique_ptr<RWDBManager>& rwdbShared() {
    static std::unique_ptr<RWDBManager> shared;
    return shared;
}

std::mutex& rwdbSharedMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

// Rows are stepped over and dropped, so a statement that does return some still runs to its end.
// Only the first statement in the text is compiled; anything after its semicolon is ignored.
bool Database::executeUpdate(const std::string& sql, const std::vector<fnd::Value>& args) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        return false;
    }
    bool ok = rwdbBind(st, args);
    int rc = SQLITE_ROW;
    while (ok && rc == SQLITE_ROW) rc = sqlite3_step(st);
    ok = ok && rc == SQLITE_DONE;
    // A failed bind and a failed step both end here, and the message is copied before later calls
    // on the connection can replace it.
    if (!ok) lastError_ = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    return ok;
}

std::optional<std::vector<fnd::Value>> Database::executeQuery(const std::string& sql,
                                                              const std::vector<fnd::Value>& args) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        return std::nullopt;
    }
    std::vector<fnd::Value> rows;
    bool ok = rwdbBind(st, args);
    int rc = SQLITE_ROW;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        fnd::Value row = fnd::Value::object();
        // Columns are keyed by name, so when a join yields two columns with the same name the
        // later one wins. Give them aliases to keep both.
        for (int i = 0; i < sqlite3_column_count(st); ++i) row[sqlite3_column_name(st, i)] = rwdbColumn(st, i);
        rows.push_back(std::move(row));
    }
    ok = ok && rc == SQLITE_DONE;
    if (!ok) lastError_ = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    // Rows read before an error are discarded, so a caller never mistakes a partial result for a
    // full one. An empty list means success without matches.
    if (!ok) return std::nullopt;
    return rows;
}

bool Database::tableExists(const std::string& name) {
    // Both sides are lowered because SQLite treats table names without regard to ASCII case.
    auto rows = executeQuery("select name from sqlite_master where type = 'table' and lower(name) = lower(?)", {name});
    return rows && !rows->empty();
}

int Database::changes() const { return sqlite3_changes(db_); }

DatabaseQueue::DatabaseQueue(const std::filesystem::path& file) : path_(file) {
    // SQLite creates the file but not its folder, so the folder has to come first.
    fnd::files::makePrivateFolder(file.parent_path());
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "DatabaseQueue: cannot open %s\n", file.filename().c_str());
        // SQLite usually hands out a handle even when opening fails, and it must be closed. The
        // null pointer then makes isOpen false and both block methods skip their block.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    ::chmod(file.c_str(), 0600);  // the app's files are private
}

DatabaseQueue::~DatabaseQueue() {
    if (db_) sqlite3_close(db_);
}

// The mutex is recursive, so a block may call this again on the same queue from its own thread.
// The Database belongs to this call; keep no reference to it after the block.
void DatabaseQueue::inDatabase(const std::function<void(Database&)>& block) {
    std::lock_guard lock(mutex_);
    if (!db_) return;
    Database db(db_);
    block(db);
}

void DatabaseQueue::inTransaction(const std::function<void(Database&, bool& rollback)>& block) {
    std::lock_guard lock(mutex_);
    if (!db_) return;
    Database db(db_);
    // The exclusive lock is taken up front. If it cannot be had, the block does not run at all.
    // SQLite does not nest transactions, so an inTransaction inside another one also ends here.
    if (!db.executeUpdate("begin exclusive transaction")) return;
    bool rollback = false;
    block(db, rollback);
    db.executeUpdate(rollback ? "rollback transaction" : "commit transaction");
}

RWDBManager& RWDBManager::sharedInstance() {
    std::lock_guard lock(rwdbSharedMutex());
    auto& shared = rwdbShared();
    // The manager is built under the shared mutex, which is not recursive: its constructor must
    // not call sharedInstance or it would deadlock.
    if (!shared) shared = std::make_unique<RWDBManager>();
    return *shared;
}

// References from sharedInstance, and queues obtained through them, are invalid after this. The
// next sharedInstance call opens the file again.
void RWDBManager::reset() {
    std::lock_guard lock(rwdbSharedMutex());
    rwdbShared().reset();
}

RWDBManager::RWDBManager() { createTables(); }

DatabaseQueue& RWDBManager::queue() {
    if (!queue_) queue_ = std::make_unique<DatabaseQueue>(fnd::AppFolders::documents() / "comeToMe.sqlite");
    return *queue_;
}

void RWDBManager::createTables() {
    static const char* const statements[] = {
        "create table city_hotel (row_id integer primary key autoincrement, city_id text, city_name text, "
        "city_e_name text, firstletter text, country_id text, province_id text);",
        "create table city_hotel_district (row_id integer primary key autoincrement, city_id text, city_name text, "
        "district_id text, district_name text, hot_level text);",
        "create table city_hotel_downtown (row_id integer primary key autoincrement, city_id text, city_name text, "
        "downtown_id text, downtown_name text, hot_level text);",
    };
    queue().inTransaction([](Database& db, bool&) {
        // A table that exists already makes its statement fail without touching the others.
        for (const char* sql : statements) db.executeUpdate(sql);
    });
}

bool RWDBManager::cleanData() {
    queue().inTransaction([](Database& db, bool&) {
        db.executeUpdate("delete from but_car_table");
        db.executeQuery("select * from sqlite_sequence");
        // SQLite keeps the last number of an autoincrement table here, so deleting the rows alone
        // would not restart the numbering.
        db.executeUpdate("update sqlite_sequence set seq = 0 where name = ?", {"but_car_table"});
    });
    return true;
}
