/*
 * Runs real HTTPS requests against a loopback server to check which certificates the client
 * accepts. Each test first writes a fresh chain into its temporary folder, starts the server from
 * those files, then sends requests and spins the run loop until a callback has reported. One test
 * varies trust, host name and connection reuse; the other trusts the CA but serves a certificate
 * for a different host.
 */
#include "NetTestSupport.h"

using namespace nettest;

// Certificates are verified: a server signed by an unknown authority fails,
// the same server is trusted once its authority is added.
struct TlsTest : NetFixture {
    // The files named in certs must exist before this is called. The route is registered before
    // begin(), which starts the serving thread. EXPECT is used because an ASSERT cannot return
    // from a function with a result.
    std::unique_ptr<LocalServer<httplib::SSLServer>> serve(const TestCertificates& certs) {
        auto server = std::make_unique<LocalServer<httplib::SSLServer>>(certs.serverCertFile.c_str(),
                                                                        certs.serverKeyFile.c_str());
        EXPECT_TRUE(server->server.is_valid());
        server->server.set_keep_alive_timeout(1);  // kept connections do not hold up teardown long
        server->server.Get("/secure", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secret-free reply", "text/plain");
        });
        server->begin();
        return server;
    }
};

TEST_F(TlsTest, CertificatesAreVerifiedAgainstTheTrustedAuthorities) {
    TestCertificates certs;
    ASSERT_TRUE(certs.make(dir.path()));
    auto server = serve(certs);
    struct Case {
        const char* host;
        bool trustTestCa;
        bool keepAlive;
        bool completes;
    };
    const Case cases[] = {
        {"127.0.0.1", true, false, true}, {"localhost", true, false, true},  {"127.0.0.1", false, false, false},
        {"127.0.0.1", true, true, true},  {"127.0.0.1", false, true, false},
    };
    for (const Case& c : cases) {
        // A client per row keeps the CA file of one row from being set in another.
        net::HttpClient client;
        if (c.trustTestCa) client.setCaFile(certs.caFile.string());
        net::HttpRequest r = get("https://" + std::string(c.host) + ":" + std::to_string(server->port) + "/secure");
        r.keepAlive = c.keepAlive;
        Outcome out;
        send(client, r, out);
        // An error counts as done too, so a refused handshake ends the wait at once instead of
        // using up the time limit.
        ASSERT_TRUE(runUntil([&] { return out.done(); })) << c.host << c.trustTestCa;
        if (c.completes) {
            ASSERT_TRUE(out.response) << c.host << " code " << (out.error ? out.error->code : 0);
            EXPECT_EQ(out.response->status, 200);
            EXPECT_EQ(out.response->body, "secret-free reply");
        } else {
            ASSERT_TRUE(out.error) << c.host;
            EXPECT_EQ(out.error->domain, "网络请求出现异常");
            EXPECT_EQ(out.error->code, 60);  // peer certificate not verified
        }
    }
}

TEST_F(TlsTest, ACertificateForAnotherHostIsRefused) {
    TestCertificates certs;
    certs.subjectAltName = "DNS:other.invalid";
    ASSERT_TRUE(certs.make(dir.path()));
    auto server = serve(certs);
    net::HttpClient client;
    // With the authority trusted, the host name is what remains to be refused.
    client.setCaFile(certs.caFile.string());
    Outcome out;
    send(client, get(server->url("/secure", "https")), out);
    ASSERT_TRUE(runUntil([&] { return out.done(); }));
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->domain, net::kNetworkErrorDomain);
    EXPECT_EQ(out.error->code, 60);
}
