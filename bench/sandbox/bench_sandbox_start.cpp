// The sandbox's start over a state folder of 10,000 paid orders spread over the mall, the flower shop
// and the local merchants, and five members' 2 MB portraits, beside its start over a folder holding
// the fixtures alone: the server made, its state kept in the folder, started, and a member's first
// request answered (what a start leaves for later is paid then). Goal: the first at most 1.5 times
// the second. The folders are written once, through the sandbox's own routes, before anything is
// timed (SandboxFolders.h).
#include "SandboxFolders.h"

namespace {

using namespace benchsandbox;

void startOver(benchmark::State& state, const fs::path& dir) {
    for (auto _ : state) {
        const auto begun = std::chrono::steady_clock::now();
        {
            Running s(dir);
            s.token = s.server->createSession(kMember, kImei);
            s.firstRequest();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
        }
    }
}

void BM_StartOverTheFixtures(benchmark::State& state) {
    const fs::path& dir = fixturesFolder();
    startOver(state, dir);
}
BENCHMARK(BM_StartOverTheFixtures)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartOver10000PaidOrders(benchmark::State& state) {
    const fs::path& dir = paidFolder();
    startOver(state, dir);
}
BENCHMARK(BM_StartOver10000PaidOrders)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Each time per start is the median over --benchmark_repetitions (the shared machine is noisy),
    // else the one run.
    auto times = benchsandbox::runBenchmarks(argc, argv);
    if (!times) return 1;
    const double fixturesSeconds = (*times)["BM_StartOverTheFixtures"];
    const double paidSeconds = (*times)["BM_StartOver10000PaidOrders"];
    if (fixturesSeconds > 0 && paidSeconds > 0) {
        const double ratio = paidSeconds / fixturesSeconds;
        std::printf(
            "start over 10,000 paid orders: %.1f ms, over the fixtures: %.1f ms, %.2f times (goal: at most 1.5)\n",
            paidSeconds * 1000, fixturesSeconds * 1000, ratio);
        if (ratio > 1.5) std::printf("GOAL MISSED: the start over 10,000 paid orders takes more than 1.5 times\n");
    }
    return 0;
}
