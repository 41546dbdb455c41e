// Round trips through the client on the main loop against a loopback
// server, with and without fresh connections, and GBK reply decoding.
// Batches stay small: the loopback server's listen backlog is only 5.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/net/Charset.h"
#include "platform/net/HttpClient.h"

namespace {

struct Loopback {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    Loopback() {
        // Without it, small replies could be held back by Nagle's algorithm and the delay would
        // show up in the round trips.
        server.set_tcp_nodelay(true);
        server.Get("/reply", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'a'), "application/json; charset=utf-8");
        });
        port = server.bind_to_any_port("127.0.0.1");
        // The port is bound before the thread starts, so it is known here; the wait that follows
        // keeps requests from coming before the server runs.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~Loopback() {
        // Stopping makes the listening call return; joining first would wait forever.
        server.stop();
        thread.join();
    }
};

void roundTrips(benchmark::State& state) {
    Loopback lb;
    net::HttpClient client;
    const int batch = int(state.range(1));
    net::HttpRequest r;
    r.url = "http://127.0.0.1:" + std::to_string(lb.port) + "/reply";
    r.keepAlive = state.range(0) != 0;
    for (auto _ : state) {
        // Failures count as done too, so an error cannot leave the batch waiting for the full
        // limit.
        int done = 0;
        for (int i = 0; i < batch; ++i)
            client.start(
                r, [&](const net::HttpResponse&) { ++done; }, [&](const fnd::Error&) { ++done; });
        fnd::RunLoop::main().runUntil([&] { return done == batch; }, 60);
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
// Wall time, because the main thread mostly waits and its CPU time would leave that out.
BENCHMARK(roundTrips)
    ->ArgNames({"keepAlive", "batch"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 4})
    ->Args({1, 4})
    ->UseRealTime();

void decodeGbk(benchmark::State& state) {
    // Grown by whole units, so it ends at or just past 1 << 20 without a split character; the
    // throughput uses the actual size.
    std::string gbk;
    while (gbk.size() < 1 << 20) gbk += "\xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7{\"id\":12345}";
    for (auto _ : state) benchmark::DoNotOptimize(net::decodeToUtf8(gbk, "gbk"));
    state.SetBytesProcessed(state.iterations() * int64_t(gbk.size()));
}
BENCHMARK(decodeGbk);

}  // namespace

BENCHMARK_MAIN();
