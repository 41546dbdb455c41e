#pragma once
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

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
class WalCheckpointer {
public:
    WalCheckpointer(sqlite3* watched, std::filesystem::path file);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

private:
    static int committed(void* self, sqlite3* db, const char* name, int frames);
    void run();

    sqlite3* watched_;
    std::filesystem::path file_;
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
    bool done_ = false;
};

}  // namespace sandbox
