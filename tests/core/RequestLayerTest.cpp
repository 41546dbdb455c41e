/*
 * Sends requests through the app's real transport to a local test server and checks both ends: the
 * fields, headers and body the server recorded, and the outcome the screen's block received. A
 * test prepares the sign-in state, clock and scripted replies first, then sends a ProbeRequest,
 * lets the loop run until an answer arrives, and reads the server's record. Envelope fields such
 * as the token and time stamp are settled at sending, so state changed between two sends shows up
 * in the second. Replies handled centrally skip the block and are seen through endedSilently and
 * the recorded seam calls.
 */
#include <algorithm>
#include <atomic>

#include "core/AppInfo.h"
#include "core/Constants.h"
#include "core/RWBaseRequest.h"
#include "core/StringAddition.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Url.h"
#include "platform/net/ReplyCache.h"
#include "support/AppTestEnv.h"

#include <httplib.h>

#include <thread>

namespace {

// A small request whose path, method and fields the tests choose freely, while envelope, signing
// and sending stay those of the base class.
class ProbeRequest : public RWBaseRequest {
public:
    FND_CREATE(ProbeRequest)
    explicit ProbeRequest(const std::string& path, const std::string& method = "POST") {
        interfaceURL = kGatewayBase() + "/" + path;
        httpMethod = method;
    }
    // Unset means that no "data" field is sent at all; an empty object is still sent, as "{}".
    std::optional<fnd::Value> data;
    std::string keyword;
    fnd::Value extra = fnd::Value::object();

    std::optional<fnd::Value> getDataDictionary() override { return data; }
    fnd::Value* getJsonDictionary() override {
        // The base builds the envelope and the fields below are written straight into it through
        // the pointer, so they travel with it however the request is encoded.
        fnd::Value* env = RWBaseRequest::getJsonDictionary();
        putIfLength(*env, "keyword", keyword);
        // Extras go in last and replace a field of the same name.
        for (auto it = extra.begin(); it != extra.end(); ++it) (*env)[it.key()] = it.value();
        return env;
    }
};

// One send's outcome as the screen's block saw it.
struct Outcome {
    // A count rather than a flag: tests tell apart a block never called, called once, and called
    // for each of two sends.
    int calls = 0;
    RequestResult result;
    std::optional<fnd::Error> error;
};

RWBaseRequest::ResultBlock recordInto(std::shared_ptr<Outcome> out) {
    // The block holds a share of the outcome, so a late reply still has a valid place to write
    // even if the test has dropped its own pointer.
    return [out](const RequestResult& r, const std::optional<fnd::Error>& e) {
        ++out->calls;
        out->result = r;
        out->error = e;
    };
}

// Works out the expected signature without the app's signing code: the values are sorted by byte,
// joined, and hashed as key, values, stamp. Signed out, the joined part is "1.0.0IPHONE". The list
// is taken by value because sorting changes it.
std::string independentEnvelopeSignature(const std::string& key, std::vector<std::string> values,
                                         const std::string& stamp) {
    std::sort(values.begin(), values.end());
    std::string joined;
    for (auto& v : values) joined += v;
    return fnd::crypto::hex(fnd::crypto::md5(key + joined + stamp));
}

}  // namespace

class RequestLayer : public AppTestEnv {
protected:
    std::shared_ptr<Outcome> send(const std::shared_ptr<RWBaseRequest>& req) {
        auto out = std::make_shared<Outcome>();
        req->sendReuqest(recordInto(out));
        return out;
    }
    // Waits for the block, so it does not suit replies that are handled centrally or cancelled;
    // those tests call send and wait on endedSilently themselves. The number of requests only goes
    // into the failure message.
    std::shared_ptr<Outcome> sendAndWait(const std::shared_ptr<RWBaseRequest>& req, size_t expectRequests) {
        auto out = send(req);
        EXPECT_TRUE(runUntil([&] { return out->calls > 0; })) << "no callback after " << expectRequests << " requests";
        return out;
    }
};

TEST_F(RequestLayer, SignedOutEnvelopeIsSignedOverVersionClientTypeAndTimeStamp) {
    fnd::UserDefaults::standard().setBool(kIsLogin, false);
    // A token still in the keychain must not be sent once the login flag is down; the flag
    // decides, not the presence of a token.
    KXUserInfo::setStoredToken(std::string("leftover-token"));
    auto req = ProbeRequest::create("test/probe.action");
    req->businessType = "01";
    auto out = sendAndWait(req, 1);
    auto rec = server->lastRequest("/test/probe.action");
    ASSERT_TRUE(rec);
    EXPECT_FALSE(rec->hasField("token"));
    EXPECT_FALSE(rec->hasField("userId"));
    EXPECT_EQ(rec->field("version"), "1.0.0");
    EXPECT_EQ(rec->field("clientType"), "IPHONE");
    EXPECT_EQ(rec->field("clientVersion"), kAppShortVersion());
    EXPECT_EQ(rec->field("businessType"), "01");
    EXPECT_EQ(rec->field("imei"), DVHttpManager::getInstantane().appKey());
    // The stamp is the test clock in milliseconds.
    EXPECT_EQ(rec->field("timestamp"), "1767225600000");
    EXPECT_EQ(rec->field("signature"),
              independentEnvelopeSignature(setting("envelopeSigningKey"), {"1.0.0", "IPHONE"}, "1767225600000"));
    EXPECT_TRUE(rec->signatureValid);

    // A pretended version (the simulator's --version) is the one the envelope carries.
    AppInfo::overrideShortVersion("3.1.0");
    sendAndWait(ProbeRequest::create("test/probe.action"), 1);
    // The override outlives the request, so it is taken back here, before other requests can pick
    // it up.
    AppInfo::overrideShortVersion(std::nullopt);
    EXPECT_EQ(server->lastRequest("/test/probe.action")->field("clientVersion"), "3.1.0");
    // The second request got a number of its own and left this one's tag alone.
    EXPECT_EQ(req->tag, 1001);
}

