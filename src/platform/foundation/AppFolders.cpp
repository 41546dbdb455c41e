/*
 * Chooses and creates the app's folders, and reads, replaces, measures and removes files. The
 * folder getters pick a root on first use and make each folder as it is asked for. A write goes to
 * a temporary file that is renamed over the target, so readers see the old bytes or the new ones,
 * not a mix. For durable writes the open descriptor then passes to one background thread, which
 * syncs the file and its folder. A true result from such a write means "renamed", and
 * waitUntilOnDisk waits for the syncing.
 */
#include "platform/foundation/AppFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace fnd {

namespace {

// An empty path means not chosen yet; the getters fill it in on first use.
struct AppFoldersState {
    std::filesystem::path root;
    std::filesystem::path resourceRoot;
};

AppFoldersState& appFoldersState() {
    static AppFoldersState state;
    return state;
}

// Relative values in the environment are passed over, since they would move the root with the
// working directory. The user id in the last choice keeps the folders of different users apart.
std::filesystem::path appFoldersDefaultRoot() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "vantoria";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".local" / "share" / "vantoria";
    std::error_code ec;
    return std::filesystem::temp_directory_path(ec) / ("vantoria-" + std::to_string(getuid()));
}

// The source tree this library was built from (src/platform/foundation/ is three levels down).
std::filesystem::path appFoldersSourceTree() {
    std::error_code ec;
    std::filesystem::path here = std::filesystem::absolute(std::filesystem::path(__FILE__), ec);
    if (!ec) {
        // The first parent_path drops the file name, the next three the folders:
        // /w/src/platform/foundation/AppFolders.cpp gives /w. The config folder confirms that the
        // tree is still there; otherwise the working directory serves.
        std::filesystem::path top = here.parent_path().parent_path().parent_path().parent_path();
        if (std::filesystem::is_directory(top / "config", ec)) return top;
    }
    return std::filesystem::current_path(ec);
}

// The path is returned even if the folder could not be made, so callers learn of that when they
// use it.
std::filesystem::path appFoldersSub(const std::filesystem::path& relative) {
    std::filesystem::path p = AppFolders::root() / relative;
    files::makePrivateFolder(p);
    return p;
}

// write may take only part of the bytes: of 10 it may take 4, and the loop goes on with the other
// 6. An interrupted call is tried again.
bool appFoldersWriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void AppFolders::setRoot(const std::filesystem::path& root) { appFoldersState().root = root; }

const std::filesystem::path& AppFolders::root() {
    AppFoldersState& s = appFoldersState();
    if (s.root.empty()) s.root = appFoldersDefaultRoot();
    // Done on each call, so a root deleted while the app runs comes back.
    files::makePrivateFolder(s.root);
    return s.root;
}

std::filesystem::path AppFolders::documents() { return appFoldersSub("Documents"); }
std::filesystem::path AppFolders::caches() { return appFoldersSub(std::filesystem::path("Library") / "Caches"); }
std::filesystem::path AppFolders::preferences() {
    return appFoldersSub(std::filesystem::path("Library") / "Preferences");
}
std::filesystem::path AppFolders::tmp() { return appFoldersSub("tmp"); }

void AppFolders::setResourceRoot(const std::filesystem::path& root) { appFoldersState().resourceRoot = root; }

const std::filesystem::path& AppFolders::resourceRoot() {
    AppFoldersState& s = appFoldersState();
    if (s.resourceRoot.empty()) s.resourceRoot = appFoldersSourceTree();
    return s.resourceRoot;
}

namespace files {

// Returns true if the folder exists at the end. Folders already there before the walk keep their
// mode.
bool makePrivateFolder(const std::filesystem::path& path) {
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec).lexically_normal();
    if (ec) return false;
    // "a/b/" names the folder b.
    if (!full.has_filename() && full.has_relative_path()) full = full.parent_path();
    // Walk up to the first folder that exists, then create the rest 0700.
    std::vector<std::filesystem::path> missing;
    // For /a/b/c with only /a present, missing becomes c, b; the loop below goes through it
    // backwards, so each parent exists before its child.
    for (std::filesystem::path p = full; !p.empty(); p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0) {
            // stat follows links, so a link to a folder counts as a folder.
            if (!S_ISDIR(st.st_mode)) return false;
            break;
        }
        if (errno != ENOENT) return false;
        missing.push_back(p);
        // The top folder is its own parent; without this the walk would not end.
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because someone else may have made the folder since the walk.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return false;
        // The umask may take bits away, never add them; make the mode exact anyway.
        ::chmod(it->c_str(), 0700);
    }
    return true;
}

namespace {

// Waits for the disk on a thread of its own, so that no screen waits on it. A file is written
// and renamed into place before the caller goes on (readers and an app crash already see the new
// bytes); the thread then has the disk take the file and the rename, in the order they were made.
class DiskFlusher {
public:
    static DiskFlusher& shared() {
        // Never destroyed: files may still be written while statics go; exit waits for it instead.
        static DiskFlusher* flusher = [] {
            auto* f = new DiskFlusher;
            std::atexit([] { DiskFlusher::shared().finishForExit(); });
            return f;
        }();
        return *flusher;
    }

    // Takes ownership of fd, which flush closes. Once exit has begun the thread may be gone, so
    // the caller does the sync itself, without the lock. The thread is started by the first post.
    void post(int fd, std::filesystem::path folder) {
        std::unique_lock lock(mu_);
        if (exiting_) {
            lock.unlock();
            flush({{fd, std::move(folder)}});
            return;
        }
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        pending_.push_back({fd, std::move(folder)});
        wake_.notify_one();
    }

