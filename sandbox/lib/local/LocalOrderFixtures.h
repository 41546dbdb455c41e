#pragma once
#include "sandbox/lib/Context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace sandbox {

class LocalState;
class Server;

// The member whose local orders the walks page through (members.json): merchant and table orders,
// unpaid and paid, three pages of the paid ones. Made once, the first time that member's orders are
// asked for.
inline constexpr const char* kLocalOrdersFixtureMember = "100864";
void seedLocalOrderFixtures(LocalState& st, Server& server, const std::string& member);

// The upload token of the comment photos: kept with its member for an hour.
std::string issueUploadToken(LocalState& st, Server& server, const std::string& member);

// Takes the comment's photo keys for its comment: each must be a picture this member stored and no
// comment holds yet. False (nothing taken) otherwise. Call inside the state's database.
bool claimUploads(sqlite3* db, const std::string& member, const std::vector<std::string>& keys, std::int64_t comId);

// What a comment keeps for a stored picture: its path ("{sandbox}/o2o/upload/<key>"), made an
// address as it is served.
std::string storedPhotoUrl(const Server& server, const std::string& key);

// The object store's stand-in (setting "localPhotoUploadBase"): a form upload of one picture under
// a key with a token the merchant host issued; the stored pictures are served back under their key.
void registerLocalUploadRoutes(Server& server, const std::shared_ptr<LocalState>& st);

}  // namespace sandbox
