/*
 * Keeps reply bodies on disk, one file per URL, for a limited time. Each file holds a magic line,
 * a line with the time of storing, then the body unchanged. store() writes under a temporary name,
 * renames into place, sets the file time and prunes the folder; lookup() checks the header and the
 * age and deletes what it rejects. Expiry reads the time in the header, while pruning goes by the
 * file time, so changing one does not affect the other.
 */
#include "platform/net/ReplyCache.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"

namespace net {

namespace {

constexpr std::string_view kReplyMagic = "VTREPLY1\n";

// File names are digests so that no URL (with its signature) shows on disk.
std::string replyFileName(const std::string& url) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(url.data(), url.size(), md, &len, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < len; ++i) {
        // High half first: byte 0xA7 becomes "a7", so a 32-byte SHA-256 digest gives a
        // 64-character name.
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

// write() may take only part of the bytes, so the loop goes on with the rest. A signal before any
// byte was written means a retry; a result of 0 counts as failure, which keeps the loop from
// spinning.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

// Temp file in the same folder, 0600, renamed into place.
bool writeReplyFile(const std::filesystem::path& path, std::string_view head, std::string_view body) {
    // Together with the process id, the counter gives concurrent writers different temporary
    // names; O_EXCL refuses a name that already exists.
    static std::atomic<unsigned> counter{0};
    auto tmp = path;
    tmp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, head) && writeAll(fd, body);
    // close() stands on the left so that it runs even after a failed write; otherwise the
    // descriptor would leak.
    ok = (::close(fd) == 0) && ok;
    // Renaming within one folder replaces an older reply in one step, so a reader opens either the
    // old file or the complete new one.
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

bool makeReplyFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::create_directories(dir, ec);
    if (ec) return false;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    return !ec;
}

// Removes the oldest replies until the folder is within its limits; `keep` always stays.
void pruneReplyFolder(const std::filesystem::path& dir, const std::filesystem::path& keep, size_t maxEntries,
                      uint64_t maxBytes) {
    struct Entry {
        std::filesystem::file_time_type written;
        std::filesystem::path path;
        uint64_t size;
    };
    std::vector<Entry> entries;
    uint64_t total = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        // Temporary files may still be in use by a writer, so they are neither counted nor
        // removed.
        if (!it->is_regular_file(ec) || it->path().filename().string().find(".tmp") != std::string::npos) continue;
        uint64_t size = it->file_size(ec);
        // The file can vanish after being listed. The loop's increment(ec) overwrites this error,
        // so one bad entry does not end the scan.
        if (ec) continue;
        entries.push_back({it->last_write_time(ec), it->path(), size});
        total += size;
    }
    if (entries.size() <= maxEntries && total <= maxBytes) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.written != b.written ? a.written < b.written : a.path < b.path;
    });
    size_t count = entries.size();
    for (const Entry& e : entries) {
        if (count <= maxEntries && total <= maxBytes) break;
        if (e.path == keep) continue;
        // Only a file really removed lowers the totals. With 201 entries and a limit of 200, one
        // removal is enough if the bytes fit too.
        if (std::filesystem::remove(e.path, ec)) {
            --count;
            total -= e.size;
        }
    }
}

}  // namespace

size_t ReplyCache::maxEntries() {
    // The lower bound of 1 also stops a negative setting from turning into a huge unsigned limit.
    return size_t(std::max<int64_t>(1, fnd::Settings::shared().integer("limits.replyCacheMaxEntries", 200)));
}

uint64_t ReplyCache::maxBytes() {
    // A limit of 0 still leaves the reply just stored, since pruning skips it. The default is 8 *
    // 1,048,576 = 8,388,608 bytes.
    return uint64_t(std::max<int64_t>(0, fnd::Settings::shared().integer("limits.replyCacheMaxBytes", 8 << 20)));
}

ReplyCache& ReplyCache::shared() {
    static ReplyCache cache;
    return cache;
}

std::filesystem::path ReplyCache::folder() const {
    return folder_.empty() ? fnd::AppFolders::caches() / "replies" : folder_;
}

void ReplyCache::store(const std::string& url, const std::string& body) {
    auto dir = folder();
    if (!makeReplyFolder(dir)) return;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%.6f\n", fnd::RunLoop::main().now());
    std::string head = std::string(kReplyMagic) + stamp;
    auto path = dir / replyFileName(url);
    if (!writeReplyFile(path, head, body)) return;
    // The file times order the replies for pruning; the file system's own are too coarse to
    // tell replies stored in quick succession apart.
    static std::mutex stampMutex;
    static std::filesystem::file_time_type lastStamp;
    {
        std::lock_guard lock(stampMutex);
        auto stamp = std::filesystem::file_time_type::clock::now();
        if (stamp <= lastStamp) stamp = lastStamp + std::chrono::microseconds(1);
        lastStamp = stamp;
        std::error_code ec;
        std::filesystem::last_write_time(path, stamp, ec);
    }
    pruneReplyFolder(dir, path, maxEntries(), maxBytes());
}

std::optional<std::string> ReplyCache::lookup(const std::string& url) {
    auto path = folder() / replyFileName(url);
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string all = ss.str();
    in.close();

    bool valid = all.compare(0, kReplyMagic.size(), kReplyMagic) == 0;
    // The search starts past the magic because the magic itself ends in a newline. The body may
    // contain newlines too; only the first one after the stamp counts.
    size_t eol = valid ? all.find('\n', kReplyMagic.size()) : std::string::npos;
    double storedAt = 0;
    if (eol != std::string::npos) {
        std::string stamp = all.substr(kReplyMagic.size(), eol - kReplyMagic.size());
        char* end = nullptr;
        storedAt = std::strtod(stamp.c_str(), &end);
        // The whole stamp must be a number: "12.5x" stops at the x and is rejected. An empty stamp
        // would pass the end test, hence the separate check.
        valid = end && *end == '\0' && !stamp.empty();
    } else {
        valid = false;
    }
    if (valid && fnd::RunLoop::main().now() - storedAt < lifetime) return all.substr(eol + 1);
    std::error_code ec;
    std::filesystem::remove(path, ec);  // expired or unreadable: gone for good
    return std::nullopt;
}

void ReplyCache::clear() {
    std::error_code ec;
    // The folder itself goes too; the next store() creates it again.
    std::filesystem::remove_all(folder(), ec);
}

}  // namespace net
