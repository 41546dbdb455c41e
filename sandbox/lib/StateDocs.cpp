#include "sandbox/lib/StateDocs.h"

#include "sandbox/lib/StateDatabase.h"
#include "sandbox/lib/mall/SqlStatement.h"

#include <sqlite3.h>

#include <stdexcept>

namespace sandbox {

StateDocs::~StateDocs() {
    if (db_) sqlite3_close(db_);
}

void StateDocs::open(const std::filesystem::path& file) {
    std::lock_guard lock(mu_);
    if (db_) return;
    db_ =
        openStateDatabase(file, "state", "CREATE TABLE IF NOT EXISTS docs (name TEXT PRIMARY KEY, body BLOB NOT NULL)");
}

bool StateDocs::isOpen() const {
    std::lock_guard lock(mu_);
    return db_ != nullptr;
}

std::optional<StateDocs::Json> StateDocs::load(const std::string& name) const {
    std::lock_guard lock(mu_);
    if (!db_) return std::nullopt;
    SqlStatement r(db_, "SELECT body FROM docs WHERE name = ?");
    r.bind(1, name);
    if (!r.step()) return std::nullopt;
    std::string body = r.text(0);
    Json doc = Json::from_cbor(body.begin(), body.end(), true, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

void StateDocs::save(const std::string& name, const Json& doc) {
    // CBOR keeps what JSON text cannot: the binary values (uploaded pictures) the routes keep.
    std::string body;
    Json::to_cbor(doc, body);
    std::lock_guard lock(mu_);
    if (!db_) return;
    auto& last = written_[name];
    if (last == body) return;
    SqlStatement w(db_, "INSERT OR REPLACE INTO docs (name, body) VALUES (?, ?)");
    w.bind(1, name).blob(2, body).run();
    last = std::move(body);
}

}  // namespace sandbox
