// Peak memory of the release simulator through whole walks, as fresh headless processes: the
// shopping walk (signed in by SMS, a search, a product, the SKU sheet, the cart, an address, an
// order paid, shipped and received) against the sandbox as a process of its own (--gateway) and
// with the sandbox embedded; and the mall home whose every picture claims 4096 x 4096 pixels.
// Beside each, the floor's peak (floor_frame: fontconfig, Pango and Cairo drawing one frame), and
// the goal each peak is held to. Peaks are ru_maxrss of the simulator's process alone.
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

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path sourceDir() {
    const char* env = std::getenv("VT_SOURCE_DIR");
    return env ? env : VT_SOURCE_DIR_DEFAULT;
}

fs::path scratch() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("vantoria-bench-memory-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

struct ProcessRun {
    double wall = 0;
    double cpu = 0;
    double peakMiB = 0;
    bool ok = false;
};

std::vector<char*> argvOf(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

ProcessRun spawnAndWait(const std::vector<std::string>& args) {
    std::vector<char*> argv = argvOf(args);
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
            run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
            run.peakMiB = double(usage.ru_maxrss) / 1024.0;
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The sandbox as a process of its own on a free loopback port (it prints its address once it
// listens), stopped with SIGTERM.
class SandboxProcess {
public:
    ~SandboxProcess() { stop(); }

    // The sandbox's base URL once it answers a request; nullopt (with a message) if it does not.
    std::optional<std::string> start(std::string& error) {
        int out[2];
        if (pipe(out) != 0) return error = "no pipe", std::nullopt;
        fs::path config = sourceDir() / "config" / "development.json";
        fs::path data = sourceDir() / "sandbox" / "data";
        std::vector<std::string> args = {VT_SANDBOX,    "--port",        "0",
                                         "--config",    config.string(), "--data",
                                         data.string(), "--state",       (scratch() / "sandbox-state").string()};
        fs::remove_all(scratch() / "sandbox-state");
        fs::create_directories(scratch() / "sandbox-state");
        std::vector<char*> argv = argvOf(args);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            pid_ = 0;
            return error = "cannot start " + args[0], std::nullopt;
        }
        // Its first line is the base URL, printed once it listens.
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) continue;
            char buf[256];
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, size_t(n));
        }
        close(out[0]);
        auto colon = line.rfind(':');
        if (line.find('\n') == std::string::npos || colon == std::string::npos)
            return error = "the sandbox printed no address", std::nullopt;
        port_ = std::atoi(line.c_str() + colon + 1);
        while (std::chrono::steady_clock::now() < deadline) {
            if (answers()) return "http://127.0.0.1:" + std::to_string(port_);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return error = "the sandbox does not answer", std::nullopt;
    }

    // The sandbox's own peak resident size so far, for the record.
    double peakMiB() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
        return 0;
    }

    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }

private:
    // A whole HTTP answer to a plain request.
    bool answers() const {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(uint16_t(port_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = false;
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            std::string request = "GET /sandbox/sms HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
            if (write(fd, request.data(), request.size()) == ssize_t(request.size())) {
                char buf[16] = {};
                ok = read(fd, buf, sizeof buf - 1) > 0 && std::string(buf).rfind("HTTP/1.1 ", 0) == 0;
            }
        }
        close(fd);
        return ok;
    }

    pid_t pid_ = 0;
    int port_ = 0;
};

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
    SandboxProcess sandbox;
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

BENCHMARK(BM_FloorFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShoppingWalkSandboxApart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ShoppingWalkSandboxEmbedded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HugePicturesWalkSandboxEmbedded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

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
    for (const auto& [name, message] : reporter.failed)
        std::printf("ERROR: %s: %s (no figure)\n", name.c_str(), message.c_str());
    std::error_code ec;
    fs::remove_all(scratch(), ec);
    benchmark::Shutdown();
    return reporter.failed.empty() ? 0 : 1;
}
