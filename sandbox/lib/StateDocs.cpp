/*
 * Keeps JSON values as CBOR blobs in two SQLite tables, reading and writing them under the
 * database's own mutex. StateDocs stays idle until open(); after that load() and save() go through
 * readyLocked(), which makes the table and caches the handle. written_ holds the bytes last read
 * or written under a name, so an unchanged save skips the database. The rollback callback drops
 * both handle and bytes, and the next use sets them up again. StateRows keeps no such memory:
 * put() writes its row even when nothing changed.
 */
#include "sandbox/lib/StateDocs.h"

#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/StateDatabase.h"

#include <sqlite3.h>

#include <stdexcept>

namespace sandbox {

StateDocs::StateDocs(StateDatabase& state)
    : state_(state), mu_(state.mutex()), follow_(state, [this] {
          db_ = nullptr;
          written_.clear();
      }) {}

void StateDocs::open() {
    std::lock_guard lock(mu_);
    kept_ = true;
}

// The caller holds mu_. With `make` false, a closed database whose file is missing is left alone,
// so a mere load() creates nothing.
bool StateDocs::readyLocked(bool make) const {
    if (db_) return true;
    if (!kept_) return false;
    // What an earlier server kept is read; a new file is made at the first save.
    std::error_code ec;
    if (!make && !state_.isOpen() && !std::filesystem::exists(state_.file(), ec)) return false;
    state_.apply("state", "CREATE TABLE IF NOT EXISTS docs (name TEXT PRIMARY KEY, body BLOB NOT NULL)");
    db_ = state_.handle();
    return true;
}

bool StateDocs::isOpen() const {
    std::lock_guard lock(mu_);
    // Still false after open() until a load() or save() has made the table ready, and false again
    // after a rollback.
    return db_ != nullptr;
}

std::optional<StateDocs::Json> StateDocs::load(const std::string& name) const {
    std::lock_guard lock(mu_);
    if (!readyLocked(false)) return std::nullopt;
    SqlStatement r(db_, "SELECT body FROM docs WHERE name = ?");
    r.bind(1, name);
    if (!r.step()) return std::nullopt;
    std::string body = r.text(0);
    Json doc = Json::from_cbor(body.begin(), body.end(), true, false);
    // An undecodable body counts as missing and is not remembered in written_.
    if (doc.is_discarded()) return std::nullopt;
    // Saved again unchanged (the members a start restores), it writes nothing.
    written_[name] = std::move(body);
    return doc;
}

void StateDocs::assume(const std::string& name, const Json& doc) {
    std::string body;
    Json::to_cbor(doc, body);
    std::lock_guard lock(mu_);
    written_[name] = std::move(body);
}

void StateDocs::save(const std::string& name, const Json& doc) {
    // CBOR keeps what JSON text cannot: the binary values (uploaded pictures) the routes keep.
    std::string body;
    Json::to_cbor(doc, body);
    std::lock_guard lock(mu_);
    // This attempt leaves no trace in written_, so it cannot suppress a write after open().
    if (!kept_) return;
    auto& last = written_[name];
    if (last == body) return;
    readyLocked(true);
    SqlStatement w(db_, "INSERT OR REPLACE INTO docs (name, body) VALUES (?, ?)");
    w.bind(1, name).blob(2, body).run();
    // Recorded only after run() returns: if the write throws, the next save tries again.
    last = std::move(body);
}

StateRows::StateRows(StateDatabase& state)
    : state_(state),
      mu_(state.mutex()),
      tables_(state,
              "CREATE TABLE IF NOT EXISTS state_rows (part TEXT NOT NULL, key TEXT NOT NULL, body BLOB NOT NULL, "
              "PRIMARY KEY (part, key))") {}

std::optional<StateRows::Json> StateRows::get(const std::string& part, const std::string& key) const {
    std::lock_guard lock(mu_);
    if (!readyLocked(false)) return std::nullopt;
    SqlStatement r(state_.handle(), "SELECT body FROM state_rows WHERE part = ? AND key = ?");
    r.bind(1, part).bind(2, key);
    if (!r.step()) return std::nullopt;
    const std::string body = r.text(0);
    Json value = Json::from_cbor(body.begin(), body.end(), true, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

void StateRows::put(const std::string& part, const std::string& key, const Json& value) {
    // CBOR keeps the binary values (picture bytes) as they are.
    std::string body;
    Json::to_cbor(value, body);
    std::lock_guard lock(mu_);
    readyLocked(true);
    SqlStatement w(state_.handle(), "INSERT OR REPLACE INTO state_rows (part, key, body) VALUES (?, ?, ?)");
    w.bind(1, part).bind(2, key).blob(3, body).run();
}

}  // namespace sandbox
