// What a hostile or careless client can do to the sandbox's server: hold connections open, send
// bodies beyond the limit, fill the recorded-request log.
#include "SandboxTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sandboxtest {

namespace {

// A TCP connection to the sandbox that sends only what it is told to.
class RawConnection {
public:
    explicit RawConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawConnection() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    bool connected() const { return connected_; }
    void write(const std::string& bytes) { (void)!::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

private:
    int fd_ = -1;
    bool connected_ = false;
};

}  // namespace

class ServerLimitsTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        server->route("POST", "/test/echo.action", [](const sandbox::Context& ctx) {
            return sandbox::Context::ok({{"form", ctx.request.form.size()}});
        });
    }
};

// Connections that say nothing, or stop half-way through their head, must not hold up others.
TEST_F(ServerLimitsTest, IdleAndHalfSentConnectionsHoldUpNoOne) {
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 18; ++i) idle.push_back(std::make_unique<RawConnection>(port));
    for (int i = 0; i < 4; ++i) {
        auto half = std::make_unique<RawConnection>(port);
        half->write("POST /test/echo.action HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Le");
        idle.push_back(std::move(half));
    }
    for (const auto& c : idle) ASSERT_TRUE(c->connected());

    httplib::Client quick("127.0.0.1", port);
    quick.set_connection_timeout(3, 0);
    quick.set_read_timeout(3, 0);
    for (int i = 0; i < 3; ++i) {
        auto res = quick.Get("/ping");
        ASSERT_TRUE(res) << "request " << i << " waited behind idle connections";
        EXPECT_EQ(res->body, "pong");
    }
    idle.clear();  // closed before the server stops, which waits for its connections
}

TEST_F(ServerLimitsTest, BodiesOverTheLimitAreRefusedWhole) {
    restartWith([](Json& s) { s["sandbox"]["maxBodyBytes"] = 2000; });
    server->route("POST", "/test/echo.action", [](const sandbox::Context& ctx) {
        return sandbox::Context::ok({{"form", ctx.request.form.size()}});
    });
    Fields small = signedEnvelope(settings);
    setField(small, "note", std::string(500, 'a'));
    Fields big = signedEnvelope(settings);
    setField(big, "note", std::string(3000, 'a'));

    auto ok = postForm("/test/echo.action", small);
    ASSERT_TRUE(ok);
    EXPECT_EQ(parse(ok)["status"], "200");

    server->clearRequests();
    auto refused = postForm("/test/echo.action", big);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 413);
    httplib::MultipartFormDataItems items = {{"note", std::string(3000, 'b'), "", ""}};
    auto refusedParts = client->Post("/test/echo.action", installationHeaders(settings), items);
    ASSERT_TRUE(refusedParts);
    EXPECT_EQ(refusedParts->status, 413);
    EXPECT_TRUE(server->requestsTo("/test/echo.action").empty()) << "no route answered a cut-off body";
}

TEST_F(ServerLimitsTest, TheLogKeepsTheStartOfLargeBodiesAndTheLatestRequests) {
    restartWith([](Json& s) {
        s["sandbox"]["recordedBodyBytes"] = 200;
        s["sandbox"]["recordedRequests"] = 5;
    });
    server->route("POST", "/test/echo.action", [](const sandbox::Context& ctx) {
        return sandbox::Context::ok({{"last", ctx.field("last")}});
    });
    Fields f = signedEnvelope(settings);
    setField(f, "note", std::string(1000, 'n'));
    setField(f, "last", "end");
    Json reply = parse(postForm("/test/echo.action", f));
    EXPECT_EQ(reply["data"]["last"], "end") << "the route reads the whole body";
    auto rec = server->lastRequest("/test/echo.action");
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->body.size(), 200u);
    EXPECT_TRUE(rec->bodyTruncated);
    EXPECT_EQ(rec->field("last"), "end") << "the envelope is read before the body is cut";

    for (int i = 0; i < 8; ++i) ASSERT_TRUE(client->Get("/ping"));
    auto all = server->requests();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all.back().sequence, 9u);
}

// Large bodies leave only their start in the log, in memory as well as in what it shows.
TEST_F(ServerLimitsTest, TheLogHoldsLittleMemoryAfterLargeBodies) {
    for (int i = 0; i < 10; ++i) {
        Fields f = signedEnvelope(settings);
        setField(f, "note", std::string(1 << 20, 'n'));
        ASSERT_TRUE(postForm("/test/echo.action", f));
    }
    EXPECT_LT(server->recordedBytes(), 4u << 20);
}

// Six hundred connections that say nothing: requests are still answered at once.
TEST_F(ServerLimitsTest, HundredsOfIdleConnectionsHoldUpNoOne) {
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 600; ++i) idle.push_back(std::make_unique<RawConnection>(port));
    for (const auto& c : idle) ASSERT_TRUE(c->connected());
    httplib::Client quick("127.0.0.1", port);
    quick.set_connection_timeout(3, 0);
    quick.set_read_timeout(3, 0);
    for (int i = 0; i < 3; ++i) {
        auto res = quick.Get("/ping");
        ASSERT_TRUE(res) << "request " << i << " waited behind idle connections";
        EXPECT_EQ(res->body, "pong");
    }
    idle.clear();
}

}  // namespace sandboxtest
