// The desktop window left alone on a screen: the release simulator's window under a private X
// server (Xvfb), walked to the screen on the real clock (`--script` in window mode), its CPU use
// measured over some seconds once it has settled. Screens where nothing moves (the first start's
// guide page, the merchants' map tab, the hotel list, each with the mall home hidden behind it):
// under 2 % of a core. The mall home itself, its banner turning every 6.5 s and its text
// advertisement every 3 s: at most a quarter of the 22 % it took while every turn drew whole frames.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/GuideWalk.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path sourceDir() {
    const char* env = std::getenv("VT_SOURCE_DIR");
    return env ? env : VT_SOURCE_DIR_DEFAULT;
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& out = "/dev/null") {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStore(extraEnv);
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

// User plus system CPU seconds of a live process, from /proc.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) {
            stime = std::stod(field);
            break;
        }
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// A private X server on a display it picks; the display's name, or "" when none starts.
std::string startX(pid_t& pid) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
                                     "-screen",       "0",          "1280x1400x24",
                                     "-nolisten",     "tcp",        "-noreset"};
    pid = spawn(args, {});
    close(fds[1]);
    std::string number;
    char c;
    struct pollfd p {
        fds[0], POLLIN, 0
    };
    while (pid > 0 && poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    return number.empty() ? "" : ":" + number;
}

// The first start's guide pages passed, on the mall home.
constexpr const char* kToHome = testsupport::kPastTheGuide;

struct Screen {
    const char* walk;  // from the first start; none: the guide page
    double seconds;    // measured for
    double goalPercent;
};

const Screen kScreens[] = {
    {nullptr, 5, 2},
    {kToHome, 13, 5.5},
    {"tap_at 120 555\nwait_for \"已为您发现41家省钱的消费场所\"\nwait_idle\n", 5, 2},
    {"tap_at 200 555\nwait_for \"赚现金券\"\ntap_id earn-2\nwait_for \"我的位置\"\nwait_gone \"定位中...\"\nwait_idle\n"
     "tap_id hotel.search\nwait_for \"酒店列表\"\nwait_idle\n",
     5, 2},
};

// Waits until the walk in the window has ended; false when it failed or the window went.
bool walked(pid_t sim, const fs::path& out) {
    for (int i = 0; i < 1200; ++i) {
        std::ifstream in(out);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        if (text.find("walk passed") != std::string::npos) return true;
        if (text.find("walk failed") != std::string::npos || waitpid(sim, nullptr, WNOHANG) != 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void BM_IdleWindowCpu(benchmark::State& state) {
    const Screen& screen = kScreens[state.range(0)];
    pid_t x = 0;
    std::string display = startX(x);
    if (display.empty()) {
        state.SkipWithError("Xvfb did not start (run `make deps`)");
        stop(x);
        return;
    }
    fs::path data = fs::temp_directory_path() / ("vantoria-bench-idle-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    fs::path walk = data / "screen.walk", out = data / "out.txt";
    if (screen.walk) std::ofstream(walk) << kToHome << (screen.walk == kToHome ? "" : screen.walk);
    std::vector<double> shares;
    for (auto _ : state) {
        fs::remove_all(data / "app");
        std::vector<std::string> args = {VT_SIMULATOR, "--data-dir", (data / "app").string()};
        if (screen.walk) args.insert(args.end(), {"--script", walk.string(), "--shots", (data / "shots").string()});
        pid_t sim = spawn(args,
                          {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                           "VT_SOURCE_DIR=" + sourceDir().string()},
                          out.string());
        // Settled: on the screen, its first frames drawn, nothing more coming.
        if (screen.walk && !walked(sim, out)) {
            stop(sim);
            state.SkipWithError("the walk to the screen failed");
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(screen.walk ? 3 : 8));
        double before = cpuSeconds(sim);
        auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(screen.seconds));
        double used = cpuSeconds(sim) - before;
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        stop(sim);
        if (before < 0 || used < 0) {
            state.SkipWithError("the simulator's window did not stay up");
            break;
        }
        shares.push_back(used / wall);
        state.SetIterationTime(wall);
    }
    if (!shares.empty()) {
        std::sort(shares.begin(), shares.end());
        state.counters["idle_core_percent"] = shares[shares.size() / 2] * 100;
    }
    state.counters["goal_percent"] = screen.goalPercent;
    stop(x);
    fs::remove_all(data);
}

}  // namespace

// 0 the guide page, 1 the mall home, 2 the merchants' map tab, 3 the hotel list.
BENCHMARK(BM_IdleWindowCpu)
    ->ArgName("screen")
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_MAIN();
