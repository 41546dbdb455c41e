/*
 * Checks the signatures and time stamps that the sandbox demands before a request reaches its
 * handler. A request carries two separate signatures, one in the envelope's fields and one in the
 * HTTP headers, and each has its own error message. The tests build a valid request with
 * signedEnvelope and installationHeaders, spoil one part, and send it to an echo route that
 * answers "200" when reached, so a "401" comes from the checks in front of it. Several tests also
 * read the server's request log to see what it made of each signature.
 */
#include "SandboxTestSupport.h"
#include "sandbox/lib/Signing.h"

#include <functional>

namespace sandboxtest {

class SignatureTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // An echo route that shows what the handler was given.
        server->route("POST", "/test/echo.action", [](const sandbox::Context& ctx) {
            return sandbox::Context::ok({{"data", ctx.data}, {"userId", ctx.userId}, {"path", ctx.path}});
        });
        // The GET twin lets the same envelope be sent in the query string; the POST route takes it
        // as a form, as multipart and as JSON.
        server->route("GET", "/test/echo.action", [](const sandbox::Context& ctx) {
            return sandbox::Context::ok({{"data", ctx.data}, {"userId", ctx.userId}});
        });
    }
};

// Ties the tests' own md5 to published digests before comparing the sandbox's with it. The tests
// below sign with this md5, so a mistake in it would make their refusals meaningless.
TEST(SandboxDigest, IndependentMd5MatchesKnownVectors) {
    EXPECT_EQ(md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(sandbox::md5Hex("abc"), md5("abc"));
}

TEST_F(SignatureTest, EnvelopeSignatureIsCheckedOnEveryCarrier) {
    struct Case {
        const char* name;
        // Changes a correctly signed envelope in place. A change to a signed field without signing
        // again must be refused, and a change to an unsigned one must pass.
        std::function<void(Fields&)> tamper;
        bool accepted;
    };
    const std::string key = settings.at("envelopeSigningKey");
    const Case cases[] = {
        {"as the app signs", [](Fields&) {}, true},
        {"missing signature", [](Fields& f) { std::erase_if(f, [](auto& p) { return p.first == "signature"; }); },
         false},
        {"other timestamp", [](Fields& f) { setField(f, "timestamp", fieldOf(f, "timestamp") + "1"); }, false},
        {"upper-case digest",
         [](Fields& f) {
             auto s = fieldOf(f, "signature");
             // The digest stays the same number but is written in capitals, so the signature is
             // compared as text, case included. The cast to unsigned char is needed because
             // toupper is undefined for negative values.
             for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             setField(f, "signature", s);
         },
         false},
        {"wrong key",
         [](Fields& f) {
             // The signed text has no separators: key, version, client type, then time stamp.
             // Adjacent literals join before the + applies, so this differs from a valid signature
             // in the key alone.
             setField(f, "signature",
                      md5("00000000000000000000000000000000"
                          "1.0.0IPHONE" +
                          fieldOf(f, "timestamp")));
         },
         false},
        {"other version than signed", [](Fields& f) { setField(f, "version", "1.0.1"); }, false},
        {"unsigned fields changed",
         [](Fields& f) {
             // These three fields are not part of the signed text, so the old signature still fits
             // after they change. The new data must still be a JSON object, because accepted rows
             // check for one below.
             setField(f, "clientVersion", "9.9.9");
             setField(f, "businessType", "02");
             setField(f, "data", R"({"changed":true})");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a new envelope, so one row's tampering does not carry over to the
        // next.
        Fields f = signedEnvelope(settings, "", R"({"goodsId":"A1"})");
        c.tamper(f);

        auto viaForm = postForm("/test/echo.action", f);
        auto viaQuery = client->Get("/test/echo.action?" + queryOf(f), installationHeaders(settings));
        httplib::MultipartFormDataItems items;
        for (const auto& [k, v] : f) items.push_back({k, v, "", ""});
        auto viaMultipart = client->Post("/test/echo.action", installationHeaders(settings), items);
        Json body = Json::object();
        // Every value goes in as a JSON string, "data" included, so the server gets an object
        // written as text inside the body.
        for (const auto& [k, v] : f) body[k] = v;
        auto viaJson =
            client->Post("/test/echo.action", installationHeaders(settings), body.dump(), "application/json;");

        for (const auto* res : {&viaForm, &viaQuery, &viaMultipart, &viaJson}) {
            ASSERT_TRUE(*res);
            // A refusal is still HTTP 200; the "401" stands in the JSON body.
            EXPECT_EQ((*res)->status, 200);
            Json reply = parse(*res);
            if (c.accepted) {
                EXPECT_EQ(reply["status"], "200");
                // The envelope carries data as text on all four carriers, so finding an object
                // here shows that the server parsed it before calling the handler.
                EXPECT_TRUE(reply["data"]["data"].is_object());
            } else {
                EXPECT_EQ(reply["status"], "401");
                // The headers are valid in each row, so the message must be the envelope's, not
                // the one for a bad header signature.
                EXPECT_EQ(reply["error_msg"]["msg"], "签名校验失败");
            }
        }
        // The log's last entry is the JSON request, the fourth one sent, so signatureValid is
        // checked for that carrier alone.
        auto last = server->lastRequest("/test/echo.action");
        ASSERT_TRUE(last);
        EXPECT_EQ(last->signatureValid, c.accepted);
    }
}

TEST_F(SignatureTest, TokenIsSignedInByteOrderWithVersionAndClientType) {
    // "0..." sorts before "1.0.0", "A..." between "1.0.0" and "IPHONE", "f..." after both.
    for (std::string token : {"0a1b2c3d4e5f60718293a4b5c6d7e8f9", "AB12", "f0e1d2c3b4a5968778695a4b3c2d1e0f"}) {
        SCOPED_TRACE(token);
        // Version, client type and token are sorted by bytes and the time stamp follows them
        // unsorted. For "AB12" the signed text is key, "1.0.0", "AB12", "IPHONE", time stamp.
        Fields f = signedEnvelope(settings, token);
        auto ok = postForm("/test/echo.action", f);
        EXPECT_EQ(parse(ok)["status"], "200");

        // The same values joined in the order they were sent do not verify (except when already sorted).
        std::string unsorted =
            settings.at("envelopeSigningKey").get<std::string>() + "1.0.0" + "IPHONE" + token + fieldOf(f, "timestamp");
        setField(f, "signature", md5(unsorted));
        auto res = postForm("/test/echo.action", f);
        // The token starting with "f" sorts after "IPHONE" because lower-case letters have higher
        // byte values than capitals. Its sent order is then also the sorted order, and the
        // signature verifies; the other two tokens get "401".
        bool alreadySorted = token > "IPHONE";
        EXPECT_EQ(parse(res)["status"], alreadySorted ? "200" : "401");
    }
}

TEST_F(SignatureTest, HeaderVariantsAreRecognisedAndVerified) {
    const std::string secret = settings.at("requestSigningSecret");
    // The member signature has this key at both ends, around the id and the name, and no time
    // stamp. An empty id is allowed and simply adds nothing to the text.
    const std::string memberKey = settings.at("memberSigningKey");
    const std::string imei = "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39";
    // The signature covers the name as it stands in the header, still escaped. The row that signs
    // the plain characters instead is refused.
    const std::string escapedName = "%E5%BC%A0%E4%BC%9F";  // 张伟 as the app escapes it
    const std::string stamp = nowMillis();
    struct Case {
        const char* name;
        httplib::Headers headers;
        // The variant follows from which headers are present, not from whether the signature fits,
        // so refused rows expect one too. With app-key it is Installation, and with only timestamp
        // and signature it is Plain.
        sandbox::HeaderVariant variant;
        bool accepted;
    };
    const Case cases[] = {
        {"installation", installationHeaders(settings, imei), sandbox::HeaderVariant::Installation, true},
        {"installation, signed with another key",
         {{"app-key", imei}, {"timestamp", stamp}, {"signature", md5(secret + "other" + stamp)}},
         sandbox::HeaderVariant::Installation,
         false},
        {"member",
         {{"Aid", "100861"}, {"AName", escapedName}, {"Sign", md5(memberKey + "100861" + escapedName + memberKey)}},
         sandbox::HeaderVariant::Member,
         true},
        {"member with a Latin name",
         {{"Aid", "300002"}, {"AName", "Anna%20Lee"}, {"Sign", md5(memberKey + "300002" + "Anna%20Lee" + memberKey)}},
         sandbox::HeaderVariant::Member,
         true},
        {"member without id",
         {{"Aid", ""}, {"AName", "18612345678"}, {"Sign", md5(memberKey + "" + "18612345678" + memberKey)}},
         sandbox::HeaderVariant::Member,
         true},
        {"member signed over the unescaped name",
         {{"Aid", "100861"}, {"AName", escapedName}, {"Sign", md5(memberKey + "100861" + "张伟" + memberKey)}},
         sandbox::HeaderVariant::Member,
         false},
        {"plain, checked against the envelope's imei",
         {{"timestamp", stamp}, {"signature", md5(secret + imei + stamp)}},
         sandbox::HeaderVariant::Plain,
         true},
        {"plain, another installation's signature",
         {{"timestamp", stamp}, {"signature", md5(secret + "someone-else" + stamp)}},
         sandbox::HeaderVariant::Plain,
         false},
        {"no signature headers", {{"User-Agent", "iOS"}}, sandbox::HeaderVariant::None, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The envelope is valid and carries the same imei in each row. A refusal is therefore due
        // to the headers, and the plain variant, which sends no app-key, can be checked against
        // the envelope's value.
        auto res = postForm("/test/echo.action", signedEnvelope(settings, "", "{}", imei), c.headers);
        Json reply = parse(res);
        if (c.accepted) {
            EXPECT_EQ(reply["status"], "200");
        } else {
            EXPECT_EQ(reply["status"], "401");
            EXPECT_EQ(reply["error_msg"]["msg"], "请求签名错误");
        }
        auto last = server->lastRequest("/test/echo.action");
        ASSERT_TRUE(last);
        EXPECT_EQ(last->variant, c.variant);
        EXPECT_EQ(last->headerSignatureValid, c.accepted);
    }
}

// Without the installation key in the envelope the plain variant's signature cannot be checked,
// so it cannot pass: any "signature" would do otherwise.
TEST_F(SignatureTest, PlainVariantWithoutImeiIsRefused) {
    Fields f = signedEnvelope(settings);
    // The imei is not covered by the envelope's signature, so taking it out leaves that signature
    // valid and the refusal comes from the header check.
    std::erase_if(f, [](auto& p) { return p.first == "imei"; });
    const std::string secret = settings.at("requestSigningSecret"), stamp = nowMillis();
    // The second value is the digest that would fit if a missing imei counted as an empty string.
    // It must fail just like the arbitrary first one.
    for (const std::string& signature : {std::string("0123"), md5(secret + "" + stamp)}) {
        auto res = postForm("/test/echo.action", f, {{"timestamp", stamp}, {"signature", signature}});
        EXPECT_EQ(parse(res)["status"], "401");
        EXPECT_EQ(parse(res)["error_msg"]["msg"], "请求签名错误");
        EXPECT_EQ(server->lastRequest("/test/echo.action")->variant, sandbox::HeaderVariant::Plain);
        EXPECT_FALSE(server->lastRequest("/test/echo.action")->headerSignatureValid);
    }
}

// A request recorded on the way is worth nothing a quarter of an hour later: the envelope's and the
// headers' time stamps must lie within the window around the sandbox's clock.
TEST_F(SignatureTest, TimeStampsOutsideTheWindowAreRefused) {
    // Milliseconds to seconds, the unit the sandbox's clock is set in.
    const double system = std::stod(nowMillis()) / 1000;
    struct Case {
        const char* name;
        double sandboxAhead;  // seconds the sandbox's clock is ahead of the client's
        bool accepted;
    } cases[] = {
        {"same time", 0, true},
        {"14 minutes old", 14 * 60, true},
        {"14 minutes early", -14 * 60, true},
        {"16 minutes old", 16 * 60, false},
        {"16 minutes early", -16 * 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The requests keep their real time stamps and the sandbox's clock is moved instead. Ahead
        // by 16 * 60 = 960 seconds, it sees a request made now as 16 minutes old. The cases stay a
        // minute off the limit, so the time the test itself takes does not tip them over.
        server->setClock([at = system + c.sandboxAhead] { return at; });
        Json reply = parse(postSigned("/test/echo.action"));
        if (c.accepted) {
            EXPECT_EQ(reply["status"], "200");
        } else {
            EXPECT_EQ(reply["status"], "401");
            // Expiry has a message of its own, which shows that the signatures were not what
            // failed.
            EXPECT_EQ(reply["error_msg"]["msg"], "请求已过期，请检查手机时间后重试");
        }
    }

    // A fresh envelope with stale installation headers, and the other way round.
    server->setClock([system] { return system; });
    // Twenty minutes back is 1,200 seconds, well outside the window. The cast to a whole number
    // matters because the time stamp is sent as plain digits, without a decimal point.
    std::string old = std::to_string(static_cast<long long>((system - 20 * 60) * 1000));
    Fields fresh = signedEnvelope(settings);
    EXPECT_EQ(parse(postForm("/test/echo.action", fresh,
                             installationHeaders(settings, "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39", old)))["status"],
              "401");
    Fields stale = signedEnvelope(settings);
    setField(stale, "timestamp", old);
    std::string key = settings.at("envelopeSigningKey");
    // The time stamp is part of the signed text, so the envelope is signed again after the change.
    // Otherwise it would be refused for its signature and say nothing about its age.
    setField(stale, "signature", md5(key + "1.0.0" + "IPHONE" + old));
    EXPECT_EQ(parse(postForm("/test/echo.action", stale))["status"], "401");
    std::erase_if(stale, [](auto& p) { return p.first == "timestamp"; });
    EXPECT_EQ(parse(postForm("/test/echo.action", stale))["status"], "401") << "no time stamp at all";

    // One request object sent again keeps its envelope: identical requests inside the window pass.
    Fields once = signedEnvelope(settings);
    // Kept in a variable so that the second request repeats the same header time stamp and
    // signature, not fresh ones.
    auto headers = installationHeaders(settings);
    EXPECT_EQ(parse(postForm("/test/echo.action", once, headers))["status"], "200");
    // 600 seconds is ten minutes, inside the window for envelope and headers alike, so the
    // repeated request passes.
    server->setClock([system] { return system + 600; });
    EXPECT_EQ(parse(postForm("/test/echo.action", once, headers))["status"], "200");
}

TEST_F(SignatureTest, HandlersGetTheParsedDataAndTheRoutePath) {
    auto res = postSigned("/test/echo.action", "", R"({"goodsId":"A1","qty":2,"name":"真丝围巾"})");
    Json reply = parse(res);
    // qty comes back as the number 2, not as text, so types inside data survive the parsing.
    EXPECT_EQ(reply["data"]["data"], (Json{{"goodsId", "A1"}, {"qty", 2}, {"name", "真丝围巾"}}));
    EXPECT_EQ(reply["data"]["path"], "/test/echo.action");
    // No token was sent, so the handler runs with an empty userId: a valid signature is enough to
    // reach this route, and no session is needed.
    EXPECT_EQ(reply["data"]["userId"], "");
}

}  // namespace sandboxtest
