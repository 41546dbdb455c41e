#include "platform/foundation/Crypto.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <sys/random.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

#include "platform/foundation/Text.h"

namespace fnd::crypto {
namespace crypto_detail {

constexpr size_t kDesBufferSize = 1024;  // the app's fixed cipher buffer

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct CipherFree {
    void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};

const unsigned char* bytesOf(std::string_view s) {
    static const unsigned char empty = 0;
    return s.empty() ? &empty : reinterpret_cast<const unsigned char*>(s.data());
}

std::string digest(const EVP_MD* md, std::string_view bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(bytesOf(bytes), bytes.size(), out, &n, md, nullptr) != 1) {
        ERR_clear_error();
        return {};
    }
    return std::string(reinterpret_cast<char*>(out), n);
}

// Single DES lives in OpenSSL's legacy provider. It is loaded, with the
// default one, into a library context of our own so the rest of the process
// (TLS included) keeps OpenSSL's ordinary configuration.
EVP_CIPHER* desCbc() {
    struct Legacy {
        OSSL_LIB_CTX* ctx = nullptr;
        EVP_CIPHER* cipher = nullptr;
        Legacy() {
            ctx = OSSL_LIB_CTX_new();
            if (ctx && OSSL_PROVIDER_load(ctx, "legacy") && OSSL_PROVIDER_load(ctx, "default"))
                cipher = EVP_CIPHER_fetch(ctx, "DES-CBC", nullptr);
            ERR_clear_error();
        }
    };
    static Legacy legacy;  // thread-safe one-time initialisation
    return legacy.cipher;
}

std::optional<std::string> desRun(std::string_view input, std::string_view key, bool encrypt) {
    if (key.size() < 8) return std::nullopt;
    EVP_CIPHER* cipher = desCbc();
    if (!cipher) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    unsigned char out[kDesBufferSize + 8];
    int n1 = 0, n2 = 0;
    bool ok = EVP_CipherInit_ex2(ctx.get(), cipher, k, k, encrypt ? 1 : 0, nullptr) == 1 &&
              EVP_CipherUpdate(ctx.get(), out, &n1, bytesOf(input), int(input.size())) == 1 &&
              EVP_CipherFinal_ex(ctx.get(), out + n1, &n2) == 1;
    if (!ok) {
        ERR_clear_error();
        return std::nullopt;
    }
    return std::string(reinterpret_cast<char*>(out), size_t(n1 + n2));
}

int refusePassword(char*, int, int, void*) { return 0; }

}  // namespace crypto_detail

// Each request is signed with a digest or two: the algorithm is fetched once, where a plain
// EVP_md5() made OpenSSL look it up on every call.
namespace crypto_detail {
const EVP_MD* fetchedOnce(const char* name, const EVP_MD* fallback) {
    const EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    ERR_clear_error();
    return md ? md : fallback;  // kept for the process
}
}  // namespace crypto_detail

std::string md5(std::string_view bytes) {
    static const EVP_MD* md = crypto_detail::fetchedOnce("MD5", EVP_md5());
    return crypto_detail::digest(md, bytes);
}
std::string md5Hex(std::string_view bytes) { return hex(md5(bytes)); }
std::string sha1(std::string_view bytes) {
    static const EVP_MD* md = crypto_detail::fetchedOnce("SHA1", EVP_sha1());
    return crypto_detail::digest(md, bytes);
}
std::string sha1Hex(std::string_view bytes) { return hex(sha1(bytes)); }

std::string hmacSha1(std::string_view bytes, std::string_view key) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!HMAC(EVP_sha1(), crypto_detail::bytesOf(key), int(key.size()), crypto_detail::bytesOf(bytes), bytes.size(),
              out, &n)) {
        ERR_clear_error();
        return {};
    }
    return std::string(reinterpret_cast<char*>(out), n);
}

std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