TEST_F(RequestLayer, TokenTakesItsPlaceInTheSortedSignature) {
    // A token beginning with a lower-case letter sorts after "1.0.0" and "IPHONE"; one beginning with 0 before.
    for (std::string token : {"abc123", "0abc", "Zed"}) {
        // signIn leaves a token of its own in the keychain, so the one under test has to be set
        // after it.
        signIn("100861");
        KXUserInfo::setStoredToken(token);
        auto req = ProbeRequest::create("test/probe.action");
        sendAndWait(req, 1);
        auto rec = server->lastRequest("/test/probe.action");
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->field("token"), token);
        EXPECT_EQ(rec->field("userId"), "100861");
        // The sort is by byte, so capitals come before small letters: "Zed" follows "IPHONE", and
        // "0abc" goes ahead of "1.0.0".
        EXPECT_EQ(rec->field("signature"),
                  independentEnvelopeSignature(setting("envelopeSigningKey"), {"1.0.0", "IPHONE", token},
                                               rec->field("timestamp")))
            << token;
        EXPECT_TRUE(rec->signatureValid) << token;
    }
}

TEST_F(RequestLayer, SignedInWithEmptyTokenSendsUserIdOnly) {
    signIn("100861");
    // An empty token counts as none: the field is left out rather than sent empty, while the
    // member's id still goes.
    KXUserInfo::setStoredToken(std::string());
    auto req = ProbeRequest::create("test/probe.action");
    sendAndWait(req, 1);
    auto rec = server->lastRequest("/test/probe.action");
    ASSERT_TRUE(rec);
    EXPECT_FALSE(rec->hasField("token"));
    EXPECT_EQ(rec->field("userId"), "100861");
}

TEST_F(RequestLayer, EverySendSignsAfreshAndKeepsTheRequestsOwnFields) {
    server->route("POST", "/test/probe.action", [](const sandbox::Context&) { return sandbox::Context::ok(); });
    auto req = ProbeRequest::create("test/probe.action");
    req->keyword = "手机";
    sendAndWait(req, 1);
    auto first = server->lastRequest("/test/probe.action");
    EXPECT_FALSE(first->hasField("data"));
    EXPECT_EQ(first->field("timestamp"), "1767225600000");

    // Sixteen minutes later the same object is sent again: a new stamp the server accepts.
    req->data = fnd::Value::object();
    clock->set(clock->now() + 16 * 60);
    auto late = sendAndWait(req, 2);
    EXPECT_FALSE(late->error) << late->error->domain;
    auto second = server->lastRequest("/test/probe.action");
    // Sixteen minutes are 960 seconds, so the stamp grows by 960000 from 1767225600000.
    EXPECT_EQ(second->field("timestamp"), "1767226560000");
    EXPECT_NE(second->field("signature"), first->field("signature"));
    EXPECT_TRUE(second->signatureValid);
    EXPECT_EQ(second->field("keyword"), "手机");
    EXPECT_EQ(second->field("data"), "{}");
    // The tag belongs to the request object and not to one send, so it stays the same through
    // every resend here.
    EXPECT_EQ(req->tag, 1001);

    req->cancel();
    req->data = fnd::Value{{"city", "深圳/南山"}, {"price", "12.5"}};
    sendAndWait(req, 3);
    auto third = server->lastRequest("/test/probe.action");
    // Data travels as compact JSON text, with the slash and the Chinese characters written as they
    // are rather than escaped.
    EXPECT_EQ(third->field("data"), R"({"city":"深圳/南山","price":"12.5"})");
    EXPECT_EQ(req->tag, 1001);
}

