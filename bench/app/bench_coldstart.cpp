// Cold start and peak memory of the release simulator, each against the bare
// floor (floor_frame: fontconfig, Pango and Cairo drawing one 640x1136 frame of
// 20 text rows to PNG), all as fresh processes in one run:
// - the headless simulator to its first frame (a walk of one screenshot) and exit;
// - the headless simulator through the sign-in walk (peak memory).
// Each runs twice: against the sandbox as a process of its own (--gateway), as the
// app on a phone talks to the club's servers, and with the sandbox embedded in the
// simulator's process (its catalogue, threads and HTTP server counted with the app).
// - a returning member's start to the mall home drawn from its home cache, against floor_home.
// Per process: wall time (the benchmark time), CPU time (user + system) and the
// peak resident size (ru_maxrss). Each first frame runs right after a run of the floor, and
// its ratios are the medians of the pairs' (both under the same load).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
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
        fs::path d = fs::temp_directory_path() / ("vantoria-bench-coldstart-" + std::to_string(getpid()));
        fs::create_directories(d);
        std::ofstream(d / "first-frame.walk") << "shot first-frame\n";
        return d;
    }();
    return dir;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double sandboxPeakMiB = 0;  // the largest the separate sandbox's own process grew, for the record

std::vector<std::string> floorFrame() { return {VT_FLOOR_FRAME, (scratch() / "floor.png").string()}; }

// Runs `args` once per iteration. With `sandbox`, each run gets `--gateway` with its address;
// `freshSandbox` starts a new one (its state empty) before each run, outside the measured process.
// With `pairedFloor`, each run follows a run of the floor, unmeasured by the benchmark's own time,
// and the ratios are the medians of each pair's: the two see the same load on the machine.
void measure(benchmark::State& state, std::vector<std::string> args, SandboxProcess* sandbox = nullptr,
             bool freshSandbox = false, bool pairedFloor = false) {
    std::vector<double> walls, cpus, wallRatios, cpuRatios;
    double peak = 0;
    std::optional<std::string> url;
    for (auto _ : state) {
        if (sandbox && (freshSandbox || !url)) {
            if (url) sandboxPeakMiB = std::max(sandboxPeakMiB, sandbox->peakMiB());
            sandbox->stop();
            std::string error;
            if (!(url = sandbox->start(error))) {
                state.SkipWithError(error.c_str());
                return;
            }
            if (args.end()[-2] == "--gateway") args.resize(args.size() - 2);
            args.push_back("--gateway");
            args.push_back(*url);
        }
        ProcessRun floor;
        if (pairedFloor && !(floor = spawnAndWait(floorFrame())).ok) {
            state.SkipWithError("the floor failed");
            break;
        }
        ProcessRun run = spawnAndWait(args);
        if (!run.ok) {
            state.SkipWithError(("failed (the walk or the start): " + args[0]).c_str());
            break;
        }
        if (pairedFloor) {
            wallRatios.push_back(run.wall / floor.wall);
            cpuRatios.push_back(run.cpu / floor.cpu);
        }
        state.SetIterationTime(run.wall);
        walls.push_back(run.wall);
        cpus.push_back(run.cpu);
        peak = std::max(peak, run.peakMiB);
    }
    if (sandbox) {
        sandboxPeakMiB = std::max(sandboxPeakMiB, sandbox->peakMiB());
        sandbox->stop();
    }
    state.counters["wall_median_s"] = median(walls);
    state.counters["cpu_median_s"] = median(cpus);
    state.counters["peak_rss_MiB"] = peak;
    if (pairedFloor) {
        state.counters["wall_ratio"] = median(wallRatios);
        state.counters["cpu_ratio"] = median(cpuRatios);
    }
}

std::vector<std::string> simulator(const fs::path& walk, const std::string& name) {
    fs::path data = scratch() / ("data-" + name);
    fs::remove_all(data);
    return {VT_SIMULATOR, "--headless",  "--script", walk.string(), "--shots",    (scratch() / "shots").string(),
            "--data-dir", data.string(), "--screen", "320x568",     "--first-run"};
}

fs::path firstFrameWalk() { return scratch() / "first-frame.walk"; }
fs::path signInWalk() { return sourceDir() / "scripts" / "walks" / "signin.walk"; }

