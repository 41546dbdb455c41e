#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace sandbox {

// Pictures the sandbox keeps (portraits, comment photos, merchant logos) are stored by path, as
// "{sandbox}/..." and the like: each start serves on a port of its own, so the address is made as
// they are served.

// What to store for `address`: its path after "{sandbox}" when it is on `base` (this server's
// root), else the address as it is.
std::string keptAddress(const std::string& address, const std::string& base);

// The address to serve for a stored one: "{sandbox}", or the root of any earlier run's loopback
// address ("http://127.0.0.1:<port>", as an earlier version stored them), becomes `base`.
std::string servedAddress(const std::string& kept, const std::string& base);

// The same for every text of a record kept whole (a hotel order, the members' records).
void keepAddresses(nlohmann::ordered_json& record, const std::string& base);
void serveAddresses(nlohmann::ordered_json& record, const std::string& base);

}  // namespace sandbox