TEST_F(RequestLayer, ARequestFirstSentSignedOutCarriesTheTokenOnceSignedIn) {
    fnd::UserDefaults::standard().setBool(kIsLogin, false);
    // Made while signed out on purpose: what counts is the state when it is sent, not when it was
    // created.
    auto req = ProbeRequest::create("test/probe.action");
    sendAndWait(req, 1);
    auto before = server->lastRequest("/test/probe.action");
    EXPECT_FALSE(before->hasField("token"));
    EXPECT_FALSE(before->hasField("userId"));

    signIn("100861");
    KXUserInfo::setStoredToken(std::string("tok-after"));
    sendAndWait(req, 2);
    auto after = server->lastRequest("/test/probe.action");
    EXPECT_EQ(after->field("token"), "tok-after");
    EXPECT_EQ(after->field("userId"), "100861");
    EXPECT_EQ(after->field("signature"),
              independentEnvelopeSignature(setting("envelopeSigningKey"), {"1.0.0", "IPHONE", "tok-after"},
                                           after->field("timestamp")));

    // Signed out again: the token goes.
    fnd::UserDefaults::standard().setBool(kIsLogin, false);
    // This object has already carried a token and an id, so the envelope must drop them again;
    // merely not adding them would leave the old ones in place.
    sendAndWait(req, 3);
    auto out = server->lastRequest("/test/probe.action");
    EXPECT_FALSE(out->hasField("token"));
    EXPECT_FALSE(out->hasField("userId"));
}

TEST_F(RequestLayer, ARequestMadeAsOneMemberAndSentAsAnotherCarriesOnlyTheSecond) {
    signIn("100861");
    KXUserInfo::setStoredToken(std::string("tok-first"));
    // Created while the first member is signed in, yet nothing of that member may be sent after
    // the switch.
    auto req = ProbeRequest::create("test/probe.action");
    auto named = ProbeRequest::create("test/probe.action");
    named->userId = "100864";  // an order's buyer, named by the caller

    signIn("100862");
    KXUserInfo::setStoredToken(std::string("tok-second"));
    sendAndWait(req, 1);
    auto rec = server->lastRequest("/test/probe.action");
    EXPECT_EQ(rec->field("token"), "tok-second");
    EXPECT_EQ(rec->field("userId"), "100862");

    sendAndWait(named, 2);
    rec = server->lastRequest("/test/probe.action");
    // The token always follows the session, while an id set by the caller is kept, so the two may
    // belong to different members here.
    EXPECT_EQ(rec->field("token"), "tok-second");
    EXPECT_EQ(rec->field("userId"), "100864");
}

struct ReplyCase {
    const char* name;
    sandbox::Scripted scripted;
    // Zero means the reply is dealt with centrally and the screen's block is not told.
    int blockCalls;
    std::optional<std::string> errorDomain;
    // Compared only when an error domain is expected; the other rows leave it at 0.
    int64_t errorCode;
    // The prompts in the order they must happen; an empty list also requires that none were shown.
    std::vector<std::string> seamCalls;
};

TEST_F(RequestLayer, RepliesMapToOutcomesAndCentralPrompts) {
    using sandbox::Scripted;
    // Status "200", "0" or none at all is success. "918" and "-1" go to central prompts, and the
    // other statuses listed become an error whose code is the status, with a stock message when
    // the reply has none. Text that is not JSON gives the fixed code 100000, while an array passes
    // as success.
    std::vector<ReplyCase> cases = {
        {"success text status", Scripted::reply("200", ""), 1, std::nullopt, 0, {}},
        {"success zero", Scripted::reply("0", ""), 1, std::nullopt, 0, {}},
        {"not a paid member", Scripted::reply("918", "升级"), 0, std::nullopt, 0, {"showUpGrade", "dismiss"}},
        {"signed in elsewhere", Scripted::reply("-1", "别处登录"), 0, std::nullopt, 0, {"loginOther:YES", "dismiss"}},
        {"business failure", Scripted::reply("500", "库存不足"), 1, "库存不足", 500, {}},
        {"failure without message", Scripted::withJson({{"status", "500"}}), 1, "请求失败, 请稍后再试", 500, {}},
        {"numeric status is read as text", Scripted::withJson({{"status", 500}, {"msg", "x"}}), 1, "x", 500, {}},
        {"no status is success", Scripted::withJson({{"data", {{"a", 1}}}}), 1, std::nullopt, 0, {}},
        {"not JSON", Scripted::raw("<html>oops</html>"), 1, "服务器请求异常", 100000, {}},
        {"array reply", Scripted::withJson(fnd::Value::array({1, 2})), 1, std::nullopt, 0, {}},
    };
    for (auto& c : cases) {
        // The seam keeps adding to its list, so prompts from the case before would otherwise be
        // counted again.
        seam->calls.clear();
        server->script("/test/probe.action", c.scripted, 1);
        auto req = ProbeRequest::create("test/probe.action");
        // Zero can stand for "not called" because the central statuses in this table are 918 and
        // -1.
        int64_t central = 0;
        req->endedSilently = [&](SilentEnd, int64_t status) { central = status; };
        auto out = send(req);
        // Waits for either way out, since a reply handled centrally never calls the block.
        ASSERT_TRUE(runUntil([&] { return out->calls > 0 || central != 0; })) << c.name;
        EXPECT_EQ(out->calls, c.blockCalls) << c.name;
        EXPECT_EQ(seam->calls, c.seamCalls) << c.name;
        if (c.errorDomain) {
            ASSERT_TRUE(out->error) << c.name;
            EXPECT_EQ(out->error->domain, *c.errorDomain) << c.name;
            EXPECT_EQ(out->error->code, c.errorCode) << c.name;
        } else if (c.blockCalls) {
            EXPECT_FALSE(out->error) << c.name;
        }
        if (c.blockCalls == 0) {
            EXPECT_NE(central, 0) << c.name;
        }
    }
}

