/*
 * Starts other programs with posix_spawn and measures them from outside, so that each figure
 * belongs to one child process. One path runs a command to its end and takes its times and peak
 * memory from the kernel as it is reaped. The other keeps a sandbox server alive across such runs:
 * it is started, its port is read from its output, it is polled over HTTP until it replies, and
 * its URL is handed back for use in later command lines. Its memory must be read before it is
 * stopped, because the process id is forgotten then.
 */
#pragma once
// Running the simulator, the sandbox and the floors as processes of their own, for the benchmarks
// that measure whole processes (cold start, memory).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace benchprocess {

namespace fs = std::filesystem;

// The project's sources (fixtures, walks, the sandbox's data).
inline fs::path sourceDir() {
    const char* env = std::getenv("VT_SOURCE_DIR");
    return env ? env : VT_SOURCE_DIR_DEFAULT;
}

inline double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// Stays all zero with `ok` false when the child could not be started or reaped, so check `ok`
// before dividing by a figure.
struct ProcessRun {
    double wall = 0;
    double cpu = 0;
    double peakMiB = 0;
    bool ok = false;
};

// The pointers borrow the strings' own storage: `args` must outlive the result and stay unchanged
// while it is in use. The closing null is how posix_spawn finds the end of the list.
inline std::vector<char*> argvOf(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

inline ProcessRun spawnAndWait(const std::vector<std::string>& args) {
    std::vector<char*> argv = argvOf(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ProcessRun run;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument has to be a path to the program.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        // wait4 reaps the child and returns the usage of that child alone, whereas RUSAGE_CHILDREN
        // would mix in children reaped earlier.
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
            // Linux gives ru_maxrss in KiB: 51200 becomes 50 MiB.
            run.peakMiB = double(usage.ru_maxrss) / 1024.0;
            // Death by a signal counts as failure too, though the times and the peak are still
            // filled in.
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
    // The sandbox keeps its state under `scratch`.
    explicit SandboxProcess(fs::path scratch) : scratch_(std::move(scratch)) {}
    ~SandboxProcess() { stop(); }

    // The sandbox's base URL once it answers a request; nullopt (with a message) if it does not.
    std::optional<std::string> start(std::string& error) {
        int out[2];
        if (pipe(out) != 0) return error = "no pipe", std::nullopt;
        fs::path config = sourceDir() / "config" / "development.json";
        fs::path data = sourceDir() / "sandbox" / "data";
        std::vector<std::string> args = {VT_SANDBOX,    "--port",        "0",
                                         "--config",    config.string(), "--data",
                                         data.string(), "--state",       (scratch_ / "sandbox-state").string()};
        // Emptied on each start, so a restarted sandbox finds nothing left by the one before it.
        fs::remove_all(scratch_ / "sandbox-state");
        fs::create_directories(scratch_ / "sandbox-state");
        std::vector<char*> argv = argvOf(args);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to drop its copy of the write end, or read would never report end of file
        // if the sandbox died before printing its line.
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            pid_ = 0;
            return error = "cannot start " + args[0], std::nullopt;
        }
        // Its first line is the base URL, printed once it listens.
        std::string line;
        // One limit of 60 s covers both waits: if the address takes 10 s to appear, 50 s remain
        // for the first reply.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{out[0], POLLIN, 0};
            // The 200 ms timeout brings the loop back to check the deadline while the sandbox is
            // silent.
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
        // VmHWM is in KiB and covers the running process only; with no process, or no such line,
        // the result is 0.
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
        return 0;
    }

    // Safe to repeat, as a cleared pid returns at once. Otherwise it blocks until the sandbox has
    // exited, which also leaves no zombie.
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
                // At most 15 bytes are read into the zeroed buffer, so it stays null-terminated.
                // Only the protocol prefix is compared, so any status code counts as an answer.
                ok = read(fd, buf, sizeof buf - 1) > 0 && std::string(buf).rfind("HTTP/1.1 ", 0) == 0;
            }
        }
        close(fd);
        return ok;
    }

    fs::path scratch_;
    pid_t pid_ = 0;
    int port_ = 0;
};

}  // namespace benchprocess
