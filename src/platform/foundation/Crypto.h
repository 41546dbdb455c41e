#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace fnd::crypto {

// Digests of raw bytes; *Hex give lower-case hexadecimal.
std::string md5(std::string_view bytes);                             // 16 raw bytes
std::string md5Hex(std::string_view bytes);                          // 32 hex characters
std::string sha1(std::string_view bytes);                            // 20 raw bytes
std::string sha1Hex(std::string_view bytes);                         // 40 hex characters
std::string hmacSha1(std::string_view bytes, std::string_view key);  // 20 raw bytes
std::string hex(std::string_view bytes);

// Standard Base64 ("+", "/", "=" padding, no line breaks).
std::string base64Encode(std::string_view bytes);
std::optional<std::string> base64Decode(std::string_view text);

// A new random UUID, canonical 8-4-4-4-12 upper-case form.
std::string uuidString();
// Cryptographically strong random bytes (throws std::runtime_error if the
// system cannot supply them).
std::string randomBytes(size_t n);

// DES-CBC, PKCS#7 padding, key = IV = the first 8 bytes of key (nothing when
// the key is shorter). Output limited to 1024 bytes as the app's buffer is.
// Raw bytes in and out: plain of 1024 bytes or more gives nothing.
std::optional<std::string> desEncrypt(std::string_view plain, std::string_view key);
std::optional<std::string> desDecrypt(std::string_view cipher, std::string_view key);
// The text forms: the cipher as standard Base64; decryption gives nothing
// unless the Base64 decodes and the plain bytes are UTF-8.
std::optional<std::string> desEncryptBase64(std::string_view text, std::string_view key);
std::optional<std::string> desDecryptBase64(std::string_view base64, std::string_view key);

// RSA-SHA1 signature with a PKCS#8 private key given as PEM text or as bare
// Base64 (no marker lines); raw signature bytes, nothing on failure.
std::optional<std::string> rsaSha1Sign(std::string_view data, std::string_view privateKey);

}  // namespace fnd::crypto