void BM_FloorFirstFrame(benchmark::State& state) { measure(state, floorFrame()); }
// Against the sandbox as a process of its own: one for all first frames; a fresh one for each
// sign-in walk, as the embedded sandbox is fresh in each run (its text messages to a number are
// limited to one a minute).
void BM_SimulatorFirstFrame(benchmark::State& state) {
    SandboxProcess sandbox{scratch()};
    measure(state, simulator(firstFrameWalk(), "first"), &sandbox, false, true);
}
void BM_SimulatorSignInWalk(benchmark::State& state) {
    SandboxProcess sandbox{scratch()};
    measure(state, simulator(signInWalk(), "signin"), &sandbox, true);
}
void BM_EmbeddedSandboxFirstFrame(benchmark::State& state) {
    measure(state, simulator(firstFrameWalk(), "first-embedded"), nullptr, false, true);
}
// The same on one core and on two (cores 0 and 1): floor and simulator inherit the affinity, so
// both sides of each pair run on the same cores.
void BM_EmbeddedSandboxFirstFramePinned(benchmark::State& state) {
    cpu_set_t before, pinned;
    sched_getaffinity(0, sizeof before, &before);
    CPU_ZERO(&pinned);
    for (int core = 0; core < state.range(0); ++core) CPU_SET(core, &pinned);
    if (sched_setaffinity(0, sizeof pinned, &pinned) != 0) {
        state.SkipWithError("cannot pin to the cores");
        return;
    }
    measure(state, simulator(firstFrameWalk(), "first-embedded-pinned"), nullptr, false, true);
    sched_setaffinity(0, sizeof before, &before);
}
void BM_EmbeddedSandboxSignInWalk(benchmark::State& state) {
    measure(state, simulator(signInWalk(), "signin-embedded"));
}

// A returning member's start: a data folder made once by the sign-in walk against a sandbox
// process (guide seen, signed in, the home and its pictures cached, the day's load done), then
// fresh processes of the headless simulator without --first-run, against that same sandbox, until
// the mall home shows its content; each paired with floor_home, which reads the same home cache
// file with simdjson, decodes the pictures in view and draws the visible views directly.
fs::path returnData() { return scratch() / "data-return"; }
fs::path returnCaches() { return returnData() / "Library" / "Caches"; }

std::vector<std::string> floorHome() {
    return {VT_FLOOR_HOME, (returnCaches() / "homecache.dat").string(), (returnCaches() / "images").string(),
            (sourceDir() / "assets" / "images").string(), (scratch() / "floor-home.png").string()};
}

void BM_SimulatorReturnToHome(benchmark::State& state) {
    SandboxProcess sandbox{scratch()};
    std::string error;
    auto url = sandbox.start(error);
    if (!url) {
        state.SkipWithError(error.c_str());
        return;
    }
    // A first start in a folder of its own (--first-run would use a folder it throws away).
    std::vector<std::string> prepare = simulator(signInWalk(), "return");
    prepare.pop_back();
    prepare.push_back("--gateway");
    prepare.push_back(*url);
    if (!spawnAndWait(prepare).ok || !fs::exists(returnCaches() / "homecache.dat")) {
        state.SkipWithError("the sign-in walk did not leave a cached home");
        return;
    }
    std::ofstream(scratch() / "return.walk") << "wait_for \"特惠专区\"\nshot return-home\n";
    std::vector<std::string> args = {VT_SIMULATOR, "--headless",
                                     "--script",   (scratch() / "return.walk").string(),
                                     "--shots",    (scratch() / "shots").string(),
                                     "--data-dir", returnData().string(),
                                     "--screen",   "320x568",
                                     "--gateway",  *url};
    std::vector<double> walls, cpus, wallRatios, cpuRatios, floorWalls, floorCpus;
    double peak = 0, floorPeak = 0;
    for (auto _ : state) {
        ProcessRun floor = spawnAndWait(floorHome());
        if (!floor.ok) {
            state.SkipWithError("the floor failed");
            break;
        }
        ProcessRun run = spawnAndWait(args);
        if (!run.ok) {
            state.SkipWithError("the returning start failed");
            break;
        }
        wallRatios.push_back(run.wall / floor.wall);
        cpuRatios.push_back(run.cpu / floor.cpu);
        state.SetIterationTime(run.wall);
        walls.push_back(run.wall);
        cpus.push_back(run.cpu);
        floorWalls.push_back(floor.wall);
        floorCpus.push_back(floor.cpu);
        peak = std::max(peak, run.peakMiB);
        floorPeak = std::max(floorPeak, floor.peakMiB);
    }
    state.counters["wall_median_s"] = median(walls);
    state.counters["cpu_median_s"] = median(cpus);
    state.counters["peak_rss_MiB"] = peak;
    state.counters["wall_ratio"] = median(wallRatios);
    state.counters["cpu_ratio"] = median(cpuRatios);
    state.counters["floor_wall_s"] = median(floorWalls);
    state.counters["floor_cpu_s"] = median(floorCpus);
    state.counters["floor_peak_MiB"] = floorPeak;
}