// A figure the app cannot read exactly, a negative price or a count out of range makes the whole
// reply a bad one, wherever it sits; other words and readable figures pass.
TEST_F(RequestLayer, RepliesWithUnreadableFiguresAreBadReplies) {
    // The rule goes by field name: a negative "salePrice" or "stock" spoils the reply, while a
    // "discount" of -5 and an "orderPayAmount" of -0.50 pass. An empty "totalFee" is no figure and
    // passes too.
    struct Case {
        const char* name;
        fnd::Value data;
        bool bad;
    } cases[] = {
        {"negative price in a list", {{"list", fnd::Value::array({{{"salePrice", "-13898.00"}}})}}, true},
        {"negative cash coupons", {{"salePoints", "-790"}}, true},
        {"letters around a price", {{"price", "abc25.00元x"}}, true},
        {"fourteen whole digits", {{"subTotal", "18446744073708.14"}}, true},
        {"line after the coupons", {{"amountAfterSpare", "1e30"}}, true},
        {"part of a cent", {{"orderPayAmount", "12.345"}}, true},
        {"largest quantity", {{"quantity", "9223372036854775807"}}, true},
        {"largest quantity as a number", {{"quantity", 9223372036854775807LL}}, true},
        {"favourites past a billion", {{"favorCount", "2147483647"}}, true},
        {"negative stock", {{"stock", "-1"}}, true},
        {"readable figures and other words",
         {{"price", "59.90"},
          {"quantity", "2"},
          {"favorCount", "1024"},
          {"total_fee", "12"},
          {"discount", "-5"},
          {"account", "abc"},
          {"totalFee", ""},
          {"orderPayAmount", "-0.50"},
          {"marketPrice", 6399}},
         false},
    };
    for (const auto& c : cases) {
        // The status says success, so only the figure itself can turn the reply into an error.
        server->script("/test/probe.action", sandbox::Scripted::withJson({{"status", "200"}, {"data", c.data}}), 1);
        auto out = sendAndWait(ProbeRequest::create("test/probe.action"), 1);
        if (c.bad) {
            ASSERT_TRUE(out->error) << c.name;
            EXPECT_EQ(out->error->domain, "服务器请求异常") << c.name;
            // Nothing of a bad reply is handed on, so a screen cannot show the readable part of
            // it.
            EXPECT_FALSE(out->result.response) << c.name;
        } else {
            EXPECT_FALSE(out->error) << c.name;
            EXPECT_TRUE(out->result.response) << c.name;
        }
    }
}

TEST_F(RequestLayer, ArrayReplyAndRawTextReachTheBlockAsThemselves) {
    server->script("/test/probe.action", sandbox::Scripted::withJson(fnd::Value::array({1, "a"})), 1);
    auto req = ProbeRequest::create("test/probe.action");
    auto out = sendAndWait(req, 1);
    ASSERT_TRUE(out->result.json);
    // The number 1 arrives as the text "1": numbers are turned into text inside arrays as well.
    EXPECT_EQ(*out->result.json, fnd::Value::array({"1", "a"}));

    server->script("/test/probe.action", sandbox::Scripted::raw("plain words"), 1);
    auto raw = ProbeRequest::create("test/probe.action");
    // With this off the body is not parsed, so words that would otherwise count as a bad reply
    // reach the block as text.
    raw->repIsJsonData = false;
    auto rawOut = sendAndWait(raw, 2);
    ASSERT_TRUE(rawOut->result.text);
    EXPECT_EQ(*rawOut->result.text, "plain words");
}

TEST_F(RequestLayer, ReplyNumbersArriveAsTextInTheReplyObject) {
    server->script("/test/probe.action",
                   sandbox::Scripted::withJson({{"status", 200}, {"code", 7}, {"data", {{"price", 12.50}}}}), 1);
    auto out = sendAndWait(ProbeRequest::create("test/probe.action"), 1);
    ASSERT_TRUE(out->result.response);
    // The reply object reads a status only from text, so this works because numbers are turned
    // into text before it is built.
    EXPECT_EQ(out->result.response->status, 200);
    EXPECT_EQ(out->result.response->code, 7);
    // A JSON number does not keep its trailing zero, so 12.50 comes out as "12.5" and must not be
    // shown as a price without formatting.
    EXPECT_EQ(out->result.response->jsonDic["data"]["price"], "12.5");
}

