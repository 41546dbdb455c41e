/*
 * Covers the member record, the choice of message in a server reply, and the text digests,
 * encodings and DES helpers. The record tests run on the app test environment: a dictionary
 * becomes a record, saving splits it between the stored defaults and the keychain, and a later
 * read joins the two again. Steps inside those tests build on the state saved before them, so
 * their order matters. The reply and digest tests call their helpers directly and need no
 * environment.
 */
#include "core/Constants.h"
#include "core/RWBaseResponse.h"
#include "core/StringAddition.h"
#include "platform/foundation/AppFolders.h"
#include "support/AppTestEnv.h"

class MemberRecord : public AppTestEnv {};

TEST_F(MemberRecord, ReadsReplyKeysWithTheirQuirks) {
    auto u =
        KXUserInfo::initWithDictionary({{"mobilephone", "13900000000"},
                                        {"memberCardNumber", "88001"},
                                        {"policy", {{"insuranceTypeName", "会员意外险"}}},
                                        {"portrait", "http://ignored"},
                                        {"userLogo", {{"imageUrl", "http://img/a_"}, {"imageFileType", "160X160.jpg"}}},
                                        {"userLevel", "2"},
                                        {"userType", "2"}});
    EXPECT_EQ(u->mobilePhone, "13900000000");
    EXPECT_EQ(u->number, "88001");
    ASSERT_TRUE(u->insurancePolicy);
    EXPECT_EQ(u->insurancePolicy->insuranceTypeName, "会员意外险");
    EXPECT_EQ(u->portrait(), "http://img/a_160X160.jpg");
    EXPECT_EQ(u->userLevel, 2);
    EXPECT_EQ(u->userType, 2);

    // A dictionary where the phone's text is expected leaves the field empty instead of failing
    // the whole record.
    auto noPhone = KXUserInfo::initWithDictionary({{"mobilephone", {{"x", 1}}}});
    EXPECT_FALSE(noPhone->mobilePhone);
    EXPECT_FALSE(noPhone->portrait());
    // A picture record without a file type gives its address alone.
    KXImageInfo img;
    img.imageUrl = "http://img/b.jpg";
    EXPECT_EQ(img.defaultURL(), "http://img/b.jpg");
}

TEST_F(MemberRecord, SaveKeepsTheTokenInTheKeychainAndEachReadIsAFreshCopy) {
    auto u = KXUserInfo::initWithDictionary(*server->member("100861"));
    u->token = std::string("tok-123");
    u->saveData();
    auto& d = fnd::UserDefaults::standard();
    EXPECT_TRUE(d.boolean(kIsLogin));
    EXPECT_EQ(d.string(kPhoneNumber), "13800138000");
    EXPECT_FALSE(d.has(kToken));
    // The token is nowhere in the stored defaults file.
    auto file = fnd::files::read(d.filePath());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->find("tok-123"), std::string::npos);
    EXPECT_EQ(KXUserInfo::storedToken(), "tok-123");

    // Survives a restart of the app's objects.
    fnd::UserDefaults::resetStandard();
    fnd::Keychain::resetShared();
    auto a = KXUserInfo::getUserInfo();
    auto b = KXUserInfo::getUserInfo();
    ASSERT_TRUE(a && b);
    // Different objects with equal content: a change made to one read record has to be saved
    // before another read can show it.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->toDictionary(), b->toDictionary());
    EXPECT_EQ(a->token, "tok-123");
    EXPECT_EQ(a->realName, "张伟");
    ASSERT_TRUE(a->insurancePolicy);

    // Saving a record without a token leaves the stored one in place.
    a->token.reset();
    a->saveData();
    EXPECT_EQ(KXUserInfo::storedToken(), "tok-123");
}

TEST_F(MemberRecord, UpdateCarriesTokenAndPolicyOverAndMissingRecordClearsTheFlag) {
    auto u = KXUserInfo::initWithDictionary(*server->member("100861"));
    u->token = std::string("tok-1");
    u->saveData();
    // This record has neither token nor policy, so both values checked below can only come from
    // the one saved earlier, while the nickname shows that new values win.
    auto fresh = KXUserInfo::initWithDictionary({{"userId", "100861"}, {"nickName", "新昵称"}});
    fresh->updateUserInfo();
    auto stored = KXUserInfo::getUserInfo();
    EXPECT_EQ(stored->nickName, "新昵称");
    EXPECT_EQ(stored->token, "tok-1");
    ASSERT_TRUE(stored->insurancePolicy);
    EXPECT_EQ(stored->insurancePolicy->expiredDay, "2027-06-30");

    auto& d = fnd::UserDefaults::standard();
    // The flag says signed in but the record is gone. Reading then gives nothing and also lowers
    // the flag, so the two agree again.
    d.remove(kUserInfo);
    d.setBool(kIsLogin, true);
    EXPECT_FALSE(KXUserInfo::getUserInfo());
    EXPECT_FALSE(d.boolean(kIsLogin));
}

