#pragma once
#include "sandbox/lib/RecordedRequest.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

// Whether a path has a "." or ".." segment.
bool hasDotSegment(std::string_view path);

// How the sandbox reads a request, apart from the server so that it can be fuzzed.

// The envelope from what arrived (the query of a GET, the JSON body, or the form fields of a
// POST) and its "data" parsed as JSON when it is JSON text.
void parseEnvelope(RecordedRequest& r);

struct SigningKeys {
    std::string envelope;  // "envelopeSigningKey"
    std::string request;   // "requestSigningSecret"
    std::string member;    // "memberSigningKey"
};
// The header variant, and whether the envelope's signature and the headers' verify.
void verifySignatures(RecordedRequest& r, const SigningKeys& keys);

// The portal path a gateway proxy call ("httpUrl") names: "" unless the address lies under one of
// `bases`, each under `root` (the sandbox's own address), and has no dot segments.
std::string proxiedPathOf(const RecordedRequest& r, const std::string& root, const std::vector<std::string>& bases);

// Characters of a text as a member counts them (UTF-8 code points), for length limits.
std::size_t memberCharacters(const std::string& text);

// Whether a text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
// Whether a path has a "." or ".." segment.
bool hasDotSegment(std::string_view path);

bool isUtf8(std::string_view text);
// Every text of a request (query, form fields, names included) is UTF-8; file parts are bytes.
bool textsAreUtf8(const RecordedRequest& r);
// A postcode as the mainland writes one: six digits.
bool isPostcode(const std::string& text);
// An address a member may hand in as a link: http or https, with a host, at most 1,000 bytes.
bool isWebLink(const std::string& text);

// Whether a path has a "." or ".." segment.
bool hasDotSegment(std::string_view path);

// Whether uploaded bytes begin as a JPEG picture does.
bool isJpegBytes(const std::string& bytes);

}  // namespace sandbox
