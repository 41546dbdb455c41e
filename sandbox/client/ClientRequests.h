#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Requests to the sandbox made as the app makes them, computed here on their own so that a test or
// a benchmark does not check the server against itself.
namespace sandboxclient {

using Json = nlohmann::ordered_json;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Lower-case hexadecimal MD5 of the bytes.
std::string md5(std::string_view text);
// Every byte but letters, digits and "-_.~" as %XX.
std::string percentEncode(std::string_view text);
// name=value pairs joined by "&", both percent-encoded.
std::string formBody(const Fields& fields);
// Sets the field `name` where it stands, or adds it at the end.
void setField(Fields& fields, const std::string& name, const std::string& value);
// The system clock in milliseconds, as the app writes its time stamps.
std::string nowMillis();

// The gateway's envelope as the app sends it: version, client fields, business type "01", imei, the
// token and `claims` when there is a token, timestamp (milliseconds as text, now when empty),
// signature and data.
Fields signedEnvelope(const Json& settings, const std::string& token, const std::string& data, const std::string& imei,
                      std::string timestamp, const Fields& claims = {});

// The installation headers signed at `timestamp` (milliseconds as text, now when empty).
Fields installationHeaders(const Json& settings, const std::string& appKey, std::string timestamp);

// A local host's JSON envelope: MD5 over the secret, each name and value in name order, and the
// secret again, as "sign".
Json localEnvelope(const std::string& appKey, const std::string& secret, const std::string& action,
                   const std::string& data, const std::string& timestamp, const std::string& platform = "ios");

}  // namespace sandboxclient