BENCHMARK(BM_FloorFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SimulatorFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SimulatorSignInWalk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_EmbeddedSandboxFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EmbeddedSandboxFirstFramePinned)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("cores")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    // The goal is a ratio within a few hundredths: ten pairs leave its median that far apart between runs.
    ->Iterations(30);
BENCHMARK(BM_EmbeddedSandboxSignInWalk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SimulatorReturnToHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

struct Figures {
    double wall = 0, cpu = 0, peakMiB = 0, wallRatio = 0, cpuRatio = 0;
    double floorWall = 0, floorCpu = 0, floorPeakMiB = 0;
};

class Reporter : public benchmark::ConsoleReporter {
public:
    using Run = benchmark::BenchmarkReporter::Run;
    std::map<std::string, Figures> seen;
    std::map<std::string, std::string> failed;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            if (run.error_occurred) {
                failed[name] = run.error_message;
                continue;
            }
            auto counter = [&](const char* key) {
                auto it = run.counters.find(key);
                return it == run.counters.end() ? 0.0 : double(it->second);
            };
            seen[name] = {counter("wall_median_s"), counter("cpu_median_s"),  counter("peak_rss_MiB"),
                          counter("wall_ratio"),    counter("cpu_ratio"),     counter("floor_wall_s"),
                          counter("floor_cpu_s"),   counter("floor_peak_MiB")};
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
    auto find = [&](const char* name) -> const Figures* {
        auto it = reporter.seen.find(name);
        return it == reporter.seen.end() ? nullptr : &it->second;
    };
    const Figures* floor = find("BM_FloorFirstFrame");
    auto report = [&](const char* label, const char* firstName, const char* walkName) {
        if (const Figures* first = find(firstName); first && floor) {
            std::printf(
                "%s: cold start to first frame, medians of runs paired with the floor's: wall %.3f s, "
                "ratio %.2f; CPU %.3f s, ratio %.2f (goal <= 1.5; the floor alone %.3f s wall, %.3f s CPU)\n",
                label, first->wall, first->wallRatio, first->cpu, first->cpuRatio, floor->wall, floor->cpu);
            std::printf("%s: peak memory at first frame: %.1f MiB (floor %.1f MiB; goal <= 40)\n", label,
                        first->peakMiB, floor->peakMiB);
        }
        if (const Figures* walk = find(walkName))
            std::printf("%s: peak memory after the sign-in walk: %.1f MiB (goal <= 60)\n", label, walk->peakMiB);
    };
    report("separate sandbox", "BM_SimulatorFirstFrame", "BM_SimulatorSignInWalk");
    report("embedded sandbox", "BM_EmbeddedSandboxFirstFrame", "BM_EmbeddedSandboxSignInWalk");
    for (const char* cores : {"1", "2"})
        if (const Figures* pinned = find((std::string("BM_EmbeddedSandboxFirstFramePinned/cores:") + cores).c_str()))
            std::printf(
                "embedded sandbox on %s core%s: cold start to first frame, medians of runs paired with the floor's on "
                "the same cores: wall %.3f s, ratio %.2f; CPU %.3f s, ratio %.2f (goal <= 1.3)%s\n",
                cores, cores[0] == '1' ? "" : "s", pinned->wall, pinned->wallRatio, pinned->cpu, pinned->cpuRatio,
                pinned->wallRatio <= 1.3 && pinned->cpuRatio <= 1.3 ? "" : "  ** over the goal **");
    if (const Figures* back = find("BM_SimulatorReturnToHome"))
        std::printf(
            "returning member to the cached mall home, medians of runs paired with floor_home's: wall %.3f s, "
            "ratio %.2f; CPU %.3f s, ratio %.2f (goal <= 1.5; the floor alone %.3f s wall, %.3f s CPU); "
            "peak memory %.1f MiB (floor %.1f MiB)\n",
            back->wall, back->wallRatio, back->cpu, back->cpuRatio, back->floorWall, back->floorCpu, back->peakMiB,
            back->floorPeakMiB);
    if (sandboxPeakMiB > 0) std::printf("the separate sandbox's own peak: %.1f MiB (not the app's)\n", sandboxPeakMiB);
    for (const auto& [name, message] : reporter.failed)
        std::printf("ERROR: %s: %s (no figure)\n", name.c_str(), message.c_str());
    std::error_code ec;
    fs::remove_all(scratch(), ec);
    benchmark::Shutdown();
    return reporter.failed.empty() ? 0 : 1;
}
