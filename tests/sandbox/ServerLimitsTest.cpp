// What a hostile or careless client can do to the sandbox's server: hold connections open, send
// bodies beyond the limit, fill the recorded-request log.
#include "SandboxTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <thread>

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
    // Whether the server has closed it (an idle connection gets nothing else), waiting at most
    // `waitMs` for that.
    bool closedByServer(int waitMs) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0) return false;
        char byte = 0;
        return ::recv(fd_, &byte, 1, MSG_PEEK) <= 0;
    }
    // What the server answers before it closes or the answer holds `until`.
    std::string readUntil(const std::string& until) {
        std::string got;
        char buffer[4096];
        while (got.find(until) == std::string::npos) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0) break;
            ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }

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

// A multipart body that breaks off is a bad request, not a large one.
TEST_F(ServerLimitsTest, AMultipartBodyWithoutItsEndIsABadRequest) {
    const std::string type = "multipart/form-data; boundary=vtparts";
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    const Case cases[] = {
        {"no closing boundary", "--vtparts\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhello", 400},
        {"cut inside a part's head", "--vtparts\r\nContent-Disposition: form-da", 400},
        {"bytes before any part", "hello there", 400},
        {"whole", "--vtparts\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhello\r\n--vtparts--\r\n", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto res = client->Post("/test/echo.action", c.body, type);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
    }
    EXPECT_EQ(server->requestsTo("/test/echo.action").size(), 1u) << "only the whole body reached the route";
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

// A client's idle connections beyond its bound are closed, those waiting longest first, so 1,500 of
// them leave workers for a new request, and the ones kept still serve.
TEST_F(ServerLimitsTest, AClientsIdleConnectionsAreBoundedLongestWaitingClosedFirst) {
    constexpr int kIdle = 1500, kBound = 64;
    // Both ends of every connection live in this process.
    rlimit files{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
    if (files.rlim_cur < 4 * kIdle && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4 * kIdle);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &files), 0);
    }
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(idle.back()->connected()) << i;
    }
    EXPECT_TRUE(idle.front()->closedByServer(60000)) << "the longest waiting connection stays open";

    httplib::Client fresh("127.0.0.1", port);
    fresh.set_read_timeout(60, 0);
    auto res = fresh.Get("/ping");
    ASSERT_TRUE(res) << "a new request waited behind idle connections";
    EXPECT_EQ(res->body, "pong");

    // Every connection reaches a worker in the end; then at most the bound of them are open.
    std::vector<int> open;
    auto countOpen = [&] {
        open.clear();
        for (int i = 0; i < kIdle; ++i)
            if (!idle[size_t(i)]->closedByServer(0)) open.push_back(i);
        return open.size() <= size_t(kBound);
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!countOpen() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_LE(open.size(), size_t(kBound));
    ASSERT_FALSE(open.empty()) << "the newest connections are kept";
    // The server orders connections as it accepts them; on a busy machine a connection whose handshake
    // was retried is accepted after dozens opened later, so only the older half is sure to be closed.
    EXPECT_GE(open.front(), kIdle / 2) << "an old connection outlived newer ones";

    auto& kept = *idle[size_t(open.back())];
    kept.write("GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_NE(kept.readUntil("pong").find("pong"), std::string::npos) << "a kept connection still serves";
    idle.clear();
}

}  // namespace sandboxtest
