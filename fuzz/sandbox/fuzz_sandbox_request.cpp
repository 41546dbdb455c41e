// fuzz-libs: vt_sandbox
// A request as the sandbox's server hands it over (method, target, headers, body), through the
// sandbox's own reading: query and form fields, the envelope and its "data", the signature checks
// and the gateway proxy's address rule. Input: "METHOD target" on the first line, then header
// lines, an empty line and the body.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sandbox/lib/RequestParsing.h"
#include "sandbox/lib/WireFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    sandbox::RecordedRequest r;
    size_t eol = in.find('\n');
    std::string_view first = in.substr(0, eol);
    size_t space = first.find(' ');
    r.method = std::string(first.substr(0, space));
    r.target = space == std::string_view::npos ? "/" : std::string(first.substr(space + 1));
    r.path = r.target.substr(0, r.target.find('?'));
    r.query = sandbox::parseQueryOfTarget(r.target);
    size_t at = eol == std::string_view::npos ? in.size() : eol + 1;
    while (at < in.size()) {
        size_t end = in.find('\n', at);
        std::string_view line = in.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? in.size() : end + 1;
        if (line.empty()) break;
        size_t colon = line.find(':');
        std::string name(line.substr(0, colon));
        std::string value = colon == std::string_view::npos ? "" : std::string(line.substr(colon + 1));
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        // httplib hands header values over percent-decoded.
        r.headers.emplace_back(name, sandbox::percentDecode(value, false));
        if (sandbox::equalsIgnoreCase(name, "Content-Type")) r.contentType = value;
    }
    r.body = std::string(in.substr(std::min(at, in.size())));
    if (r.contentType.rfind("application/x-www-form-urlencoded", 0) == 0) r.form = sandbox::parseFormText(r.body);

    sandbox::parseEnvelope(r);
    // Keys of the fuzzer's own: no input can carry a valid signature anyway.
    sandbox::verifySignatures(r, {"fuzz-envelope-key", "fuzz-request-secret", "fuzz-member-key"});
    std::string root = "http://127.0.0.1:18080";
    std::string path = sandbox::proxiedPathOf(r, root, {root + "/mall/v2", root + "/flight/v3"});
    if (!path.empty() && path.rfind("/mall/v2/", 0) != 0 && path.rfind("/flight/v3/", 0) != 0) std::abort();
    if (path.find("/../") != std::string::npos || path.find("/./") != std::string::npos) std::abort();
    (void)r.field("token");
    (void)r.header("timestamp");
    return 0;
}