TEST_F(RequestLayer, TransportFailureCarriesTheNetworkDomainAndReleasesTheBlock) {
    server->script("/test/probe.action", sandbox::Scripted::drop(), 1);
    auto req = ProbeRequest::create("test/probe.action");
    auto out = sendAndWait(req, 1);
    ASSERT_TRUE(out->error);
    EXPECT_EQ(out->error->domain, "网络请求出现异常");
    // The exact code depends on how the connection failed, so only its being set is checked.
    EXPECT_NE(out->error->code, 0);
    // The request lets go of the block after a failure too; otherwise whatever the block captured
    // would live as long as the request.
    EXPECT_FALSE(req->requestResult);
    EXPECT_EQ(DVHttpManager::getInstantane().liveCount(), 0u);
}

TEST_F(RequestLayer, CancelAndCancelAllCallNoBlock) {
    // The delay keeps all four exchanges open until they are cancelled below.
    server->script("/test/probe.action", sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 4);
    auto& transport = DVHttpManager::getInstantane();
    std::vector<std::shared_ptr<Outcome>> outs;
    std::vector<std::shared_ptr<ProbeRequest>> reqs;
    std::vector<int> silent(4, 0);
    for (int i = 0; i < 4; ++i) {
        reqs.push_back(ProbeRequest::create("test/probe.action"));
        // The index is captured by value, since the loop variable has moved on by the time a
        // request ends.
        reqs.back()->endedSilently = [&silent, i](SilentEnd why, int64_t status) {
            EXPECT_EQ(why, SilentEnd::Cancelled);
            EXPECT_EQ(status, 0);
            ++silent[i];
        };
        outs.push_back(send(reqs.back()));
    }
    EXPECT_EQ(transport.liveCount(), 4u);
    reqs[0]->cancel();
    // Cancelling takes effect at once: the live table, the request's own state and the silent end
    // are all settled before the loop runs again.
    EXPECT_FALSE(transport.hasLiveRequest(reqs[0]->tag));
    EXPECT_FALSE(reqs[0]->inFlight());
    EXPECT_EQ(silent, (std::vector<int>{1, 0, 0, 0}));
    transport.cancelAll();  // as a sign-out does
    EXPECT_EQ(transport.liveCount(), 0u);
    EXPECT_EQ(silent, (std::vector<int>{1, 1, 1, 1}));
    // The condition is never true, so this runs the full 0.8 seconds, well past the 300 ms delay.
    runUntil([] { return false; }, 0.8);  // long enough for any stray reply to arrive
    for (auto& o : outs) EXPECT_EQ(o->calls, 0);
    // Cancelling a finished or an unknown exchange tells nobody again.
    transport.cancelRequestWithParamTag(reqs[1]->tag);
    transport.cancelRequestWithParamTag(0);
    reqs[2]->cancel();
    EXPECT_EQ(silent, (std::vector<int>{1, 1, 1, 1}));
    // A cancelled request can be sent again and answers.
    auto again = sendAndWait(reqs[3], 5);
    EXPECT_EQ(again->calls, 1);
    // An ordinary answer does not count as a silent end, so the figure stays at the one
    // cancellation.
    EXPECT_EQ(silent[3], 1);
}

TEST_F(RequestLayer, ResentRequestKeepsTheNewerExchangeInTheLiveTable) {
    auto req = ProbeRequest::create("test/probe.action");
    auto first = send(req);
    // The first request must have reached the server before the delay is scripted, or the delay
    // could fall on the wrong exchange.
    ASSERT_TRUE(runUntil([&] { return server->requests().size() == 1; }));
    server->script("/test/probe.action", sandbox::Scripted::delayed(std::chrono::milliseconds(600)), 1);
    // Both sends write into the same outcome, so the count rises to 1 with the quick reply and to
    // 2 with the slow one.
    req->sendReuqest(recordInto(first));
    ASSERT_TRUE(runUntil([&] { return first->calls == 1; }));
    // Both exchanges carry the same tag. The end of the older one must not remove the newer entry,
    // or the newer one could no longer be found for cancelling.
    EXPECT_TRUE(DVHttpManager::getInstantane().hasLiveRequest(req->tag));
    ASSERT_TRUE(runUntil([&] { return first->calls == 2; }));
    EXPECT_FALSE(DVHttpManager::getInstantane().hasLiveRequest(req->tag));
}

