#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

// Lower-case hexadecimal MD5 of the bytes.
std::string md5Hex(std::string_view bytes);
// Lower-case hexadecimal SHA-256 of the bytes.
std::string sha256Hex(std::string_view bytes);

// MD5(key + the signed values sorted byte-wise and joined without separator + timestamp).
std::string envelopeSignature(const std::string& key, std::vector<std::string> signedValues,
                              const std::string& timestamp);

// MD5(secret + installation key + timestamp): the "signature" header.
std::string installationSignature(const std::string& secret, const std::string& appKey, const std::string& timestamp);

// MD5(key + Aid + AName + key), AName as sent on the wire.
std::string memberSignature(const std::string& key, const std::string& aid, const std::string& aname);

// Random lower-case hexadecimal text of 2 * bytes characters.
std::string randomHex(std::size_t bytes);

// Whether `signature` (raw bytes) is the RSA PKCS #1 v1.5 signature over SHA-1 of `data`
// made with the private half of the public key in `publicKeyPem`.
bool rsaSha1Verify(std::string_view data, std::string_view signature, const std::string& publicKeyPem);

// Standard Base64 decoding; false when the text is not Base64.
bool base64Decode(std::string_view text, std::string& out);

// Compares two texts in time independent of where they differ.
bool sameSecret(std::string_view a, std::string_view b);

}  // namespace sandbox
