#include "sandbox/lib/StateDocs.h"

#include "sandbox/lib/StateDatabase.h"
#include "sandbox/lib/mall/SqlStatement.h"

#include <sqlite3.h>

#include <stdexcept>

namespace sandbox {

StateDocs::~StateDocs() {
    if (db_) sqlite3_close(db_);
}

namespace {
sqlite3* openDocs(const std::filesystem::path& file) {
    return openStateDatabase(file, "state",
                             "CREATE TABLE IF NOT EXISTS docs (name TEXT PRIMARY KEY, body BLOB NOT NULL)");
}
}  // namespace

void StateDocs::open(const std::filesystem::path& file) {
    std::lock_guard lock(mu_);
    if (db_ || !file_.empty()) return;
    file_ = file;
    // What an earlier server kept is read now; a new file is made at the first save.
    if (std::filesystem::exists(file)) db_ = openDocs(file);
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
    if (!db_ && file_.empty()) return;
    auto& last = written_[name];
    if (last == body) return;
    if (!db_) db_ = openDocs(file_);
    SqlStatement w(db_, "INSERT OR REPLACE INTO docs (name, body) VALUES (?, ?)");
    w.bind(1, name).blob(2, body).run();
    last = std::move(body);
}

}  // namespace sandbox