    void waitUntilFlushed() {
        std::unique_lock lock(mu_);
        // Both conditions are needed: a batch being synced has already left pending_.
        done_.wait(lock, [this] { return pending_.empty() && !flushing_; });
    }

private:
    struct Item {
        int fd;
        std::filesystem::path folder;
    };

    // The join is outside the lock, because run needs the lock to empty the queue before it
    // returns.
    void finishForExit() {
        {
            std::lock_guard lock(mu_);
            exiting_ = true;
            wake_.notify_one();
        }
        if (thread_.joinable()) thread_.join();
    }

    void run() {
        std::unique_lock lock(mu_);
        for (;;) {
            wake_.wait(lock, [this] { return !pending_.empty() || exiting_; });
            if (pending_.empty()) return;  // exiting with nothing left
            // The whole queue is taken at once and synced without the lock, so post does not wait
            // for the disk. Items posted meanwhile form the next batch.
            std::vector<Item> batch(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
            pending_.clear();
            flushing_ = true;
            lock.unlock();
            flush(std::move(batch));
            lock.lock();
            flushing_ = false;
            // Waiters are woken only when nothing new came in during the sync.
            if (pending_.empty()) done_.notify_all();
        }
    }

    // Syncs the contents of the whole batch before the folders, so that a folder sync doesn't put
    // a rename on disk ahead of the bytes it names. Three files in one folder cost three file
    // syncs and one folder sync. A failed file sync is only printed, as the writer has long since
    // returned.
    static void flush(std::vector<Item> batch) {
        std::vector<std::filesystem::path> folders;
        for (auto& item : batch) {
            if (::fsync(item.fd) != 0)
                std::fprintf(stderr, "the disk did not take %s: errno %d\n", item.folder.c_str(), errno);
            ::close(item.fd);
            // One sync of a folder covers every rename made in it before.
            bool seen = false;
            for (auto& f : folders) seen = seen || f == item.folder;
            if (!seen) folders.push_back(std::move(item.folder));
        }
        for (auto& folder : folders) {
            int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dfd < 0) continue;  // gone with its files: nothing left to keep
            ::fsync(dfd);
            ::close(dfd);
        }
    }

    std::mutex mu_;
    std::condition_variable wake_, done_;
    std::deque<Item> pending_;
    std::thread thread_;
    bool flushing_ = false;
    bool exiting_ = false;
};

// Both kinds of write end here. On a failure up to and including the rename, the temporary file is
// removed and the old target is left as it was.
bool appFoldersReplace(const std::filesystem::path& path, std::string_view bytes, bool durable) {
    if (path.empty() || !path.has_filename()) return false;
    std::filesystem::path folder = path.parent_path();
    // A bare file name has no parent path; "." gives the flusher a folder it can open.
    if (folder.empty()) folder = ".";
    if (!makePrivateFolder(folder)) return false;
    // The temporary file sits beside the target because rename can't cross file systems. For
    // notes.txt the template is .notes.txt.XXXXXX, and mkostemp writes the real name over the X's
    // in place.
    std::string tmpl = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);  // made 0600
    if (fd < 0) return false;
    bool ok = appFoldersWriteAll(fd, bytes);
    if (ok) ok = ::rename(tmpl.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::close(fd);
        ::unlink(tmpl.c_str());
        return false;
    }
    if (!durable) return ::close(fd) == 0;
    // The descriptor still refers to the file after the rename, so it can be synced without
    // opening it again.
    DiskFlusher::shared().post(fd, std::move(folder));
    return true;
}

}  // namespace

bool writeAtomically(const std::filesystem::path& path, std::string_view bytes) {
    return appFoldersReplace(path, bytes, true);
}

// Readers still get whole files, but a power cut may lose the new contents; it suits data that can
// be made again.
bool writeAtomicallyUnsynced(const std::filesystem::path& path, std::string_view bytes) {
    return appFoldersReplace(path, bytes, false);
}

void waitUntilOnDisk() { DiskFlusher::shared().waitUntilFlushed(); }

// No value means the file could not be opened or read or is not a regular file; an empty file
// gives an empty string.
std::optional<std::string> read(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    // The size is only a hint: the loop reads until the end, so a file that grows meanwhile is
    // still read on.
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool exists(const std::filesystem::path& path) {
    std::error_code ec;
    // An error in the lookup counts as not existing.
    return std::filesystem::exists(path, ec);
}

// Removes a folder with everything in it. False also when there was nothing to remove.
bool remove(const std::filesystem::path& path) {
    std::error_code ec;
    auto n = std::filesystem::remove_all(path, ec);
    return !ec && n != static_cast<std::uintmax_t>(-1) && n > 0;
}

// Adds up the sizes of regular files, or gives the size of a single file. Links are not counted,
// not even when path itself is one.
uint64_t folderSize(const std::filesystem::path& path) {
    std::error_code ec;
    auto status = std::filesystem::symlink_status(path, ec);
    if (ec) return 0;
    if (std::filesystem::is_regular_file(status)) {
        auto size = std::filesystem::file_size(path, ec);
        return ec ? 0 : size;
    }
    if (!std::filesystem::is_directory(status)) return 0;
    uint64_t total = 0;
    std::filesystem::recursive_directory_iterator it(path, std::filesystem::directory_options::skip_permission_denied,
                                                     ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // An error on one entry skips that entry only, while an error in ec ends the walk and
        // returns the total so far.
        std::error_code fec;
        if (it->is_regular_file(fec) && !it->is_symlink(fec)) {
            auto size = it->file_size(fec);
            if (!fec) total += size;
        }
    }
    return total;
}

}  // namespace files
}  // namespace fnd
