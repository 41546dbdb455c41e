#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace net {

// GET replies stored on disk by full URL (under Library/Caches) for a
// lifetime of 86,400 s; read only after a failed load. The store time is the
// main loop's clock, so a manual clock moves replies towards expiry. The
// folder keeps at most maxEntries() replies and maxBytes() bytes: storing
// beyond either removes the oldest.
class ReplyCache {
public:
    static ReplyCache& shared();
    void store(const std::string& url, const std::string& body);
    std::optional<std::string> lookup(const std::string& url);  // nothing when missing or expired
    void clear();
    double lifetime = 86400;
    // The settings "limits.replyCacheMaxEntries" (200) and "limits.replyCacheMaxBytes" (8 MB).
    static size_t maxEntries();
    static uint64_t maxBytes();

    // Where the replies live: AppFolders::caches()/replies unless set.
    std::filesystem::path folder() const;
    void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

private:
    std::filesystem::path folder_;
};

}  // namespace net
