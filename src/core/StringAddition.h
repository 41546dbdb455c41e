#pragma once
#include <optional>
#include <string>
#include <string_view>

// Digests, encodings and DES text encryption on texts and byte data (a text's
// bytes are always its UTF-8 form, so one function serves both).

// MD5 as 32 lower-case hexadecimal characters.
std::string MD5EncodedString(std::string_view bytes);
// The 20-byte HMAC-SHA1, keyed with the key text's UTF-8 bytes.
std::string HMACSHA1EncodedDataWithKey(std::string_view bytes, std::string_view key);
std::string base64EncodedString(std::string_view bytes);
// Nothing when the text does not decode or is not UTF-8.
std::optional<std::string> base64DecodedString(std::string_view text);
// Escapes everything but letters, digits and "-._~".
std::string URLEncodedString(std::string_view text);
std::string GUIDString();
// DES-CBC (key and vector: the key's first 8 bytes), PKCS#7, Base64 out; nothing on failure.
std::optional<std::string> encryptUseDESKey(std::string_view text, std::string_view key);
std::optional<std::string> decryptUseDESKey(std::string_view base64, std::string_view key);

// MD5 of the bytes up to the first zero byte.
std::string md5Str(std::string_view text);
std::string sha1Str(std::string_view text);
std::string URLEncoding(std::string_view text);
// A value of a code's "&key=value" text: "%", "&" and "=" escaped, so a name holding "&" or "="
// stays one value and cannot add a field of its own; everything else as it is.
std::string codeFieldValue(std::string_view value);
// "+" as a blank, then percent escapes; nothing when an escape is not valid UTF-8.
std::optional<std::string> URLDecoding(std::string_view text);
