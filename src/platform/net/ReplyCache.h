#pragma once
#include <optional>
#include <string>

namespace net {

// GET replies stored on disk by full URL (under Library/Caches) for a
// lifetime of 86,400 s; read only after a failed load.
class ReplyCache {
public:
    static ReplyCache& shared();
    void store(const std::string& url, const std::string& body);
    std::optional<std::string> lookup(const std::string& url);  // nothing when missing or expired
    void clear();
    double lifetime = 86400;
};

} // namespace net
