/*
 * Computes and checks the digests and signatures the sandbox needs, on top of OpenSSL. The
 * envelope, installation and member signatures each join their parts in a fixed order and go
 * through one MD5 helper, which yields lower-case hex. Failing digests and random bytes throw,
 * while RSA verification and Base64 decoding report failure as false.
 */
#include "sandbox/lib/Signing.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <algorithm>
#include <stdexcept>

namespace sandbox {

namespace {

std::string toHex(const unsigned char* bytes, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        // High half first: the byte 0xAF becomes "af".
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0f]);
    }
    return out;
}

}  // namespace

std::string md5Hex(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // Fetched once: a plain EVP_md5() makes OpenSSL look the algorithm up on every call.
    static const EVP_MD* md5 = [] {
        // The static's initialisation runs once even when several threads arrive together; the
        // fetched digest is then kept for the life of the process. A failed fetch falls back to
        // the built-in one.
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "MD5", nullptr);
        return fetched ? fetched : EVP_md5();
    }();
    if (EVP_Digest(bytes.data(), bytes.size(), md, &len, md5, nullptr) != 1)
        throw std::runtime_error("MD5 digest failed");
    return toHex(md, len);
}

// The values are taken by copy, so sorting leaves the caller's order alone. Key "k", values "b"
// and "a" and timestamp "1" hash "kab1".
std::string envelopeSignature(const std::string& key, std::vector<std::string> signedValues,
                              const std::string& timestamp) {
    // std::string compares as unsigned bytes, the plain character-code order the client uses.
    std::sort(signedValues.begin(), signedValues.end());
    std::string text = key;
    for (const auto& v : signedValues) text += v;
    text += timestamp;
    return md5Hex(text);
}

std::string sha256Hex(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 digest failed");
    return toHex(md, len);
}

std::string installationSignature(const std::string& secret, const std::string& appKey, const std::string& timestamp) {
    return md5Hex(secret + appKey + timestamp);
}

std::string memberSignature(const std::string& key, const std::string& aid, const std::string& aname) {
    return md5Hex(key + aid + aname + key);
}

std::string randomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("random bytes unavailable");
    return toHex(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
}

// An unreadable key, a failed setup and a wrong signature all give false, so a caller cannot tell
// them apart.
bool rsaSha1Verify(std::string_view data, std::string_view signature, const std::string& publicKeyPem) {
    BIO* bio = BIO_new_mem_buf(publicKeyPem.data(), static_cast<int>(publicKeyPem.size()));
    if (!bio) return false;
    EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    bool ok = false;
    if (key) {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, key) == 1 &&
             EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                              reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
        EVP_MD_CTX_free(ctx);
        EVP_PKEY_free(key);
    }
    // Failures above leave entries in this thread's OpenSSL error queue, where a later, unrelated
    // call could take them for its own.
    ERR_clear_error();
    return ok;
}

bool base64Decode(std::string_view text, std::string& out) {
    // Refusing empty text here also keeps the back() below valid.
    if (text.empty() || text.size() % 4 != 0) return false;
    std::string buf(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(buf.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return false;
    // EVP_DecodeBlock counts padding as decoded zero bytes, so they are cut off: "TQ==" gives n =
    // 3 and pad = 2, leaving one byte, "M".
    std::size_t pad = 0;
    if (text.back() == '=') ++pad;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++pad;
    buf.resize(static_cast<std::size_t>(n) - pad);
    out = std::move(buf);
    return true;
}

bool sameSecret(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp needs equal lengths, so a difference in length is answered at once; only the
    // contents are compared in constant time.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace sandbox
