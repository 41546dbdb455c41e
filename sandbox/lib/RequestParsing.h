#pragma once
#include "sandbox/lib/RecordedRequest.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sandbox {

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

// Whether uploaded bytes begin as a JPEG picture does.
bool isJpegBytes(const std::string& bytes);

}  // namespace sandbox
