#pragma once
#include <filesystem>
#include <string>

struct sqlite3;

namespace sandbox {

// Opens the SQLite file a store keeps its state in (an empty path: a database in memory), its
// folder made first. Written ahead to a log, synced at checkpoints rather than at each commit: a
// stopped or crashed process loses nothing it committed, and a start or a write does not wait on
// the disk. `schema` runs in one transaction. Throws naming `what`; the caller closes the handle.
sqlite3* openStateDatabase(const std::filesystem::path& file, const std::string& what, const char* schema,
                           int busyTimeoutMs = 5000);

// Runs `sql` (several statements may follow each other); throws naming `what` and SQLite's reason.
void execStateSql(sqlite3* db, const char* sql, const std::string& what);

}  // namespace sandbox