TEST_F(RequestLayer, GetCarriesTheEnvelopeInTheQueryAndFallsBackToTheCache) {
    std::atomic<int> served{0};
    server->route("GET", "/goods/list.action", [&](const sandbox::Context&) {
        int n = ++served;
        // The count goes into the reply, so a kept "1" can be told from a freshly served "2".
        return sandbox::Context::ok({{"served", std::to_string(n)}});
    });
    auto req = ProbeRequest::create("goods/list.action", "GET");
    req->keyword = "手机 壳&a=b";
    req->data = fnd::Value{{"page", "1"}};
    auto out = sendAndWait(req, 1);
    ASSERT_FALSE(out->error);
    auto rec = server->lastRequest("/goods/list.action");
    ASSERT_TRUE(rec);
    EXPECT_TRUE(rec->signatureValid);
    // Each value is escaped on its own: "&" and "=" in a value cannot add fields.
    EXPECT_NE(rec->target.find("keyword=%E6%89%8B%E6%9C%BA%20%E5%A3%B3%26a%3Db"), std::string::npos) << rec->target;
    EXPECT_EQ(rec->queryField("keyword") ? *rec->queryField("keyword") : "", "手机 壳&a=b");
    // If "a=b" had been joined in unescaped, the server would see an extra field named "a".
    EXPECT_FALSE(rec->queryField("a"));
    EXPECT_NE(rec->target.find("data=%7B%22page%22%3A%221%22%7D"), std::string::npos) << rec->target;

    server->script("/goods/list.action", sandbox::Scripted::drop(), 1);
    // The clock has not moved, so the envelope and the whole URL are the same as before, which is
    // what lets the kept reply answer for the dropped one.
    auto again = sendAndWait(req, 2);
    ASSERT_FALSE(again->error);
    EXPECT_EQ(again->result.response->jsonDic["data"]["served"], "1");
    // The server was not asked a second time, so the reply above can only be the kept one.
    EXPECT_EQ(served, 1);
    // Nothing is left on disk: no other request can ever send this URL again.
    EXPECT_FALSE(fnd::files::exists(net::ReplyCache::shared().folder()));

    // Signing out forgets what the request object kept.
    DVHttpManager::getInstantane().cleanCache();
    server->script("/goods/list.action", sandbox::Scripted::drop(), 1);
    auto afterSignOut = sendAndWait(req, 3);
    EXPECT_TRUE(afterSignOut->error);
    auto refreshed = sendAndWait(req, 4);
    ASSERT_FALSE(refreshed->error);

    // A new envelope (after cancel) has another URL, so nothing cached matches.
    req->cancel();
    // One second changes the stamp and with it the signature, so the URL differs from the one the
    // kept reply belongs to.
    clock->set(clock->now() + 1);
    server->script("/goods/list.action", sandbox::Scripted::drop(), 1);
    auto third = sendAndWait(req, 5);
    ASSERT_TRUE(third->error);
    EXPECT_EQ(third->error->domain, "网络请求出现异常");
}

// A server (or a network in between) that answers with a redirect to another host must not
// receive the envelope's token and user id, nor the member's signed headers.
TEST_F(RequestLayer, RedirectsToAnotherOriginAreNotFollowed) {
    // A second server on another port, and therefore another origin, that counts whatever reaches
    // it.
    httplib::Server elsewhere;
    // Atomic because the handlers run on the other server's threads while the test reads the count
    // here.
    std::atomic<int> stolen{0};
    elsewhere.Post(".*", [&](const httplib::Request&, httplib::Response& res) {
        ++stolen;
        res.set_content("{\"status\":\"200\"}", "application/json");
    });
    elsewhere.Get(".*", [&](const httplib::Request&, httplib::Response& res) {
        ++stolen;
        res.set_content("{\"status\":\"200\"}", "application/json");
    });
    // Lets the system pick a free port, so the test does not depend on one being unused.
    int otherPort = elsewhere.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { elsewhere.listen_after_bind(); });
    while (!elsewhere.is_running()) std::this_thread::yield();
    std::string target = "http://127.0.0.1:" + std::to_string(otherPort) + "/collect";
    server->route(
        "POST", "/order/moved.action",
        [&](const sandbox::Context&) {
            sandbox::Reply r = sandbox::Reply::text("");
            // A 307 asks the client to repeat the POST with its body, which here would hand over
            // the whole envelope.
            r.httpStatus = 307;
            r.location = target;
            return r;
        },
        sandbox::RouteOptions::open());
    server->route(
        "GET", "/order/moved.action",
        [&](const sandbox::Context&) {
            sandbox::Reply r = sandbox::Reply::text("");
            // For the GET the envelope sits in the query, and a followed redirect would go out
            // with the request's headers.
            r.httpStatus = 302;
            r.location = target;
            return r;
        },
        sandbox::RouteOptions::open());

    signIn("100861");
    for (const char* method : {"POST", "GET"}) {
        auto req = ProbeRequest::create("order/moved.action", method);
        // Type 3 adds the member's signed headers, so those are at stake as well as the envelope.
        req->interfaceType = 3;
        auto out = sendAndWait(req, 1);
        ASSERT_TRUE(out->error) << method;
        // A redirect counts as a bad answer from the server and not as a network failure.
        EXPECT_EQ(out->error->domain, "服务器请求异常") << method;
    }
    // Stopping makes the listening call return, so the join can finish; the count is read once no
    // handler can still change it.
    elsewhere.stop();
    serving.join();
    EXPECT_EQ(stolen.load(), 0);
}

