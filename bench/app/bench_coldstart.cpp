// Cold start and peak memory of the release simulator, each against the bare
// floor (floor_frame: fontconfig, Pango and Cairo drawing one 640x1136 frame of
// 20 text rows to PNG), all as fresh processes in one run:
// - the headless simulator to its first frame (a walk of one screenshot) and exit;
// - the headless simulator through the sign-in walk (peak memory).
// Wall time per process is the benchmark time; peak_rss_MiB is the largest
// resident size any run reached.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path sourceDir() {
    const char* env = std::getenv("VT_SOURCE_DIR");
    return env ? env : VT_SOURCE_DIR_DEFAULT;
}

fs::path scratch() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("vantoria-bench-coldstart-" + std::to_string(getpid()));
        fs::create_directories(d);
        std::ofstream(d / "first-frame.walk") << "shot first-frame\n";
        return d;
    }();
    return dir;
}

struct ProcessRun {
    double seconds = 0;
    double peakMiB = 0;
    bool ok = false;
};

ProcessRun spawnAndWait(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ProcessRun run;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.peakMiB = double(usage.ru_maxrss) / 1024.0;
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

void measure(benchmark::State& state, const std::vector<std::string>& args) {
    double peak = 0;
    for (auto _ : state) {
        ProcessRun run = spawnAndWait(args);
        if (!run.ok) {
            state.SkipWithError(("failed: " + args[0]).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMiB);
    }
    state.counters["peak_rss_MiB"] = peak;
}

std::vector<std::string> simulator(const std::string& walk, const std::string& name) {
    fs::path data = scratch() / ("data-" + name);
    fs::remove_all(data);
    return {VT_SIMULATOR, "--headless",  "--script", walk,      "--shots",    (scratch() / "shots").string(),
            "--data-dir", data.string(), "--screen", "320x568", "--first-run"};
}

void BM_FloorFirstFrame(benchmark::State& state) {
    measure(state, {VT_FLOOR_FRAME, (scratch() / "floor.png").string()});
}
void BM_SimulatorFirstFrame(benchmark::State& state) {
    measure(state, simulator((scratch() / "first-frame.walk").string(), "first"));
}
void BM_SimulatorSignInWalk(benchmark::State& state) {
    measure(state, simulator((sourceDir() / "scripts" / "walks" / "signin.walk").string(), "signin"));
}

BENCHMARK(BM_FloorFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SimulatorFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SimulatorSignInWalk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

class Reporter : public benchmark::ConsoleReporter {
public:
    using Run = benchmark::BenchmarkReporter::Run;
    std::map<std::string, std::pair<double, double>> seen;  // seconds, peak MiB
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            auto peak = run.counters.find("peak_rss_MiB");
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seen[run.benchmark_name()] = {run.GetAdjustedRealTime() / 1e3,
                                              peak == run.counters.end() ? 0.0 : double(peak->second)};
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
    auto floor = reporter.seen.find("BM_FloorFirstFrame/iterations:10/manual_time");
    auto first = reporter.seen.find("BM_SimulatorFirstFrame/iterations:10/manual_time");
    auto walk = reporter.seen.find("BM_SimulatorSignInWalk/iterations:2/manual_time");
    if (floor != reporter.seen.end() && first != reporter.seen.end()) {
        std::printf("cold start to first frame: %.3f s vs floor %.3f s, ratio %.2f (goal <= 1.5)\n",
                    first->second.first, floor->second.first, first->second.first / floor->second.first);
        std::printf("peak memory at first frame: %.1f MiB (floor %.1f MiB; goal <= 40)\n", first->second.second,
                    floor->second.second);
    }
    if (walk != reporter.seen.end())
        std::printf("peak memory after the sign-in walk: %.1f MiB (goal <= 60)\n", walk->second.second);
    std::error_code ec;
    fs::remove_all(scratch(), ec);
    benchmark::Shutdown();
    return 0;
}
