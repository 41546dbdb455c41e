#include <gtest/gtest.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "support/TempDir.h"

using namespace fnd;

struct DigestVector {
    std::string text, md5, sha1;
};

TEST(Digests, PublishedVectorsAndChineseText) {
    const std::vector<DigestVector> vectors = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"a", "0cc175b9c0f1b6a831c399e269772661", "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b", "32d10c7b8cf96570ca04ce37f2a19d84240d3a89"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a", "50abf5706a150990a08b2c5ea40fa0e585554732"},
        {"会员中心", "12688a846c74196c6378644028090905", "2efda4632a73d893d0005ca63d3ceda18f5a1608"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(crypto::md5Hex(v.text), v.md5) << v.text;
        EXPECT_EQ(crypto::sha1Hex(v.text), v.sha1) << v.text;
        EXPECT_EQ(crypto::md5(v.text).size(), 16u);
        EXPECT_EQ(crypto::sha1(v.text).size(), 20u);
    }
    // A zero byte is hashed like any other.
    EXPECT_NE(crypto::md5Hex(std::string("ab\0c", 4)), crypto::md5Hex("ab"));
}

TEST(Digests, HmacSha1Rfc2202) {
    EXPECT_EQ(crypto::hex(crypto::hmacSha1("Hi There", std::string(20, '\x0b'))),
              "b617318655057264e28bc0b6fb378c8ef146be00");
    EXPECT_EQ(crypto::hex(crypto::hmacSha1("what do ya want for nothing?", "Jefe")),
              "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    EXPECT_EQ(crypto::hmacSha1("", "").size(), 20u);
    EXPECT_EQ(crypto::hex(std::string("\x00\x7f\xff", 3)), "007fff");
}

TEST(Base64Coding, BothWays) {
    const std::vector<std::pair<std::string, std::string>> pairs = {{"", ""},
                                                                    {"f", "Zg=="},
                                                                    {"fo", "Zm8="},
                                                                    {"foo", "Zm9v"},
                                                                    {"foobar", "Zm9vYmFy"},
                                                                    {"会员", "5Lya5ZGY"},
                                                                    {std::string("\xFB\xFF\x00", 3), "+/8A"}};
    for (const auto& [plain, encoded] : pairs) {
        EXPECT_EQ(crypto::base64Encode(plain), encoded);
        EXPECT_EQ(crypto::base64Decode(encoded), plain) << encoded;
    }
    EXPECT_EQ(crypto::base64Decode("Zg"), "f");
    EXPECT_EQ(crypto::base64Decode("Zm8"), "fo");
    for (const char* bad : {"Z", "Zg=", "Zm9vY", "Zm9v!", "Zm 9v", "Zm9v\n", "Z===", "=Zg="})
        EXPECT_EQ(crypto::base64Decode(bad), std::nullopt) << bad;
    std::string all;
    for (int i = 0; i < 256; ++i) all += char(i);
    EXPECT_EQ(crypto::base64Decode(crypto::base64Encode(all)), all);
}

TEST(RandomValues, UuidTextsAreCanonicalUpperCaseAndFresh) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string u = crypto::uuidString();
        ASSERT_EQ(u.size(), 36u);
        for (size_t k = 0; k < u.size(); ++k) {
            if (k == 8 || k == 13 || k == 18 || k == 23)
                EXPECT_EQ(u[k], '-');
            else
                EXPECT_TRUE((u[k] >= '0' && u[k] <= '9') || (u[k] >= 'A' && u[k] <= 'F')) << u;
        }
        EXPECT_EQ(u[14], '4');
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_EQ(crypto::randomBytes(32).size(), 32u);
    EXPECT_NE(crypto::randomBytes(16), crypto::randomBytes(16));
    EXPECT_EQ(crypto::randomBytes(0), "");
    // Beyond what the kernel hands out in one read, the tail is filled too.
    std::string big = crypto::randomBytes(std::size_t(40) << 20);
    ASSERT_EQ(big.size(), std::size_t(40) << 20);
    EXPECT_NE(big.substr(big.size() - 64), std::string(64, '\0'));
}