std::string base64Encode(std::string_view bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    for (; i + 3 <= bytes.size(); i += 3) {
        unsigned v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    size_t left = bytes.size() - i;
    if (left == 1) {
        unsigned v = at(i) << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += "==";
    } else if (left == 2) {
        unsigned v = (at(i) << 16) | (at(i + 1) << 8);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    // Padding is optional, but when present it completes the last quantum.
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    if (padding > 0 && text.size() % 4 != 0) return std::nullopt;
    std::string_view body = text.substr(0, text.size() - padding);
    if (body.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(body.size() / 4 * 3 + 2);
    unsigned acc = 0;
    int bits = 0;
    for (char c : body) {
        int v = value(c);
        if (v < 0) return std::nullopt;
        acc = (acc << 6) | unsigned(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
    }
    return out;
}

std::string randomBytes(size_t n) {
    // The kernel's generator directly: OpenSSL's would first set up its own generators and seed
    // them (milliseconds at the launch, which asks for an identifier before its first frame).
    std::string out(n, '\0');
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::getrandom(out.data() + got, n - got, 0);
        if (r < 0 && errno == EINTR) continue;
        // Predictable bytes would be worse than failing loudly.
        if (r <= 0) throw std::runtime_error("random source unavailable");
        got += size_t(r);
    }
    return out;
}

std::string uuidString() {
    std::string b = randomBytes(16);
    b[6] = char((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = char((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        auto c = static_cast<unsigned char>(b[i]);
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

std::optional<std::string> desEncrypt(std::string_view plain, std::string_view key) {
    // With PKCS#7 the cipher of 1024 plain bytes or more overflows the buffer.
    if (plain.size() >= crypto_detail::kDesBufferSize) return std::nullopt;
    return crypto_detail::desRun(plain, key, true);
}

std::optional<std::string> desDecrypt(std::string_view cipher, std::string_view key) {
    if (cipher.empty() || cipher.size() > crypto_detail::kDesBufferSize || cipher.size() % 8 != 0) return std::nullopt;
    return crypto_detail::desRun(cipher, key, false);
}

std::optional<std::string> desEncryptBase64(std::string_view text, std::string_view key) {
    auto cipher = desEncrypt(text, key);
    if (!cipher) return std::nullopt;
    return base64Encode(*cipher);
}

std::optional<std::string> desDecryptBase64(std::string_view base64, std::string_view key) {
    auto cipher = base64Decode(base64);
    if (!cipher) return std::nullopt;
    auto plain = desDecrypt(*cipher, key);
    if (!plain || !isValidUtf8(*plain)) return std::nullopt;
    return plain;
}

std::optional<std::string> rsaSha1Sign(std::string_view data, std::string_view privateKey) {
    using namespace crypto_detail;
    std::string pem;
    if (privateKey.find("-----BEGIN") != std::string_view::npos) {
        pem = std::string(privateKey);
    } else {
        std::string body;
        for (char c : privateKey)
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') body += c;
        if (body.empty()) return std::nullopt;
        pem = "-----BEGIN PRIVATE KEY-----\n";
        for (size_t i = 0; i < body.size(); i += 64) pem += body.substr(i, 64) + "\n";
        pem += "-----END PRIVATE KEY-----\n";
    }
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), int(pem.size())));
    if (!bio) return std::nullopt;
    // Never prompt for a pass phrase: an encrypted key simply fails.
    std::unique_ptr<EVP_PKEY, PkeyFree> key(PEM_read_bio_PrivateKey(bio.get(), nullptr, refusePassword, nullptr));
    if (!key || !EVP_PKEY_is_a(key.get(), "RSA")) {
        ERR_clear_error();
        return std::nullopt;
    }
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    size_t length = 0;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &length, bytesOf(data), data.size()) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    std::string signature(length, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, bytesOf(data),
                       data.size()) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    signature.resize(length);
    return signature;
}

}  // namespace fnd::crypto
