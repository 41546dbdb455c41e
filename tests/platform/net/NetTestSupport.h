#pragma once
// Loopback servers, a throwaway certificate authority and a run-loop fixture
// shared by the network tests.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ReplyCache.h"
#include "support/TempDir.h"

namespace nettest {

// An httplib server on 127.0.0.1 with a port of its own, served by a thread.
template <class S = httplib::Server>
class LocalServer {
public:
    template <class... A>
    explicit LocalServer(A&&... a) : server(std::forward<A>(a)...) {}

    void begin() {
        server.set_tcp_nodelay(true);
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread_ = std::thread([this] {
            server.listen_after_bind();
            finished_ = true;
        });
        // stop() is only heard once the accept loop runs.
        while (!server.is_running() && !finished_) std::this_thread::yield();
    }

    ~LocalServer() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
    }

    S server;
    int port = 0;

private:
    std::thread thread_;
    std::atomic<bool> finished_{false};
};

// Holds server handlers until the test lets them go (bounded, never a sleep).
class Gate {
public:
    void wait() {
        std::unique_lock<std::mutex> lk(m_);
        ++entered_;
        cv_.notify_all();
        cv_.wait_for(lk, std::chrono::seconds(10), [this] { return open_; });
    }
    void release() {
        std::lock_guard<std::mutex> g(m_);
        open_ = true;
        cv_.notify_all();
    }
    int entered() {
        std::lock_guard<std::mutex> g(m_);
        return entered_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
    int entered_ = 0;
};

// What a request's callbacks reported.
struct Outcome {
    std::optional<net::HttpResponse> response;
    std::optional<fnd::Error> error;
    int calls = 0;
    bool done() const { return calls > 0; }
};

inline std::shared_ptr<net::HttpTask> send(net::HttpClient& client, net::HttpRequest request, Outcome& out) {
    return client.start(
        std::move(request),
        [&out](const net::HttpResponse& r) {
            out.response = r;
            ++out.calls;
        },
        [&out](const fnd::Error& e) {
            out.error = e;
            ++out.calls;
        });
}

inline net::HttpRequest get(const std::string& url) {
    net::HttpRequest r;
    r.url = url;
    return r;
}

// A certificate authority made for one test, and a server certificate it
// signed for 127.0.0.1 and localhost, written as PEM files.
struct TestCertificates {
    std::filesystem::path caFile, serverCertFile, serverKeyFile;
    std::string subjectAltName = "IP:127.0.0.1,DNS:localhost";
    // Makes the files in folder; false when OpenSSL refused.
    bool make(const std::filesystem::path& folder);
};

// Manual clock, private data root in a temporary folder, a clean cache.
struct NetFixture : ::testing::Test {
    testsupport::TempDir dir;
    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();

    void SetUp() override {
        fnd::RunLoop::resetMain();
        fnd::RunLoop::main().setClock(clock);
        fnd::AppFolders::setRoot(dir.path());
        net::ReplyCache::shared().lifetime = 86400;
        net::ReplyCache::shared().clear();
    }
    void TearDown() override {
        fnd::Settings::resetShared();
        net::ReplyCache::shared().clear();
        fnd::RunLoop::resetMain();
    }

    // The real-time limit only bounds a failing wait: under load, a TLS handshake in the sanitizer
    // build alone can take seconds.
    static bool runUntil(const std::function<bool()>& done, double realTimeout = 60) {
        return fnd::RunLoop::main().runUntil(done, realTimeout);
    }
};

}  // namespace nettest
