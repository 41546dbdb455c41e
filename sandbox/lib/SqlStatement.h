#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sandbox {

// Prepared statements kept for the life of a connection, for reads that run many times a reply:
// preparing one took longer than running it. Finalize them (clear) before the connection closes.
// Not thread safe: use it under the lock that guards the connection.
class SqlStatementCache {
public:
    SqlStatementCache() = default;
    SqlStatementCache(const SqlStatementCache&) = delete;
    SqlStatementCache& operator=(const SqlStatementCache&) = delete;
    ~SqlStatementCache() { clear(); }
    // A statement a holder still has is finalized when the holder lets it go: a rollback's callback
    // clears the cache from inside the step of a statement that failed.
    void clear() {
        for (auto& [sql, entry] : entries_) {
            if (entry->inUse) {
                entry->retired = true;
                retired_.push_back(std::move(entry));
            } else {
                sqlite3_finalize(entry->stmt);
            }
        }
        entries_.clear();
        std::erase_if(retired_, [](const std::unique_ptr<Entry>& e) { return !e->inUse; });
    }

private:
    friend class SqlStatement;
    struct Entry {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
        bool retired = false;  // cleared while in use: its holder finalizes it
    };
    std::map<const char*, std::unique_ptr<Entry>> entries_;  // keyed by the SQL text's address: literals only
    std::vector<std::unique_ptr<Entry>> retired_;
};

// One prepared statement of the mall's database; values are always bound, never spliced into the SQL.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    }
    // The cache's statement for `sql` (a string literal) when no other holder has it, else a fresh one.
    SqlStatement(SqlStatementCache& cache, sqlite3* db, const char* sql) : db_(db) {
        auto& slot = cache.entries_[sql];
        if (!slot) slot = std::make_unique<SqlStatementCache::Entry>();
        auto& entry = *slot;
        if (entry.inUse) {
            if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db));
            return;
        }
        if (!entry.stmt && sqlite3_prepare_v2(db, sql, -1, &entry.stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(entry.stmt);
            entry.stmt = nullptr;
            throw std::runtime_error(sqlite3_errmsg(db));
        }
        entry.inUse = true;
        s_ = entry.stmt;
        borrowed_ = &entry;
    }
    ~SqlStatement() {
        if (!borrowed_) {
            sqlite3_finalize(s_);
            return;
        }
        if (borrowed_->retired) {
            sqlite3_finalize(s_);
            borrowed_->stmt = nullptr;
        } else {
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
        }
        borrowed_->inUse = false;
    }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    SqlStatement& bind(int i, const std::string& v) {
        sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    SqlStatement& bind(int i, const char* v) { return bind(i, std::string(v)); }
    SqlStatement& bind(int i, std::int64_t v) {
        sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    SqlStatement& bind(int i, int v) { return bind(i, static_cast<std::int64_t>(v)); }
    SqlStatement& bind(int i, const std::optional<std::string>& v) {
        if (v) return bind(i, *v);
        sqlite3_bind_null(s_, i);
        return *this;
    }
    SqlStatement& real(int i, double v) {
        sqlite3_bind_double(s_, i, v);
        return *this;
    }
    SqlStatement& blob(int i, const std::string& v) {
        sqlite3_bind_blob(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while a row is there to read.
    bool step() {
        int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(sqlite3_errmsg(db_));
    }
    void run() {
        while (step()) {
        }
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    // Text or bytes, whole even with a zero byte inside.
    std::string text(int col) const {
        const void* t = sqlite3_column_blob(s_, col);
        return t ? std::string(static_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s_, col)))
                 : std::string();
    }
    std::optional<std::string> optText(int col) const {
        if (sqlite3_column_type(s_, col) == SQLITE_NULL) return std::nullopt;
        return text(col);
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(s_, col); }
    double real(int col) const { return sqlite3_column_double(s_, col); }

private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
    SqlStatementCache::Entry* borrowed_ = nullptr;  // the cache's entry when the statement is the cache's
};

}  // namespace sandbox