TEST(DesText, KnownAnswersAndLimits) {
    const std::string key = "12345678";
    // An empty text is one block of padding.
    auto empty = crypto::desEncryptBase64("", key);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 12u);
    EXPECT_EQ(*empty, "RDHMAmeVSGY=");
    EXPECT_EQ(crypto::desEncryptBase64("6222021234567890", key), "wgD6TfoZs3wi/KtojZYPsm+Y0h4+0ENq");
    // Only the first eight key bytes count.
    EXPECT_EQ(crypto::desEncryptBase64("6222021234567890", "12345678-rest"), "wgD6TfoZs3wi/KtojZYPsm+Y0h4+0ENq");
    EXPECT_EQ(crypto::desEncrypt("x", "1234567"), std::nullopt);
    EXPECT_EQ(crypto::desDecryptBase64("RDHMAmeVSGY=", "1234567"), std::nullopt);

    std::string longest(1023, 'a');
    auto cipher = crypto::desEncrypt(longest, key);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size(), 1024u);
    EXPECT_EQ(crypto::desDecrypt(*cipher, key), longest);
    EXPECT_EQ(crypto::desEncrypt(std::string(1024, 'a'), key), std::nullopt);
    EXPECT_EQ(crypto::desEncryptBase64(std::string(5000, 'a'), key), std::nullopt);
}

TEST(DesText, RoundTripsAndRejectsBadCipher) {
    const std::string key = "abcdefgh";
    for (const std::string text : {"", "4111111111111111", "张三", "12/28", "会员中心😀 with a longer tail of text"}) {
        auto cipher = crypto::desEncryptBase64(text, key);
        ASSERT_TRUE(cipher) << text;
        EXPECT_EQ(crypto::desDecryptBase64(*cipher, key), text);
        EXPECT_NE(crypto::desDecryptBase64(*cipher, "hgfedcba"), text);
    }
    EXPECT_EQ(crypto::desDecryptBase64("not base64!", key), std::nullopt);
    EXPECT_EQ(crypto::desDecryptBase64("", key), std::nullopt);
    EXPECT_EQ(crypto::desDecrypt("1234567", key), std::nullopt);               // not whole blocks
    EXPECT_EQ(crypto::desDecrypt(std::string(1032, 'x'), key), std::nullopt);  // beyond the buffer
}

// A fresh key as PKCS#8 PEM text, and its public half for checking.
static std::string rsaTestKeyPem(EVP_PKEY** publicOut) {
    EVP_PKEY* key = EVP_RSA_gen(1024);
    if (!key) return {};
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    std::string pem(data, size_t(n));
    BIO_free(bio);
    *publicOut = key;
    return pem;
}

static bool rsaSha1Verifies(EVP_PKEY* key, const std::string& data, const std::string& signature) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, key) == 1 &&
              EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                               reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
}

static EVP_PKEY* rsaKeyFromBareBase64(const std::string& bare) {
    std::string pem = "-----BEGIN PRIVATE KEY-----\n";
    for (size_t i = 0; i < bare.size(); i += 64) pem += bare.substr(i, 64) + "\n";
    pem += "-----END PRIVATE KEY-----\n";
    BIO* bio = BIO_new_mem_buf(pem.data(), int(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return key;
}

TEST(RsaSha1, SignsWithPemOrBareBase64Keys) {
    EVP_PKEY* key = nullptr;
    std::string pem = rsaTestKeyPem(&key);
    ASSERT_TRUE(key);
    const std::string order =
        R"(partner="2088"&seller_id="shop"&out_trade_no="KX001"&subject="茶叶"&total_fee="199.90")";
    auto signature = crypto::rsaSha1Sign(order, pem);
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->size(), 128u);
    EXPECT_TRUE(rsaSha1Verifies(key, order, *signature));
    EXPECT_FALSE(rsaSha1Verifies(key, order + "x", *signature));

    std::string bare;
    std::istringstream lines(pem);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("-----", 0) != 0) bare += line;
    auto again = crypto::rsaSha1Sign(order, bare);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *signature);  // PKCS#1 v1.5 signatures are deterministic
    EVP_PKEY_free(key);

    EXPECT_EQ(crypto::rsaSha1Sign(order, ""), std::nullopt);
    EXPECT_EQ(crypto::rsaSha1Sign(order, "bm90IGEga2V5"), std::nullopt);
    EXPECT_EQ(crypto::rsaSha1Sign(order, "-----BEGIN PRIVATE KEY-----\nabc\n-----END PRIVATE KEY-----\n"),
              std::nullopt);
}

TEST(RsaSha1, DevelopmentMerchantKeyLoads) {
    std::ifstream in(testsupport::sourceDir() / "config" / "development.json");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    auto settings = json::parse(text.str());
    ASSERT_TRUE(settings);
    std::string bare = stringValue(*settings, "alipayPrivateKey");
    ASSERT_EQ(bare.size(), 848u);
    auto signature = crypto::rsaSha1Sign("a=1&b=2", bare);
    ASSERT_TRUE(signature);
    EVP_PKEY* key = rsaKeyFromBareBase64(bare);
    ASSERT_TRUE(key);
    EXPECT_TRUE(rsaSha1Verifies(key, "a=1&b=2", *signature));
    EVP_PKEY_free(key);
}