TEST_F(RequestLayer, MultipartAndJsonBodiesAsTheServerReceivedThem) {
    auto upload = ProbeRequest::create("comment/upload.action");
    std::string png = "\x89PNG\r\n\x1a\nrest";
    // The length is given because the first byte is zero and would otherwise end the string at
    // once.
    std::string zero("\x00\x01\x02", 3);
    upload->extra["photo"] = fnd::Value::binary(std::vector<uint8_t>(png.begin(), png.end()));
    upload->extra["blob"] = fnd::Value::binary(std::vector<uint8_t>(zero.begin(), zero.end()));
    // A list of dictionaries is flattened: each inner entry becomes a part under its own key,
    // "pic1", and the list's name "pics" is not sent as a part.
    upload->extra["pics"] = fnd::Value::array({fnd::Value{{"pic1", fnd::Value::binary({0xFF, 0xD8, 0xFF})}}});
    upload->keyword = "好评";
    sendAndWait(upload, 1);
    auto rec = server->lastRequest("/comment/upload.action");
    ASSERT_TRUE(rec);
    auto* photo = rec->part("photo");
    ASSERT_TRUE(photo);
    // Recognised image bytes get this fixed file name, even for a PNG; the content type is the one
    // that follows the data.
    EXPECT_EQ(photo->filename, "upload.jpg");
    EXPECT_EQ(photo->contentType, "image/png");
    EXPECT_EQ(photo->bytes, png);
    auto* blob = rec->part("blob");
    ASSERT_TRUE(blob);
    // The first byte matches no known image type, so the part goes without a file name and its
    // bytes arrive unchanged.
    EXPECT_EQ(blob->filename, "");
    EXPECT_EQ(blob->bytes, zero);
    auto* pic = rec->part("pic1");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->contentType, "image/jpeg");
    EXPECT_FALSE(rec->part("pics"));
    EXPECT_EQ(rec->field("keyword"), "好评");
    // The signature covers version, client type, token and stamp, so added files and fields do not
    // affect it.
    EXPECT_TRUE(rec->signatureValid);

    auto json = ProbeRequest::create("order/submit.action");
    // Type 2 sends the envelope as one JSON body, which leaves the form empty.
    json->postType = 2;
    json->keyword = "a/b";
    sendAndWait(json, 2);
    auto jrec = server->lastRequest("/order/submit.action");
    ASSERT_TRUE(jrec);
    EXPECT_EQ(jrec->header("Content-Type").value_or(""), "application/json;");
    EXPECT_TRUE(jrec->form.empty());
    auto body = fnd::json::parse(jrec->body);
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)["keyword"], "a/b");
    // Looks at the raw body because an escaped slash would parse to the same text and slip past
    // the check above.
    EXPECT_NE(jrec->body.find("\"a/b\""), std::string::npos);
    EXPECT_TRUE(jrec->signatureValid);
}

TEST_F(RequestLayer, HeaderVariants) {
    auto& transport = DVHttpManager::getInstantane();
    auto installation = ProbeRequest::create("test/probe.action");
    sendAndWait(installation, 1);
    auto rec = server->lastRequest("/test/probe.action");
    // Without an interface type set, the request identifies the installation by its key and not
    // the member.
    EXPECT_EQ(rec->variant, sandbox::HeaderVariant::Installation);
    EXPECT_TRUE(rec->headerSignatureValid);
    EXPECT_EQ(rec->header("imei").value_or(""), "");  // sent empty; the server may drop an empty header
    EXPECT_EQ(rec->header("app-key").value_or(""), transport.appKey());
    EXPECT_EQ(rec->header("internal_version").value_or(""), "20150408001");
    EXPECT_EQ(rec->header("User-Agent").value_or(""), "iOS");
    EXPECT_EQ(rec->header("Accept-Charset").value_or(""), "UTF-8");

    auto signedOutMember = ProbeRequest::create("test/probe.action");
    // The member type without a signed-in member falls back to plain headers instead of sending an
    // empty identity.
    signedOutMember->interfaceType = 3;
    sendAndWait(signedOutMember, 2);
    rec = server->lastRequest("/test/probe.action");
    EXPECT_EQ(rec->variant, sandbox::HeaderVariant::Plain);
    EXPECT_TRUE(rec->headerSignatureValid);

    // A member without a legal name is named by the escaped phone; without an id, Aid is empty.
    auto user = signIn("100861");
    user->realName = std::string();
    user->userId.reset();
    user->mobilePhone = std::string("138 0013 8000");
    // The headers are built from the stored record, so the changed name, id and phone must be
    // saved before the request is sent.
    user->saveData();
    auto member = ProbeRequest::create("test/probe.action");
    member->interfaceType = 3;
    sendAndWait(member, 3);
    rec = server->lastRequest("/test/probe.action");
    EXPECT_EQ(rec->variant, sandbox::HeaderVariant::Member);
    EXPECT_TRUE(rec->headerSignatureValid);
    EXPECT_EQ(rec->header("Aid").value_or(""), "");
    EXPECT_EQ(rec->header("AName").value_or(""), "138 0013 8000");  // the server hands it over decoded
    std::string key = setting("memberSigningKey");
    // The hash covers key, id, name and key again, with the id empty here. The name goes in
    // escaped, "138%200013%208000", although the server shows it decoded.
    EXPECT_EQ(rec->header("Sign").value_or(""), fnd::crypto::md5Hex(key + "" + "138%200013%208000" + key));
}

