/*
 * Wraps one SQLite statement so that its handle is released with the object and a failed prepare
 * or step turns into an exception. A caller prepares, binds parameters counted from 1, then either
 * loops on step() and reads columns counted from 0, or calls run() when it wants no rows. The
 * binding calls return the object, so they chain.
 */
#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace sandbox {

// One prepared statement of the mall's database; values are always bound, never spliced into the SQL.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, const char* sql) : db_(db) {
        // A failed prepare leaves the handle null, so nothing is left to finalize when the
        // constructor throws.
        if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~SqlStatement() { sqlite3_finalize(s_); }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    SqlStatement& bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT has SQLite copy the bytes, so a temporary string may be bound.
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
        // Ready for another round of binding; a parameter left out then is NULL, not the last
        // value.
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

private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
};

}  // namespace sandbox
