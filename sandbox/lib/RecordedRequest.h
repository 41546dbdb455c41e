#pragma once
#include "sandbox/lib/WireFormat.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

using Json = nlohmann::ordered_json;

// Which signature headers a request carried.
enum class HeaderVariant {
    None = 0,          // no signature headers at all
    Installation = 1,  // "app-key", "timestamp", "signature"
    Member = 3,        // "Aid", "AName", "Sign"
    Plain = 4,         // "timestamp" and "signature" without "app-key"
};

struct FilePart {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string bytes;
};

// One request as the sandbox received it, kept for tests to inspect.
struct RecordedRequest {
    std::uint64_t sequence = 0;  // 1 for the first request the server saw
    std::string method;
    std::string path;             // as requested, without the query
    std::string target;           // path and query as sent
    std::string proxiedPath;      // the portal path a gateway proxy call was sent on to
    Fields query;                 // in the order sent
    Fields headers;               // names as sent; httplib percent-decodes the values
    Fields form;                  // URL-encoded fields, or multipart parts without a file name
    std::vector<FilePart> parts;  // every multipart part, in the order sent
    std::string body;             // raw body (empty for multipart, whose parts are kept instead)
    std::string contentType;
    bool bodyTruncated = false;  // the log kept only the start of the body or of a part

    Json envelope = Json::object();  // query (GET), form fields or the JSON body (POST)
    Json data;                       // the envelope's "data" parsed, null when absent or not JSON
    bool dataIsJson = false;

    bool envelopeSigned = false;  // "signature" present
    bool signatureValid = false;  // and it matched
    HeaderVariant variant = HeaderVariant::None;
    bool headerSignatureValid = false;

    // Case-insensitive header lookup.
    std::optional<std::string> header(std::string_view name) const;
    // An envelope field as text ("" when missing; numbers of a JSON body as their digits).
    std::string field(std::string_view name) const;
    bool hasField(std::string_view name) const;
    const std::string* queryField(std::string_view name) const { return findField(query, name); }
    const std::string* formField(std::string_view name) const { return findField(form, name); }
    const FilePart* part(std::string_view name) const;
    // True when this request reached `p` directly or through the gateway proxy.
    bool matches(std::string_view p) const { return path == p || (!proxiedPath.empty() && proxiedPath == p); }
};

std::string jsonText(const Json& value);

}  // namespace sandbox