TEST_F(RequestLayer, MemberRouteKnowsTheMemberOnlyByToken) {
    // The quantity is kept on the server under the member's id, so getting 3 back shows that the
    // token led to the right member.
    server->setCartQuantity("100861", 3);
    signIn("100861");
    auto req = ProbeRequest::create("cart/countUserCartQuantity.action");
    auto out = sendAndWait(req, 1);
    ASSERT_TRUE(out->result.response);
    EXPECT_EQ(out->result.response->jsonDic["data"]["totalQuantity"], "3");

    // A revoked token is "signed in elsewhere": handled centrally, block not called.
    server->revokeSession(*KXUserInfo::storedToken());
    auto again = ProbeRequest::create("cart/countUserCartQuantity.action");
    bool central = false;
    again->endedSilently = [&](SilentEnd, int64_t) { central = true; };
    auto out2 = send(again);
    // The block will not be called, so the silent end is the only thing to wait for.
    ASSERT_TRUE(runUntil([&] { return central; }));
    EXPECT_EQ(out2->calls, 0);
    EXPECT_EQ(seam->calls, (std::vector<std::string>{"loginOther:YES", "dismiss"}));
}

TEST_F(RequestLayer, InstallationKeySurvivesARestartAndFallsBackWhenTheKeychainIsUnavailable) {
    std::string key = DVHttpManager::getInstantane().appKey();
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Dropping both the transport and the keychain object means the key has to come back from what
    // was persisted.
    DVHttpManager::clean();
    fnd::Keychain::resetShared();
    EXPECT_EQ(DVHttpManager::getInstantane().appKey(), key);
    // Tags are counted per transport, so a new one begins at 1001 again, and tags are not unique
    // across restarts.
    EXPECT_EQ(DVHttpManager::getInstantane().getRequestTag(), 1001);

    DVHttpManager::clean();
    fnd::Keychain::shared().setUnavailable(true);
    // With the keychain unavailable the stored key cannot be read and a new one cannot be kept, so
    // each launch works with a key of its own.
    std::string run1 = DVHttpManager::getInstantane().appKey();
    DVHttpManager::clean();
    clock->set(clock->now() + 1);
    std::string run2 = DVHttpManager::getInstantane().appKey();
    EXPECT_NE(run1, key);
    EXPECT_NE(run1, run2);
    // The keychain is shared, so it is made available again for whatever uses it next.
    fnd::Keychain::shared().setUnavailable(false);
}

TEST_F(RequestLayer, GetUrlAndHelpers) {
    fnd::Value params = {{"a", "1"}, {"b", "x y"}, {"pic", fnd::Value::binary({1, 2})}};
    // Binary values have no place in a query and are left out, while the text values are escaped.
    EXPECT_EQ(DVHttpManager::serializeURLParamsHttpMethod("http://h/p", params, "GET"), "http://h/p?a=1&b=x%20y");
    EXPECT_EQ(
        DVHttpManager::serializeURLParamsHttpMethod("http://h/p", fnd::Value{{"pic", fnd::Value::binary({1})}}, "GET"),
        "http://h/p");
    // Only text values are written, so the number 5 disappears; turn a number into text first if
    // it has to be sent.
    EXPECT_EQ(DVHttpManager::stringFromDictionary({{"a", "x&y"}, {"n", 5}}), "a=x%26y");
    struct TypeCase {
        std::string bytes;
        std::optional<std::string> type;
    };
    // The first byte alone decides the type, and both 0x49 and 0x4D mean TIFF. Empty data has no
    // first byte and gives no type.
    for (auto& c : std::vector<TypeCase>{{"\x47", "image/gif"},
                                         {"\x49", "image/tiff"},
                                         {"\x4D", "image/tiff"},
                                         {"\x89", "image/png"},
                                         {"\xFF", "image/jpeg"},
                                         {"\x01", std::nullopt},
                                         {"", std::nullopt}})
        EXPECT_EQ(DVHttpManager::contentTypeForImageData(c.bytes), c.type);
}

TEST_F(RequestLayer, PropertiesListSkipsBookkeepingNames) {
    auto req = ProbeRequest::create("test/probe.action");
    req->businessType = "02";
    // Lists the request's own properties, not the envelope: the fields that steer sending are left
    // out, and "imei" is missing here although the envelope does carry it.
    auto d = req->getDicFromProperty();
    EXPECT_EQ(d["businessType"], "02");
    EXPECT_EQ(d["clientType"], "IPHONE");
    EXPECT_FALSE(d.contains("tag"));
    EXPECT_FALSE(d.contains("postType"));
    EXPECT_FALSE(d.contains("requestResult"));
    EXPECT_FALSE(d.contains("imei"));
}
