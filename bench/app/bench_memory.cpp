// Peak memory of the release simulator through whole walks, as fresh headless processes: the
// shopping walk (signed in by SMS, a search, a product, the SKU sheet, the cart, an address, an
// order paid, shipped and received) against the sandbox as a process of its own (--gateway) and
// with the sandbox embedded; and the mall home whose every picture claims 4096 x 4096 pixels.
// Beside each, the floor's peak (floor_frame: fontconfig, Pango and Cairo drawing one frame), and
// the goal each peak is held to. Peaks are ru_maxrss of the simulator's process alone. The lucky
// draw and wish pool walk is held to the shopping walk's peak.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BenchProcess.h"

namespace {

using namespace benchprocess;

namespace fs = std::filesystem;

fs::path scratch() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("vantoria-bench-memory-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

std::vector<std::string> simulator(const std::string& walk, const std::string& name) {
    fs::path data = scratch() / ("data-" + name);
    fs::remove_all(data);
    return {VT_SIMULATOR, "--headless",
            "--script",   (sourceDir() / "scripts" / "walks" / walk).string(),
            "--shots",    (scratch() / "shots").string(),
            "--data-dir", data.string(),
            "--first-run"};
}

// Runs the walk once per iteration (a fresh sandbox process for each when `apart`); the peak is
// the largest of the runs.
void measure(benchmark::State& state, const std::string& walk, bool apart) {
    std::vector<std::string> args = simulator(walk, walk + (apart ? "-apart" : "-embedded"));
    double peak = 0;
    SandboxProcess sandbox{scratch()};
    for (auto _ : state) {
        std::vector<std::string> run = args;
        if (apart) {
            sandbox.stop();
            std::string error;
            auto url = sandbox.start(error);
            if (!url) {
                state.SkipWithError(error.c_str());
                return;
            }
            run.push_back("--gateway");
            run.push_back(*url);
        }
        ProcessRun r = spawnAndWait(run);
        if (apart) sandbox.stop();
        if (!r.ok) {
            state.SkipWithError(("the walk failed: " + walk).c_str());
            return;
        }
        state.SetIterationTime(r.wall);
        peak = std::max(peak, r.peakMiB);
    }
    state.counters["peak_rss_MiB"] = peak;
}

void BM_FloorFrame(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        ProcessRun r = spawnAndWait({VT_FLOOR_FRAME, (scratch() / "floor.png").string()});
        if (!r.ok) {
            state.SkipWithError("the floor failed");
            return;
        }
        state.SetIterationTime(r.wall);
        peak = std::max(peak, r.peakMiB);
    }
    state.counters["peak_rss_MiB"] = peak;
}
void BM_ShoppingWalkSandboxApart(benchmark::State& state) { measure(state, "shopping.walk", true); }
void BM_ShoppingWalkSandboxEmbedded(benchmark::State& state) { measure(state, "shopping.walk", false); }
void BM_HugePicturesWalkSandboxEmbedded(benchmark::State& state) { measure(state, "huge-pictures.walk", false); }
// The lucky draw and the wish pool (the digital channel, full-screen backgrounds), held to the
// shopping walk's peak measured in the same run.
void BM_LuckyWishesWalkSandboxEmbedded(benchmark::State& state) { measure(state, "lucky-wishes.walk", false); }

BENCHMARK(BM_FloorFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShoppingWalkSandboxApart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ShoppingWalkSandboxEmbedded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HugePicturesWalkSandboxEmbedded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LuckyWishesWalkSandboxEmbedded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

class Reporter : public benchmark::ConsoleReporter {
public:
    using Run = benchmark::BenchmarkReporter::Run;
    std::map<std::string, double> peaks;
    std::map<std::string, std::string> failed;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            std::string name = run.run_name.function_name;
            if (run.error_occurred) {
                failed[name] = run.error_message;
                continue;
            }
            auto it = run.counters.find("peak_rss_MiB");
            if (it != run.counters.end()) peaks[name] = double(it->second);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto peak = [&](const char* name) {
        auto it = reporter.peaks.find(name);
        return it == reporter.peaks.end() ? -1.0 : it->second;
    };
    const double floor = peak("BM_FloorFrame");
    auto report = [&](const char* label, const char* name, double goal) {
        const double p = peak(name);
        if (p < 0) return;
        std::printf("%s: peak memory %.1f MiB, %.2fx the floor's %.1f MiB, %.2f of the goal (<= %.0f MiB)%s\n", label,
                    p, floor > 0 ? p / floor : 0.0, floor, p / goal, goal, p <= goal ? "" : "  ** over the goal **");
    };
    report("shopping walk, sandbox apart", "BM_ShoppingWalkSandboxApart", 75);
    report("shopping walk, sandbox embedded", "BM_ShoppingWalkSandboxEmbedded", 90);
    report("mall home, every picture claiming 4096x4096, sandbox embedded", "BM_HugePicturesWalkSandboxEmbedded", 90);
    if (const double lucky = peak("BM_LuckyWishesWalkSandboxEmbedded"),
        shopping = peak("BM_ShoppingWalkSandboxEmbedded");
        lucky > 0 && shopping > 0)
        std::printf(
            "lucky draw and wish pool walk, sandbox embedded: peak memory %.1f MiB, %.2fx the shopping walk's "
            "%.1f MiB (goal <= 1.0x)%s\n",
            lucky, lucky / shopping, shopping, lucky <= shopping ? "" : "  ** over the goal **");
    for (const auto& [name, message] : reporter.failed)
        std::printf("ERROR: %s: %s (no figure)\n", name.c_str(), message.c_str());
    std::error_code ec;
    fs::remove_all(scratch(), ec);
    benchmark::Shutdown();
    return reporter.failed.empty() ? 0 : 1;
}