TEST(ReplyBase, MessageOrderOfPreference) {
    struct Case {
        fnd::Value reply;
        // Status is read from text by its leading integer: " -12abc" gives -12 and "abc" gives 0.
        // A status that is a JSON number gives 0 here.
        int64_t status;
        std::optional<std::string> rspDesc;
    };
    // The order is "error_msg", "suggestMsg", "message", "msg". In a list of errors the last text
    // wins, and a number inside "error_msg" is passed over. A null "suggestMsg" lets the search go
    // on, but one of another type, such as 5, ends it without a message.
    std::vector<Case> cases = {
        {{{"status", "200"}}, 200, std::nullopt},
        {{{"status", "500"}, {"error_msg", fnd::Value::array({{{"msg", "a"}}, {{"msg", "b"}}})}}, 500, "b"},
        {{{"error_msg", {{"msg", "7"}}}}, 0, "7"},
        {{{"error_msg", {{"msg", 7}}}, {"suggestMsg", "建议"}}, 0, "建议"},
        {{{"error_msg", "直接"}, {"suggestMsg", "建议"}}, 0, "直接"},
        {{{"suggestMsg", nullptr}, {"msg", "m"}}, 0, "m"},
        {{{"suggestMsg", nullptr}, {"message", "msg1"}, {"msg", "m"}}, 0, "msg1"},
        {{{"suggestMsg", 5}, {"msg", "m"}}, 0, std::nullopt},
        {{{"status", " -12abc"}}, -12, std::nullopt},
        {{{"status", "abc"}}, 0, std::nullopt},
        {{{"status", 200}}, 0, std::nullopt},
    };
    for (auto& c : cases) {
        auto r = RWBaseResponse::withJsonDictionary(c.reply);
        EXPECT_EQ(r->status, c.status) << c.reply.dump();
        EXPECT_EQ(r->rspDesc, c.rspDesc) << c.reply.dump();
    }
    auto s = RWBaseResponse::withJsonDictionary({{"suggestMsg", "提示"}, {"code", "100"}});
    EXPECT_EQ(s->suggestMsg, "提示");
    EXPECT_EQ(s->rspDesc, "提示");
    EXPECT_EQ(s->code, 100);
}

TEST(Digests, PublishedVectorsAndEncodings) {
    EXPECT_EQ(MD5EncodedString(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MD5EncodedString("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(sha1Str("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(MD5EncodedString("中文"), md5Str("中文"));
    // The length is needed: without it the string would end at the zero byte and hold only "ab".
    std::string withZero("ab\0cd", 5);
    // md5Str stops at the first zero byte, while MD5EncodedString takes in all five bytes, so the
    // two agree only on text without one.
    EXPECT_EQ(md5Str(withZero), MD5EncodedString("ab"));
    EXPECT_NE(MD5EncodedString(withZero), MD5EncodedString("ab"));
    EXPECT_EQ(URLEncodedString("a b&c/d"), "a%20b%26c%2Fd");
    EXPECT_EQ(URLEncodedString("中"), "%E4%B8%AD");
    // Decoding takes both "+" and "%20" as a space, though encoding writes a space as "%20".
    EXPECT_EQ(URLDecoding("a+b%20c"), "a b c");
    // The escape is well formed, but the byte 0xFF cannot occur in UTF-8, so there is no text to
    // return.
    EXPECT_FALSE(URLDecoding("%FF"));
    EXPECT_EQ(base64DecodedString(base64EncodedString("深圳")), "深圳");
    EXPECT_FALSE(base64DecodedString("@@@"));
    auto g1 = GUIDString(), g2 = GUIDString();
    EXPECT_EQ(g1.size(), 36u);
    EXPECT_NE(g1, g2);
    EXPECT_EQ(HMACSHA1EncodedDataWithKey("what do ya want for nothing?", "Jefe").size(), 20u);
}

TEST(Digests, DesTextEncryption) {
    const std::string key = "vtr12345";
    auto empty = encryptUseDESKey("", key);
    ASSERT_TRUE(empty);
    // Empty text still fills one padded block of 8 bytes, which is 12 characters in base64.
    EXPECT_EQ(empty->size(), 12u);
    auto card = encryptUseDESKey("6222 0000 1111 2222", key);
    ASSERT_TRUE(card);
    EXPECT_EQ(decryptUseDESKey(*card, key), "6222 0000 1111 2222");
    // The limit counts padding: 1023 characters pad to 1024 bytes, while 1024 would need a further
    // block and reach 1032.
    EXPECT_TRUE(encryptUseDESKey(std::string(1023, 'x'), key));
    EXPECT_FALSE(encryptUseDESKey(std::string(1024, 'x'), key));
    EXPECT_FALSE(encryptUseDESKey("abc", "short"));
    EXPECT_FALSE(decryptUseDESKey("not base64!", key));
}
