#pragma once
#include "sandbox/lib/StateDatabase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sandbox {

class Server;

// The wish pool: members' wishes with their photos and the club's replies, kept in the mall's SQLite.
// Each member starts with the wishes of the fixture (some answered with products, some with a reply
// only, some waiting), made the first time that member's wishes are read.
class WishPool {
public:
    using Json = nlohmann::ordered_json;
    explicit WishPool(Server& server);

    struct NewWish {
        std::string contactName, contactMobile, title, content;
        std::vector<std::string> photos;  // picture bytes as uploaded
    };
    // Empty when stored, else why it was refused.
    std::optional<std::string> add(const std::string& member, const NewWish& wish);
    Json page(const std::string& member, std::int64_t pageNo, std::int64_t pageSize);
    std::optional<Json> detail(const std::string& member, std::int64_t id);
    bool remove(const std::string& member, std::int64_t id);
    // A live wish's photo by its random name: bytes and content type. `viewer` is the member of the
    // request's token, when it has one.
    std::optional<std::pair<std::string, std::string>> photo(const std::string& name, const std::string& viewer);

private:
    void ensureOpen();
    void seed(const std::string& member);
    std::string timeText(double t) const;

    Server& server_;
    Json fixture_;
    TablesOnUse tables_;
};

}  // namespace sandbox
