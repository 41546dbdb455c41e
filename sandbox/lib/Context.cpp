/*
 * Builds the replies routes return and the key by which a repeated submission is recognised. A
 * handler wraps its data with ok or fail, and the resulting JSON becomes a Reply's body;
 * firstSubmission digests the request through submissionKey and hands the digest to the server's
 * ledger to claim.
 */
#include "sandbox/lib/Context.h"

#include "sandbox/lib/Server.h"
#include "sandbox/lib/Signing.h"

#include <cctype>

namespace sandbox {

// With the replace handler, bytes that are not valid UTF-8 come out as U+FFFD; the strict default
// would throw while the reply is being built.
Reply::Reply(Json json) : body(json.dump(-1, ' ', false, Json::error_handler_t::replace)) {}

Reply Reply::text(std::string body, std::string contentType) {
    Reply r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

std::string Context::dataField(std::string_view name) const {
    if (!data.is_object()) return {};
    auto it = data.find(std::string(name));
    return it == data.end() ? std::string() : jsonText(*it);
}

namespace {

bool submissionHeaderIs(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

}  // namespace

std::string Context::submissionKey() const {
    std::string text = userId + '\n' + request.method + '\n' + path + '\n' + request.target + '\n' +
                       request.envelope.dump() + '\n' + request.body + '\n';
    for (const auto& [name, value] : request.form) text += name + '=' + value + '\n';
    // Every header but the server's address, so a replay counts also against a server restarted elsewhere.
    for (const auto& [name, value] : request.headers)
        if (!submissionHeaderIs(name, "Host")) text += name + ':' + value + '\n';
    // A part enters by the digest of its bytes, so a large upload adds just a short line to the
    // text.
    for (const auto& part : request.parts) text += part.name + '\n' + sha256Hex(part.bytes) + '\n';
    return sha256Hex(text);
}

bool Context::firstSubmission() const {
    double window = static_cast<double>(server.limit("timestampWindowSeconds", 900));
    // With a window of 900 the claim is made for 1800 seconds.
    return server.ledger().claimSubmission(submissionKey(), server.now(), 2 * window);
}

Json Context::ok(Json data) {
    Json reply = Json::object();
    reply["status"] = "200";
    // Null data leaves the key out, so ok() gives just {"status":"200"}.
    if (!data.is_null()) reply["data"] = std::move(data);
    return reply;
}

Json Context::fail(const std::string& status, const std::string& message) {
    return Json{{"status", status}, {"error_msg", {{"msg", message}}}};
}

}  // namespace sandbox
