/*
 * Drives net::HttpClient against a local httplib server and checks both what the server received
 * and what the caller got back. A test builds a request, passes it to send with an Outcome that
 * records the callbacks, and turns the main run loop with runUntil until that outcome is done.
 * Handlers run on the server's threads, so what they record is guarded by mutexes and read back as
 * a copy. A gate holds /slow replies open until a test or the teardown releases it, which lets
 * tests act while a request is in flight.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "NetTestSupport.h"

using namespace nettest;
using net::HttpClient;
using net::HttpRequest;

// What the test server saw of the last request to /echo.
struct SeenRequest {
    // An empty method means that /echo has not been reached, and a test relies on this to show
    // that nothing was sent.
    std::string method, target, body;
    httplib::Headers headers;
    httplib::Params params;
    httplib::MultipartFormDataMap files;
    // The client's end of the connection: two requests that show the same port came over one
    // connection.
    int remotePort = 0;
};

// The routes set up here capture this, so the server must be gone before the members they use.
// TearDown sees to that by destroying it explicitly instead of leaving it to member destruction.
struct HttpClientTest : NetFixture {
    HttpClient client;
    Gate gate;
    // Held by pointer so that TearDown can destroy it at a chosen moment, between opening the gate
    // and the base class's own teardown.
    std::unique_ptr<LocalServer<>> server = std::make_unique<LocalServer<>>();
    std::mutex seenMutex;
    SeenRequest seen;
    std::mutex onceMutex;
    // Keys that /once has already answered. GET and POST share the set, so a key served to one
    // method counts as served for the other.
    std::set<std::string> onceServed;

    void SetUp() override {
        NetFixture::SetUp();
        auto& s = server->server;
        s.set_keep_alive_max_count(2);  // a kept connection is closed after two requests, not held at teardown
        // Each request overwrites the whole record, so a test has to call lastSeen() before it
        // sends its next request to /echo.
        auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> g(seenMutex);
            seen = SeenRequest{req.method, req.target, req.body, req.headers, req.params, req.files, req.remote_port};
            res.set_content("ok", "text/plain");
        };
        s.Get("/echo", echo);
        s.Post("/echo", echo);
        s.Put("/echo", echo);
        s.Delete("/echo", echo);
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Custom-Thing", "yes");
            res.set_content("{\"msg\":\"你好\"}", "application/json; charset=utf-8");
        });
        s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The captured digits are both the status and part of the body: /status/404 answers
            // 404 with "status 404".
            res.status = std::stoi(req.matches[1]);
            res.set_content("status " + std::string(req.matches[1]), "text/plain");
        });
        s.Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("n=" + std::string(req.matches[1]), "text/plain");
        });
        s.Get("/drop", [](const httplib::Request&, httplib::Response& res) {
            // Promises 100 bytes, sends 10, then hangs up.
            res.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write("0123456789", 10);
                // Returning false makes httplib give up on the reply with 90 bytes still owed,
                // which the client reports as code 18.
                return false;
            });
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Blocks this server thread until the gate opens. The reply is then really sent, so a
            // test can tell a cancelled request from one that was merely never answered.
            gate.wait();
            res.set_content("late", "text/plain");
        });
        s.Get(R"(/charset/(\w*))", [](const httplib::Request& req, httplib::Response& res) {
            std::string cs = req.matches[1];
            // "你好，世界" in GBK (the same bytes in GB2312 and GB18030), else UTF-8.
            bool gb = !cs.empty() && cs != "utf8";
            std::string body = gb ? "\xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7" : "你好，世界";
            // An empty name sends no charset parameter at all, to exercise the default. Other
            // names are declared as spelled in the path, so "GBK" and "gb2312" also vary the case;
            // "utf8" is declared as "UTF-8".
            std::string type = cs.empty() ? "text/plain" : "text/plain; charset=" + (cs == "utf8" ? "UTF-8" : cs);
            res.set_content(body, type.c_str());
        });
        // Answers once per path, then drops every later connection.
        s.Get(R"(/once/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            bool first;
            {
                std::lock_guard<std::mutex> g(onceMutex);
                // insert().second is true just for the first arrival of a key. Test and insertion
                // are one step under the lock, so two simultaneous requests can't both count as
                // first.
                first = onceServed.insert(req.matches[1]).second;
            }
            if (first) return res.set_content("fresh " + std::string(req.matches[1]), "text/plain");
            // Promises 100 bytes and sends none, so a repeated request fails in transport with the
            // same code 18 as /drop. An error status would not do here, because the client treats
            // any HTTP status as a completion.
            res.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
        });
        // The POST twin of the route above, there to show that a failed POST gets no stored reply
        // even when its request asks for the cache.
        s.Post(R"(/once/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            bool first;
            {
                std::lock_guard<std::mutex> g(onceMutex);
                first = onceServed.insert(req.matches[1]).second;
            }
            if (first) return res.set_content("fresh " + std::string(req.matches[1]), "text/plain");
            res.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
        });
        // Started after the routes above are registered, so a test's first request can't arrive
        // before its handler exists.
        server->begin();
    }

    void TearDown() override {
        // Must come first: a /slow handler still waiting at the gate would keep its server thread
        // busy while the server is being destroyed.
        gate.release();
        // Goes while the gate, the mutexes and the records that its handlers use are all still
        // alive.
        server.reset();
        NetFixture::TearDown();
    }

    std::string url(const std::string& path) const { return server->url(path); }

    // Returns a copy taken under the lock, so the caller can inspect it at leisure while server
    // threads go on writing to the original.
    SeenRequest lastSeen() {
        std::lock_guard<std::mutex> g(seenMutex);
        return seen;
    }

    // A request that completes after everything sent before it; its arrival
    // shows that earlier replies had every chance to be delivered.
    void runPastAMarker() {
        Outcome marker;
        send(client, get(url("/n/0")), marker);
        // A failed ASSERT here leaves just this helper. The calling test carries on, with the
        // failure recorded.
        ASSERT_TRUE(runUntil([&] { return marker.done(); }));
        // One more pass with no wait gives anything still queued on the loop its chance to run.
        fnd::RunLoop::main().runOnce(0);
    }
};

TEST_F(HttpClientTest, GetDeliversStatusBodyAndLowerCasedHeaders) {
    Outcome out;
    auto task = send(client, get(url("/hello")), out);
    // Starting a request calls nothing back on the spot. Until the loop turns, the request counts
    // as live and its task as unfinished.
    EXPECT_EQ(client.liveCount(), 1u);
    EXPECT_FALSE(task->isFinished());
    ASSERT_TRUE(runUntil([&] { return out.done(); }));
    ASSERT_TRUE(out.response);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.response->status, 200);
    EXPECT_EQ(out.response->body, "{\"msg\":\"你好\"}");
    // The server sent "X-Custom-Thing". Names are stored in lower case, so callers must look them
    // up that way.
    EXPECT_EQ(out.response->headers.at("x-custom-thing"), "yes");
    EXPECT_EQ(out.response->headers.at("content-type"), "application/json; charset=utf-8");
    EXPECT_FALSE(out.response->fromCache);
    EXPECT_TRUE(task->isFinished());
    EXPECT_FALSE(task->isCancelled());
    EXPECT_EQ(client.liveCount(), 0u);
}

TEST_F(HttpClientTest, RequestHeadersAreSentAsGiven) {
    HttpRequest r = get(url("/echo"));
    r.headers = {{"User-Agent", "iOS"},
                 {"Accept-Charset", "UTF-8"},
                 {"app-key", "0123abcd"},
                 {"Sign", "d41d8cd98f00b204e9800998ecf8427e"}};
    Outcome out;
    send(client, r, out);
    ASSERT_TRUE(runUntil([&] { return out.done(); }));
    ASSERT_TRUE(out.response);
    auto s = lastSeen();
    EXPECT_EQ(s.method, "GET");
    for (auto& [name, value] : r.headers) {
        // httplib matches header names without regard to case, so this checks presence and value,
        // not spelling. The count of one also rules out a duplicate added beside the caller's
        // header.
        ASSERT_EQ(s.headers.count(name), 1u) << name;
        EXPECT_EQ(s.headers.find(name)->second, value) << name;
    }
    EXPECT_EQ(s.headers.count("Expect"), 0u);
}

TEST_F(HttpClientTest, GetUrlIsUsedExactlyAsGiven) {
    // Mixes escapes with a bare colon, so any rewriting would show: escaping again would turn %2B
    // into %252B, and unescaping would turn it into a plus. The raw target is compared first, then
    // the values the server decodes from it.
    const std::string target = "/echo?data=%7B%22a%22:%221%22%7D&sign=a%2Bb%3D&name=%E5%BC%A0%20%E4%B8%89";
    Outcome out;
    send(client, get(url(target)), out);
    ASSERT_TRUE(runUntil([&] { return out.done(); }));
    ASSERT_TRUE(out.response);
    auto s = lastSeen();
    EXPECT_EQ(s.target, target);
    auto data = s.params.find("data");
    ASSERT_NE(data, s.params.end());
    EXPECT_EQ(data->second, "{\"a\":\"1\"}");
    EXPECT_EQ(s.params.find("sign")->second, "a+b=");
    EXPECT_EQ(s.params.find("name")->second, "张 三");
}

TEST_F(HttpClientTest, PostSendsFormFieldsUrlEncoded) {
    HttpRequest r = get(url("/echo"));
    r.method = "POST";
    r.formFields = {
        {"mobile", "13800138000"}, {"name", "张 三"}, {"sym", "a&b=c+d/e?"}, {"keep", "-._~"}, {"empty", ""}};
    Outcome out;
    send(client, r, out);
    ASSERT_TRUE(runUntil([&] { return out.done(); }));
    ASSERT_TRUE(out.response);
    auto s = lastSeen();
    EXPECT_EQ(s.method, "POST");
    // Fields keep their given order. A space becomes %20 and not a plus, the marks -._~ stay bare,
    // and an empty value still sends its name and equals sign.
    EXPECT_EQ(s.body, "mobile=13800138000&name=%E5%BC%A0%20%E4%B8%89&sym=a%26b%3Dc%2Bd%2Fe%3F&keep=-._~&empty=");
    EXPECT_EQ(s.headers.find("Content-Type")->second, "application/x-www-form-urlencoded; charset=utf-8");
    // httplib parses a form body into params too, so the values are also checked by a decoder that
    // is independent of the client's encoder.
    for (auto& [name, value] : r.formFields) {
        auto it = s.params.find(name);
        ASSERT_NE(it, s.params.end()) << name;
        EXPECT_EQ(it->second, value) << name;
    }
    EXPECT_EQ(s.headers.count("Expect"), 0u);
}

// A field too long to escape fails the request; nothing, not even the other fields, is sent.
// One just within the limit is encoded whole.
TEST_F(HttpClientTest, AFormFieldOverTheLimitFailsAndSendsNothing) {
    HttpRequest r = get(url("/echo"));
    r.method = "POST";
    // One byte over the limit, which is 8,000,000 bytes for a single name or value. The short
    // field ahead of it must not go out either.
    r.formFields = {{"mobile", "13800138000"}, {"content", std::string(8'000'001, 'a')}};
    Outcome out;
    send(client, r, out);
    ASSERT_TRUE(runUntil([&] { return out.done(); }));
    EXPECT_FALSE(out.response);
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->domain, "网络请求出现异常");
    EXPECT_EQ(out.error->code, 43);
    // The fixture is new for each test, so an empty method proves that /echo was never called.
    EXPECT_EQ(lastSeen().method, "") << "the server heard a request";
    EXPECT_EQ(client.liveCount(), 0u);

    // The letter a needs no escaping, so the output grows byte for byte: 27 bytes for
    // "mobile=13800138000&content=" plus 8,000,000, or 8,000,027 in all.
    auto whole = HttpClient::encodeForm({{"mobile", "13800138000"}, {"content", std::string(8'000'000, 'a')}});
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), std::string("mobile=13800138000&content=").size() + 8'000'000);
    EXPECT_FALSE(HttpClient::encodeForm({{std::string(8'000'001, 'k'), "1"}})) << "names are bounded too";
}

TEST_F(HttpClientTest, PostSendsMultipartPartsWithNamesFileNamesAndTypes) {
    // The length is given because the data holds NUL bytes; without it the string would end after
    // the first 8 of its 16 bytes.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // Large enough that curl would otherwise ask "Expect: 100-continue" first.
    const std::string raw = std::string("\0\1\2binary\xff", 10) + std::string(1200 * 1024, 'x');
    HttpRequest r = get(url("/echo"));
    r.method = "POST";
    // Plain fields may be combined with file parts. They then travel as parts of their own, with
    // neither a file name nor a type, as the expectations below require.
    r.formFields = {{"orderId", "9001"}};
    r.parts = {{"avatar", png, "upload.jpg", "image/png"}, {"blob", raw, "", ""}};
    Outcome out;
    send(client, r, out);
    ASSERT_TRUE(runUntil([&] { return out.done(); }));
    ASSERT_TRUE(out.response);
    auto s = lastSeen();
    // rfind with position 0 is a prefix test. The boundary after it is chosen per request and
    // can't be compared.
    EXPECT_EQ(s.headers.find("Content-Type")->second.rfind("multipart/form-data; boundary=", 0), 0u);
    EXPECT_EQ(s.headers.count("Expect"), 0u);
    struct Want {
        const char* name;
        std::string bytes, fileName, type;
    };
    for (const Want& w :
         {Want{"orderId", "9001", "", ""}, Want{"avatar", png, "upload.jpg", "image/png"}, Want{"blob", raw, "", ""}}) {
        ASSERT_EQ(s.files.count(w.name), 1u) << w.name;
        const auto& f = s.files.find(w.name)->second;
        EXPECT_EQ(f.content, w.bytes) << w.name;
        EXPECT_EQ(f.filename, w.fileName) << w.name;
        EXPECT_EQ(f.content_type, w.type) << w.name;
    }
}

TEST_F(HttpClientTest, RawBodiesGoOutWithTheirOwnContentType) {
    struct Case {
        const char* method;
        const char* contentType;  // null: none given
        std::string body;
    };
    // The last body begins with a NUL byte, so a client that measured it as a C string would send
    // nothing instead of 6 bytes.
    const Case cases[] = {
        {"POST", "application/json;", R"({"data":"{\"cityId\":\"1\"}","imei":"","sign":"ab/cd"})"},
        {"PUT", "text/plain; charset=utf-8", "你好"},
        {"POST", nullptr, std::string("\0bytes", 6)},
    };
    for (const Case& c : cases) {
        HttpRequest r = get(url("/echo"));
        r.method = c.method;
        if (c.contentType) r.headers.emplace_back("Content-Type", c.contentType);
        r.rawBody = c.body;
        r.hasRawBody = true;
        Outcome out;
        send(client, r, out);
        ASSERT_TRUE(runUntil([&] { return out.done(); })) << c.method;
        ASSERT_TRUE(out.response);
        auto s = lastSeen();
        EXPECT_EQ(s.method, c.method);
        EXPECT_EQ(s.body, c.body);
        if (c.contentType) {
            EXPECT_EQ(s.headers.find("Content-Type")->second, c.contentType);
        } else {
            // curl by itself labels a POST body as a urlencoded form, so a missing type has to be
            // actively suppressed for this to hold.
            EXPECT_EQ(s.headers.count("Content-Type"), 0u);
        }
        EXPECT_EQ(s.headers.count("Expect"), 0u);
        // Shows that the server did not take the body for a form, which it would have split into
        // params.
        EXPECT_TRUE(s.params.empty());
    }
}

TEST_F(HttpClientTest, OtherMethodsCarryABodyOnlyWhenGivenOne) {
    struct Case {
        const char* method;
        std::vector<std::pair<std::string, std::string>> fields;
        const char* body;
        bool hasContentType;
    };
    // With no fields, DELETE sends neither body nor type, while POST still declares a type for its
    // empty body. PUT encodes fields just as POST does.
    const Case cases[] = {
        {"DELETE", {}, "", false},
        {"PUT", {{"a", "1"}, {"b", "x y"}}, "a=1&b=x%20y", true},
        {"POST", {}, "", true},
    };
    for (const Case& c : cases) {
        HttpRequest r = get(url("/echo"));
        r.method = c.method;
        r.formFields = c.fields;
        Outcome out;
        send(client, r, out);
        ASSERT_TRUE(runUntil([&] { return out.done(); })) << c.method;
        ASSERT_TRUE(out.response) << c.method;
        auto s = lastSeen();
        EXPECT_EQ(s.method, c.method);
        EXPECT_EQ(s.body, c.body) << c.method;
        EXPECT_EQ(s.headers.count("Content-Type"), c.hasContentType ? 1u : 0u) << c.method;
    }
}

TEST_F(HttpClientTest, EachRequestSendsNothingOfTheRequestsBeforeIt) {
    // Sent one after another, so later transfers run on the handles earlier ones gave back.
    struct Step {
        const char* method;
        std::vector<std::pair<std::string, std::string>> headers;
        std::vector<std::pair<std::string, std::string>> fields;
        const char* rawBody;  // nullptr: none
        const char* path;
        const char* seenBody;   // what /echo saw
        const char* replyBody;  // what came back
    };
    // The order matters, since each step follows one whose settings could linger. The HEAD comes
    // after a POST with headers and a field; the GET after it would lose its "ok" if the no-body
    // setting stuck; the later GET and DELETE would show a leftover raw body or method.
    const Step steps[] = {
        {"POST", {{"X-First", "1"}, {"Content-Type", "text/x-first"}}, {{"a", "1"}}, nullptr, "/echo", "a=1", "ok"},
        {"HEAD", {}, {}, nullptr, "/hello", nullptr, ""},
        {"GET", {}, {}, nullptr, "/echo", "", "ok"},
        {"PUT", {}, {}, "raw", "/echo", "raw", "ok"},
        {"GET", {}, {}, nullptr, "/hello", nullptr, "{\"msg\":\"你好\"}"},
        {"DELETE", {}, {}, nullptr, "/echo", "", "ok"},
    };
    for (const Step& step : steps) {
        HttpRequest r = get(url(step.path));
        r.method = step.method;
        r.headers = step.headers;
        r.formFields = step.fields;
        if (step.rawBody) {
            r.rawBody = step.rawBody;
            r.hasRawBody = true;
        }
        Outcome out;
        send(client, r, out);
        ASSERT_TRUE(runUntil([&] { return out.done(); })) << step.method << " " << step.path;
        ASSERT_TRUE(out.response) << step.method << " " << step.path;
        EXPECT_EQ(out.response->status, 200) << step.method << " " << step.path;
        EXPECT_EQ(out.response->body, step.replyBody) << step.method << " " << step.path;
        // /hello records nothing, so after such a step lastSeen() would still describe an earlier
        // request to /echo.
        if (!step.seenBody) continue;
        auto seenNow = lastSeen();
        EXPECT_EQ(seenNow.method, step.method);
        EXPECT_EQ(seenNow.body, step.seenBody) << step.method;
        // Comparing addresses works because step is a reference into the array. The first step
        // alone is given the two headers, so any later sighting is a leftover, and the raw PUT
        // must go out without a Content-Type.
        bool first = &step == &steps[0];
        EXPECT_EQ(seenNow.headers.count("X-First"), first ? 1u : 0u) << step.method;
        EXPECT_EQ(seenNow.headers.count("Content-Type"), first ? 1u : 0u) << step.method;
    }
}

TEST_F(HttpClientTest, AnyHttpStatusIsACompletion) {
    for (int status : {200, 204, 404, 500, 503}) {
        Outcome out;
        send(client, get(url("/status/" + std::to_string(status))), out);
        ASSERT_TRUE(runUntil([&] { return out.done(); })) << status;
        ASSERT_TRUE(out.response) << status;
        EXPECT_FALSE(out.error);
        EXPECT_EQ(out.response->status, status);
        // HTTP allows no body with 204, so the text that the handler sets for it can't be expected
        // here.
        if (status != 204) {
            EXPECT_EQ(out.response->body, "status " + std::to_string(status));
        }
    }
}

TEST_F(HttpClientTest, RepliesAreDecodedByTheirDeclaredCharset) {
    // The first three names label the same ten GB-encoded bytes and the last two the UTF-8 text,
    // yet all five must yield one identical string.
    for (const char* cs : {"GBK", "gb2312", "GB18030", "utf8", ""}) {
        Outcome out;
        send(client, get(url(std::string("/charset/") + cs)), out);
        ASSERT_TRUE(runUntil([&] { return out.done(); })) << cs;
        ASSERT_TRUE(out.response) << cs;
        EXPECT_EQ(out.response->body, "你好，世界") << cs;
    }
}

// A port that refuses connections: bound, never listening.
struct RefusingPort {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    // The port in the address is left at 0, so the kernel picks a free one and getsockname tells
    // which. If either call fails, port stays 0, and the test checks for that before using it.
    RefusingPort() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
    }
    // The socket stays open for the object's whole life, which keeps the port taken so that no
    // other program can start listening on it during the test.
    ~RefusingPort() { ::close(fd); }
};

TEST_F(HttpClientTest, TransportFailuresCarryTheNetworkDomainAndCurlsCode) {
    RefusingPort refusing;
    ASSERT_GT(refusing.port, 0);
    struct Case {
        std::string url;
        int64_t code;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(refusing.port) + "/x", 7},  // couldn't connect
        {url("/drop"), 18},                                               // reply cut short
        {"ftp://127.0.0.1/x", 1},                                         // protocol not allowed
    };
    for (const Case& c : cases) {
        Outcome out;
        send(client, get(c.url), out);
        ASSERT_TRUE(runUntil([&] { return out.done(); })) << c.url;
        EXPECT_EQ(out.calls, 1);
        EXPECT_FALSE(out.response) << c.url;
        ASSERT_TRUE(out.error) << c.url;
        EXPECT_EQ(out.error->domain, "网络请求出现异常");
        EXPECT_EQ(out.error->code, c.code) << c.url;
    }
    EXPECT_EQ(client.liveCount(), 0u);
}

TEST_F(HttpClientTest, SlowReplyTimesOut) {
    HttpRequest r = get(url("/slow"));
    // The gate stays shut for the whole test, so nothing but this 0.3 second limit can end the
    // request.
    r.timeout = 0.3;
    Outcome out;
    send(client, r, out);
    ASSERT_TRUE(runUntil([&] { return out.done(); }));
    ASSERT_TRUE(out.error);
    EXPECT_EQ(*out.error, (fnd::Error{"网络请求出现异常", 28}));
    // The handler was entered, so the time ran out while waiting for a reply and not while
    // connecting.
    EXPECT_EQ(gate.entered(), 1);
}

TEST_F(HttpClientTest, CancelBeforeTheReplyMeansNoCallback) {
    Outcome immediate, inFlight;
    auto a = send(client, get(url("/n/1")), immediate);
    // Cancelled before the loop has turned even once, whereas the second request is cancelled with
    // the server already working on it.
    a->cancel();
    auto b = send(client, get(url("/slow")), inFlight);
    ASSERT_TRUE(runUntil([&] { return gate.entered() == 1; }));
    b->cancel();
    EXPECT_TRUE(a->isCancelled());
    EXPECT_TRUE(b->isCancelled());
    // Both requests leave the count as soon as they are cancelled, without waiting for another
    // turn of the loop.
    EXPECT_EQ(client.liveCount(), 0u);
    // Lets the server send its late reply, so the silence checked below is due to the cancel and
    // not to a server that never answered.
    gate.release();
    runPastAMarker();
    EXPECT_EQ(immediate.calls, 0);
    EXPECT_EQ(inFlight.calls, 0);
}

TEST_F(HttpClientTest, CancelAfterTheReplyArrivedButBeforeDeliveryMeansNoCallback) {
    for (const char* path : {"/n/1", "/drop"}) {  // a completion and a failure
        Outcome out;
        auto task = send(client, get(url(path)), out);
        // The task counts as finished one step ahead of its callback. Waiting on the task and not
        // on the outcome stops the loop inside that gap.
        ASSERT_TRUE(runUntil([&] { return task->isFinished(); })) << path;
        // The outcome is queued on the loop, not yet delivered.
        EXPECT_EQ(out.calls, 0);
        EXPECT_TRUE(fnd::RunLoop::main().hasPendingTasks());
        task->cancel();
        // Runs the loop past the point where the queued outcome would have been delivered.
        runPastAMarker();
        EXPECT_EQ(out.calls, 0) << path;
    }
}

TEST_F(HttpClientTest, CallbacksMayCancelOthersAndStartNewRequests) {
    Outcome slow, chained;
    std::shared_ptr<net::HttpTask> slowTask, chainedTask;
    slowTask = send(client, get(url("/slow")), slow);
    // Raised by both the success and the error callback, so a value of 1 also excludes a request
    // that reports twice.
    int firstCalls = 0;
    // Uses start directly because the cancel and the new request have to happen inside the
    // callback, while the client is still delivering this reply.
    client.start(
        get(url("/n/1")),
        [&](const net::HttpResponse& r) {
            ++firstCalls;
            EXPECT_EQ(r.body, "n=1");
            slowTask->cancel();
            chainedTask = send(client, get(url("/n/2")), chained);
        },
        [&](const fnd::Error&) { ++firstCalls; });
    ASSERT_TRUE(runUntil([&] { return chained.done(); }));
    EXPECT_EQ(firstCalls, 1);
    ASSERT_TRUE(chained.response);
    EXPECT_EQ(chained.response->body, "n=2");
    gate.release();
    runPastAMarker();
    EXPECT_EQ(slow.calls, 0);
}

// The client itself, not the caller's pointer, must keep a request alive until it ends.
TEST_F(HttpClientTest, DroppingTheTaskDoesNotCancelIt) {
    Outcome out;
    send(client, get(url("/n/7")), out);  // the returned task is dropped at once
    ASSERT_TRUE(runUntil([&] { return out.done(); }));
    ASSERT_TRUE(out.response);
    EXPECT_EQ(out.response->body, "n=7");
}

TEST_F(HttpClientTest, ManyConcurrentRequestsAllComplete) {
    constexpr int kCount = 40;
    // Sized before the first send, because the callbacks write into these elements and growing the
    // vector would move them.
    std::vector<Outcome> outs(kCount);
    for (int i = 0; i < kCount; ++i) send(client, get(url("/n/" + std::to_string(i))), outs[i]);
    // No loop turn has happened yet, so none of the requests can have completed and all 40 must be
    // counted.
    EXPECT_EQ(client.liveCount(), size_t(kCount));
    ASSERT_TRUE(runUntil([&] { return std::all_of(outs.begin(), outs.end(), [](auto& o) { return o.done(); }); }, 120));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_TRUE(outs[i].response) << i;
        EXPECT_EQ(outs[i].calls, 1);
        // Each body carries its request's index, so replies handed to the wrong callback would be
        // noticed.
        EXPECT_EQ(outs[i].response->body, "n=" + std::to_string(i));
    }
    EXPECT_EQ(client.liveCount(), 0u);
}

TEST_F(HttpClientTest, KeepAliveDecidesWhetherConnectionsAreReused) {
    // The round without reuse runs first, so no idle connection is lying around when the second
    // round starts. Two requests per round also fit the server's limit of two per connection; a
    // third would need a new one.
    for (bool keepAlive : {false, true}) {
        std::vector<int> ports;
        for (int i = 0; i < 2; ++i) {
            HttpRequest r = get(url("/echo"));
            r.keepAlive = keepAlive;
            Outcome out;
            send(client, r, out);
            ASSERT_TRUE(runUntil([&] { return out.done(); }));
            ports.push_back(lastSeen().remotePort);
        }
        if (keepAlive) {
            EXPECT_EQ(ports[0], ports[1]);
        } else {
            EXPECT_NE(ports[0], ports[1]);
        }
    }
}

TEST_F(HttpClientTest, DestroyingAClientCancelsItsRequests) {
    Outcome out;
    {
        // Destroyed at the end of this block while its request is still held at the gate. The
        // outcome lives outside, so a wrongly delivered callback would be counted.
        HttpClient other;
        send(other, get(url("/slow")), out);
        ASSERT_TRUE(runUntil([&] { return gate.entered() == 1; }));
    }
    gate.release();
    // The marker goes through the fixture's own client, which shares the main loop with the
    // destroyed one.
    runPastAMarker();
    EXPECT_EQ(out.calls, 0);
}

// The loop's wait is curl's: a task posted from another thread ends it.
TEST_F(HttpClientTest, PostingFromAnotherThreadWakesTheLoop) {
    auto& loop = fnd::RunLoop::main();
    ASSERT_NE(loop.poller(), nullptr);
    std::mutex m;
    std::condition_variable cv;
    // Set by the observer on the loop's thread and read by the posting thread, hence the mutex and
    // condition variable.
    bool iterationEnded = false;
    int observer = loop.addObserver(0, [&] {
        std::lock_guard<std::mutex> g(m);
        iterationEnded = true;
        cv.notify_all();
    });
    bool woke = false;
    std::thread poster;
    // Started from a loop task, so the post lands after this iteration took its tasks.
    loop.post([&] {
        poster = std::thread([&] {
            loop.post([] {});
            std::unique_lock<std::mutex> lk(m);
            // Becomes true when the iteration ends within 10 seconds of the post. The loop may
            // wait up to 60, so one that slept through the post would miss this deadline and the
            // test would fail.
            woke = cv.wait_for(lk, std::chrono::seconds(10), [&] { return iterationEnded; });
        });
    });
    loop.runOnce(60);
    // Has to come before woke is read: joining makes the other thread's write visible and ensures
    // that it has finished with these locals.
    poster.join();
    // The observer refers to locals of this test, so it must not outlive them on the shared loop.
    loop.removeObserver(observer);
    EXPECT_TRUE(woke);
}

TEST_F(HttpClientTest, FailedGetFallsBackToTheCachedReply) {
    struct Case {
        const char* method;
        const char* key;
        bool useCache;
        bool fallsBack;
    };
    const Case cases[] = {
        {"GET", "get", true, true},
        {"GET", "nocache", false, false},
        {"POST", "post", true, false},
    };
    for (const Case& c : cases) {
        // Each case has its own path, so neither the server's record of served keys nor a cached
        // reply carries over from one case to the next.
        HttpRequest r = get(url(std::string("/once/") + c.key));
        r.method = c.method;
        r.useReplyCache = c.useCache;
        Outcome first, second;
        send(client, r, first);
        ASSERT_TRUE(runUntil([&] { return first.done(); })) << c.key;
        ASSERT_TRUE(first.response) << c.key;
        EXPECT_FALSE(first.response->fromCache);
        // The server now drops the connection. For "get" the caller still receives "fresh get"
        // with status 200, marked as coming from the cache; the other two cases receive the
        // failure.
        send(client, r, second);
        ASSERT_TRUE(runUntil([&] { return second.done(); })) << c.key;
        // The POST case asked for the cache, so this also shows that its first, successful reply
        // was never stored.
        EXPECT_EQ(net::ReplyCache::shared().lookup(r.url).has_value(), c.fallsBack) << c.key;
        if (c.fallsBack) {
            ASSERT_TRUE(second.response) << c.key;
            EXPECT_TRUE(second.response->fromCache);
            EXPECT_EQ(second.response->status, 200);
            EXPECT_EQ(second.response->body, std::string("fresh ") + c.key);
        } else {
            ASSERT_TRUE(second.error) << c.key;
            EXPECT_EQ(second.error->domain, net::kNetworkErrorDomain);
        }
    }
}

TEST_F(HttpClientTest, OnlySuccessfulRepliesAreStoredAndTheyExpire) {
    HttpRequest bad = get(url("/status/500"));
    bad.useReplyCache = true;
    Outcome out;
    send(client, bad, out);
    ASSERT_TRUE(runUntil([&] { return out.done(); }));
    // A 500 reaches the caller as a completion but must not be kept, or it could later stand in
    // for a good reply.
    EXPECT_EQ(net::ReplyCache::shared().lookup(bad.url), std::nullopt);

    HttpRequest r = get(url("/once/expiring"));
    r.useReplyCache = true;
    Outcome first;
    send(client, r, first);
    ASSERT_TRUE(runUntil([&] { return first.done(); }));
    // Moves the loop's clock forward instead of waiting, so the stored reply is too old by the
    // time the second request fails.
    fnd::RunLoop::main().advance(86400);
    Outcome late;
    send(client, r, late);
    ASSERT_TRUE(runUntil([&] { return late.done(); }));
    ASSERT_TRUE(late.error);
    // The cut-short transfer's own code comes through, as if nothing had been cached.
    EXPECT_EQ(late.error->code, 18);
}

TEST_F(HttpClientTest, ClearedCacheGivesTheFailure) {
    HttpRequest r = get(url("/once/cleared"));
    r.useReplyCache = true;
    Outcome first, second;
    send(client, r, first);
    ASSERT_TRUE(runUntil([&] { return first.done(); }));
    // The first reply would otherwise still be fresh enough to replace the failure of the second
    // request.
    net::ReplyCache::shared().clear();
    send(client, r, second);
    ASSERT_TRUE(runUntil([&] { return second.done(); }));
    EXPECT_TRUE(second.error);
}

// A redirect is a server's word on where a request goes next; an API request's token and signed
// headers must not follow it to another host, nor from https to http.
TEST_F(HttpClientTest, SameOriginRequestsFollowNoRedirectToAnotherOrigin) {
    // A second server on the same machine differs in its port alone, which is enough to make it
    // another origin.
    LocalServer<> other;
    // Atomic because the handlers raise it on the other server's threads while the test reads it
    // here.
    std::atomic<int> otherSaw{0};
    other.server.Post("/steal", [&](const httplib::Request&, httplib::Response& res) {
        ++otherSaw;
        res.set_content("stolen", "text/plain");
    });
    other.server.Get("/steal", [&](const httplib::Request&, httplib::Response& res) {
        ++otherSaw;
        res.set_content("stolen", "text/plain");
    });
    other.begin();
    auto& s = server->server;
    s.Post("/away", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 307;  // keeps method and body
        res.set_header("Location", other.url("/steal"));
    });
    s.Get("/away", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", other.url("/steal"));
    });
    s.Post("/here", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 307;
        // A bare path keeps scheme, host and port unchanged. The query lets the recorded target
        // prove that the redirect was really followed.
        res.set_header("Location", "/echo?moved=1");
    });

    // Across origins: the 3xx itself arrives, nothing reaches the other host.
    for (const char* method : {"POST", "GET"}) {
        HttpRequest r = get(url("/away"));
        r.method = method;
        r.redirects = net::Redirects::SameOrigin;
        r.headers = {{"Aid", "100861"}, {"Sign", "secret-sign"}};
        r.formFields = {{"token", "member-token"}};
        Outcome out;
        send(client, r, out);
        ASSERT_TRUE(runUntil([&] { return out.done(); })) << method;
        ASSERT_TRUE(out.response) << method;
        // The redirect reply itself is handed to the caller as a normal response, so a refused
        // redirect is not reported as an error.
        EXPECT_EQ(out.response->status, std::string(method) == "POST" ? 307 : 302);
        EXPECT_EQ(otherSaw.load(), 0) << method;
    }

    // Within the origin the redirect is followed with the body and headers.
    HttpRequest same = get(url("/here"));
    same.method = "POST";
    same.redirects = net::Redirects::SameOrigin;
    same.headers = {{"Aid", "100861"}};
    same.formFields = {{"token", "member-token"}};
    Outcome followed;
    send(client, same, followed);
    ASSERT_TRUE(runUntil([&] { return followed.done(); }));
    ASSERT_TRUE(followed.response);
    EXPECT_EQ(followed.response->status, 200);
    SeenRequest seenHere = lastSeen();
    EXPECT_EQ(seenHere.method, "POST");
    EXPECT_EQ(seenHere.target, "/echo?moved=1");
    EXPECT_EQ(seenHere.body, "token=member-token");
    ASSERT_EQ(seenHere.headers.count("Aid"), 1u);
    EXPECT_EQ(seenHere.headers.find("Aid")->second, "100861");

    // Pictures and pages still follow a redirect anywhere.
    HttpRequest picture = get(url("/away"));
    // The redirect policy is left at its default, which follows to another origin; the body below
    // can come from nowhere but the other server.
    Outcome anywhere;
    send(client, picture, anywhere);
    ASSERT_TRUE(runUntil([&] { return anywhere.done(); }));
    ASSERT_TRUE(anywhere.response);
    EXPECT_EQ(anywhere.response->body, "stolen");
}

// Needs no server, so it uses plain TEST and calls the comparison directly.
TEST(HttpClientOrigin, SchemeHostAndPortMustAllMatch) {
    struct Case {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"https://api.club.example/a", "https://api.club.example/b?x=1", true},
        {"https://api.club.example/a", "https://API.club.example:443/b", true},
        {"http://api.club.example/a", "http://api.club.example:80/b", true},
        {"https://api.club.example/a", "http://api.club.example/a", false},
        {"https://api.club.example/a", "https://api.club.example:8443/a", false},
        {"https://api.club.example/a", "https://evil.example/a", false},
        {"https://api.club.example/a", "https://api.club.example.evil.example/a", false},
        {"https://api.club.example/a", "https://api.club.example@evil.example/a", false},
        {"https://api.club.example/a", "not a url", false},
    };
    // An omitted port counts as the scheme's default, 443 for https and 80 for http, and host case
    // is ignored. Text before an @ is user information, so the host in that case is evil.example.
    // A string that can't be parsed matches nothing.
    for (const auto& c : cases) EXPECT_EQ(HttpClient::sameOrigin(c.a, c.b), c.same) << c.a << " " << c.b;
}

// Replies longer than the limit fail as a transport error, whether their length is declared,
// streamed or hidden by compression.
TEST_F(HttpClientTest, RepliesAboveTheLimitFail) {
    // Lowers the limit to 1000 bytes in the shared settings, so small replies are enough to cross
    // it.
    fnd::Settings::shared().loadValue(fnd::Value{{"limits", {{"replyMaxBytes", 1000}}}}, "");
    auto& s = server->server;
    s.Get("/big/declared", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(5000, 'x'), "application/octet-stream");
    });
    s.Get("/big/streamed", [](const httplib::Request&, httplib::Response& res) {
        // Chunked replies declare no length, so the client can't refuse this one from its headers
        // and has to count what arrives. Parts of 500 bytes pass the limit with the third, at
        // 1500, well before the full 5000.
        res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= 5000) {
                sink.done();
                return true;
            }
            std::string part(500, 'y');
            return sink.write(part.data(), part.size());
        });
    });
    s.Get("/big/compressed", [](const httplib::Request&, httplib::Response& res) {
        // A run of 5000 equal letters shrinks to far less than 1000 bytes on the wire, so the
        // limit has to be applied to the size after decompression.
        res.set_content(std::string(5000, 'z'), "text/plain");  // the server gzips text for the client
    });
    s.Get("/small", [](const httplib::Request&, httplib::Response& res) {
        // Exactly at the limit, which is still accepted: a reply has to be longer than the limit
        // to fail.
        res.set_content(std::string(1000, 's'), "text/plain");
    });
    for (const char* path : {"/big/declared", "/big/streamed", "/big/compressed"}) {
        Outcome out;
        send(client, get(url(path)), out);
        ASSERT_TRUE(runUntil([&] { return out.done(); })) << path;
        ASSERT_TRUE(out.error) << path;
        EXPECT_EQ(out.error->domain, net::kNetworkErrorDomain);
        EXPECT_EQ(out.error->code, 63) << path;  // CURLE_FILESIZE_EXCEEDED
    }
    Outcome small;
    send(client, get(url("/small")), small);
    ASSERT_TRUE(runUntil([&] { return small.done(); }));
    ASSERT_TRUE(small.response);
    EXPECT_EQ(small.response->body.size(), 1000u);
    // The settings are shared by the whole process, so the small limit is dropped here. The
    // default is then back at 32u << 20, or 33,554,432 bytes.
    fnd::Settings::resetShared();
    EXPECT_EQ(HttpClient::maxReplyBytes(), 32u << 20);
}
