/*
 * Checks what the server keeps of each request it receives: raw body, decoded fields, multipart
 * parts, parsed data, signature verdict and sequence. The tests send to the fixture's upload route
 * or to built-in paths, then read the record back through lastRequest or the waiting calls. Form,
 * multipart and JSON bodies all carry the same signed envelope, so each test shows that one more
 * encoding leads to the same fields.
 */
#include "SandboxTestSupport.h"

#include <future>

namespace sandboxtest {

class RecordingTest : public SandboxTest {
protected:
    void SetUp() override {
        // The base class creates and starts the server, so it must run before a route can be
        // added.
        SandboxTest::SetUp();
        // The handler ignores its input and answers ok, which leaves the record as the thing under
        // test.
        server->route(
            "POST", "/test/upload.action", [](const sandbox::Context&) { return sandbox::Context::ok(); },
            sandbox::RouteOptions::open());
    }
};

TEST_F(RecordingTest, FormFieldsKeepTheirOrderAndTheEnvelopeIsParsed) {
    // The space, '&' and '+' in these values have a meaning of their own in form encoding, so
    // decoding too little or twice would change them.
    Fields f = signedEnvelope(settings, "", R"({"keyword":"真丝 围巾&披肩","page":1})");
    f.emplace_back("goodsName", "羊绒大衣 + 围巾");
    // Sorts before goodsName but is sent after it, so a record kept in sorted order would fail the
    // comparison with f.
    f.emplace_back("aField", "z");
    auto res = postForm("/test/upload.action?from=home&tab=2", f);
    ASSERT_TRUE(res);

    auto r = server->lastRequest("/test/upload.action");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->method, "POST");
    EXPECT_EQ(r->target, "/test/upload.action?from=home&tab=2");
    EXPECT_EQ(r->query, (sandbox::Fields{{"from", "home"}, {"tab", "2"}}));
    EXPECT_EQ(r->form, f);
    EXPECT_EQ(r->body, formBody(f));
    EXPECT_EQ(r->field("goodsName"), "羊绒大衣 + 围巾");
    EXPECT_EQ(r->data["keyword"], "真丝 围巾&披肩");
    EXPECT_TRUE(r->signatureValid);
    EXPECT_EQ(r->variant, sandbox::HeaderVariant::Installation);
    EXPECT_EQ(r->header("user-agent").value_or(""), "iOS");
    EXPECT_EQ(r->header("App-Key").value_or(""), "f3886d634998495708e2c88d519f32ff");
    // cpp-httplib can add REMOTE_ADDR to a request's headers on the server side. The client never
    // sent it, so the record must not show it.
    EXPECT_FALSE(r->header("REMOTE_ADDR"));
}

TEST_F(RecordingTest, MultipartPartsAreKeptInOrderWithTheirBytes) {
    // The length is given because the bytes contain NULs: without it the string would end after
    // the first 8 bytes instead of holding all 16.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const std::string raw("\0\x01\x02", 3);
    httplib::MultipartFormDataItems items;
    for (const auto& [k, v] : signedEnvelope(settings)) items.push_back({k, v, "", ""});
    items.push_back({"photo", png, "upload.jpg", "image/png"});
    items.push_back({"blob", raw, "", "application/octet-stream"});
    items.push_back({"remark", "第二张", "", ""});
    auto res = client->Post("/test/upload.action", installationHeaders(settings), items);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);

    auto r = server->lastRequest("/test/upload.action");
    ASSERT_TRUE(r);
    // Stops the test on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(r->parts.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(r->parts[i].name, items[i].name);
        EXPECT_EQ(r->parts[i].bytes, items[i].content);
        EXPECT_EQ(r->parts[i].filename, items[i].filename);
        EXPECT_EQ(r->parts[i].contentType, items[i].content_type);
    }
    EXPECT_EQ(r->part("photo")->bytes, png);
    EXPECT_EQ(*r->formField("remark"), "第二张");
    // formField finds the plain part "remark" but not "photo", which was sent with a file name;
    // part() reaches that one.
    EXPECT_FALSE(r->formField("photo"));
    EXPECT_TRUE(r->signatureValid);
    EXPECT_EQ(r->field("clientType"), "IPHONE");
}

TEST_F(RecordingTest, JsonBodyIsTheEnvelope) {
    Json envelope = Json::object();
    for (const auto& [k, v] : signedEnvelope(settings, "", R"({"orderId":"M20261213001"})")) envelope[k] = v;
    // Added after signing, and the signature is still expected to hold below. The envelope keeps
    // the number 20, while field() gives the text "20".
    envelope["pageSize"] = 20;  // a number in the body is read as its digits
    const std::string body = envelope.dump();
    auto res = client->Post("/test/upload.action", installationHeaders(settings), body, "application/json;");
    ASSERT_TRUE(res);

    auto r = server->lastRequest("/test/upload.action");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, body);
    EXPECT_EQ(r->contentType, "application/json;");
    EXPECT_TRUE(r->form.empty());
    EXPECT_EQ(r->envelope, envelope);
    EXPECT_EQ(r->field("pageSize"), "20");
    EXPECT_EQ(r->data["orderId"], "M20261213001");
    EXPECT_TRUE(r->signatureValid);
}

TEST_F(RecordingTest, RequestsAreNumberedClearedAndAwaited) {
    ASSERT_TRUE(client->Get("/ping"));
    ASSERT_TRUE(client->Get("/ping"));
    auto all = server->requests();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_LT(all[0].sequence, all[1].sequence);
    EXPECT_EQ(server->requestsTo("/ping").size(), 2u);

    server->clearRequests();
    EXPECT_TRUE(server->requests().empty());
    EXPECT_FALSE(server->lastRequest("/ping"));
    // One millisecond is enough: nothing is being sent, so the wait can only run out.
    EXPECT_FALSE(server->waitForRequests(1, std::chrono::milliseconds(1)));

    // Fire and forget from another thread; the test waits on the server, not on the caller.
    auto sender = std::async(std::launch::async, [port = port] {
        // The thread has its own client, so the fixture's is not shared, and port is copied into
        // the lambda.
        httplib::Client other("127.0.0.1", port);
        for (int i = 0; i < 3; ++i) other.Get("/collector/xclk/sk?data=%7B%22key_words%22%3A%22%E8%8C%B6%22%7D");
    });
    // The sender may still be running here, so the count below is reliable only after this wait
    // for the third record.
    EXPECT_TRUE(server->waitForRequestsTo("/collector/xclk/sk", 3));
    EXPECT_EQ(server->requests().size(), 3u);
    auto sk = server->waitForRequest("/collector/xclk/sk");
    // An early return here is still orderly: the future from std::async blocks in its destructor
    // until the sender has finished.
    ASSERT_TRUE(sk);
    EXPECT_EQ(sk->data["key_words"], "茶");
    sender.get();
}

}  // namespace sandboxtest
