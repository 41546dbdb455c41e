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

double fixturesSeconds = 0, paidSeconds = 0;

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

// Keeps each benchmark's time per start for the ratio printed at the end: the median over
// --benchmark_repetitions (the shared machine is noisy), else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const std::string name = run.run_name.str();
            // With manual time the real time is what each iteration reported; the unit is milliseconds.
            const double seconds = run.GetAdjustedRealTime() / 1000;
            double& kept = name.find("Fixtures") != std::string::npos ? fixturesSeconds : paidSeconds;
            if (median || !medianKept_.count(name)) kept = seconds;
            if (median) medianKept_.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::set<std::string> medianKept_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (fixturesSeconds > 0 && paidSeconds > 0) {
        const double ratio = paidSeconds / fixturesSeconds;
        std::printf(
            "start over 10,000 paid orders: %.1f ms, over the fixtures: %.1f ms, %.2f times (goal: at most 1.5)\n",
            paidSeconds * 1000, fixturesSeconds * 1000, ratio);
        if (ratio > 1.5) std::printf("GOAL MISSED: the start over 10,000 paid orders takes more than 1.5 times\n");
    }
    return 0;
}
