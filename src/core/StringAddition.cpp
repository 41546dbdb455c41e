/*
 * Gives the rest of the program one set of text functions over the platform's digest, encoding and
 * cipher calls. Most pass straight through; the decoding ones add a UTF-8 check, so what they
 * return can be handled as text. Failure is reported as an empty optional, and no state is kept.
 */
#include "core/StringAddition.h"

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"

std::string MD5EncodedString(std::string_view bytes) { return fnd::crypto::md5Hex(bytes); }

// The result is raw bytes, not hexadecimal, and needs encoding before it goes into a text.
std::string HMACSHA1EncodedDataWithKey(std::string_view bytes, std::string_view key) {
    return fnd::crypto::hmacSha1(bytes, key);
}

std::string base64EncodedString(std::string_view bytes) { return fnd::crypto::base64Encode(bytes); }

std::optional<std::string> base64DecodedString(std::string_view text) {
    auto bytes = fnd::crypto::base64Decode(text);
    if (!bytes || !fnd::isValidUtf8(*bytes)) return std::nullopt;
    return bytes;
}

std::string URLEncodedString(std::string_view text) { return fnd::url::escapeComponent(text); }

std::string GUIDString() { return fnd::crypto::uuidString(); }

std::optional<std::string> encryptUseDESKey(std::string_view text, std::string_view key) {
    auto cipher = fnd::crypto::desEncrypt(text, key);
    if (!cipher) return std::nullopt;
    // Cipher bytes are seldom valid text, so they leave as Base64, the form decryptUseDESKey
    // expects.
    return fnd::crypto::base64Encode(*cipher);
}

std::optional<std::string> decryptUseDESKey(std::string_view base64, std::string_view key) {
    auto cipher = fnd::crypto::base64Decode(base64);
    if (!cipher) return std::nullopt;
    auto plain = fnd::crypto::desDecrypt(*cipher, key);
    // A wrong key can still produce bytes, so the result must also be UTF-8 before it counts as
    // text.
    if (!plain || !fnd::isValidUtf8(*plain)) return std::nullopt;
    return plain;
}

std::string md5Str(std::string_view text) {
    // "ab", a zero byte and "cd" hash like "ab" alone, whereas MD5EncodedString covers all five
    // bytes.
    auto zero = text.find('\0');
    return fnd::crypto::md5Hex(zero == std::string_view::npos ? text : text.substr(0, zero));
}

std::string sha1Str(std::string_view text) { return fnd::crypto::sha1Hex(text); }

std::string URLEncoding(std::string_view text) { return URLEncodedString(text); }

std::optional<std::string> URLDecoding(std::string_view text) { return fnd::url::decode(text); }

// One pass over the input, so the "%" of an escape just written is not escaped again: "a&b=5%"
// becomes "a%26b%3D5%25".
std::string codeFieldValue(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '%')
            out += "%25";
        else if (c == '&')
            out += "%26";
        else if (c == '=')
            out += "%3D";
        else
            out += c;
    }
    return out;
}
