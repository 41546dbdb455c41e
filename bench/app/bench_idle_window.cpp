// The desktop window on a screen where nothing moves: the release simulator's window under a
// private X server (Xvfb), left on the first start's guide page, its CPU use measured over a
// few seconds once it has settled. Goal: under 2 % of a core. The same window while it moves
// (a touch-free screen whose banner turns) is not measured: it draws as it must.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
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

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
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
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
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

void BM_IdleWindowCpu(benchmark::State& state) {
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
    double share = 0;
    for (auto _ : state) {
        pid_t sim = spawn({VT_SIMULATOR, "--data-dir", data.string()},
                          {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                           "VT_SOURCE_DIR=" + sourceDir().string()});
        // Settled: started, the guide page drawn, nothing more coming.
        std::this_thread::sleep_for(std::chrono::seconds(8));
        double before = cpuSeconds(sim);
        auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        double used = cpuSeconds(sim) - before;
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        stop(sim);
        if (before < 0 || used < 0) {
            state.SkipWithError("the simulator's window did not stay up");
            break;
        }
        share = used / wall;
        state.SetIterationTime(wall);
    }
    state.counters["idle_core_percent"] = share * 100;
    state.counters["goal_percent"] = 2;
    stop(x);
    fs::remove_all(data);
}

}  // namespace

BENCHMARK(BM_IdleWindowCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
