#pragma once
// What the window tests share: a child process, a private X server, the headless simulator in
// this process as the reference, and the files they leave.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "XDesktop.h"
#include "app/AppHost.h"
#include "app/EmbeddedSandbox.h"
#include "app/Script.h"
#include "app/WindowSheets.h"
#include "platform/testing/Driver.h"
#include "platform/ui/View.h"
#include "support/GuideWalk.h"
#include "support/TempDir.h"

namespace windowharness {

namespace fs = std::filesystem;
using namespace xdesk;

// A child process with its output in a file.
struct Child {
    pid_t pid = -1;
    int status = -1;

    bool start(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& log) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid = fork();
        if (pid == 0) {
            int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            for (auto& e : env) putenv(const_cast<char*>(e.c_str()));
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid > 0;
    }
    // Waits for the exit until the deadline; the exit status, or nullopt while it runs.
    std::optional<int> waitExit(Clock::time_point until) {
        while (pid > 0) {
            int st = 0;
            pid_t r = waitpid(pid, &st, WNOHANG);
            if (r == pid) {
                pid = -1;
                status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
                break;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            // A process descriptor becomes readable when the child exits.
            int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
            if (fd < 0) return std::nullopt;
            struct pollfd p {
                fd, POLLIN, 0
            };
            poll(&p, 1, static_cast<int>(left));
            close(fd);
        }
        return status;
    }
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// A private X server: Xvfb picks a free display and says which once it accepts clients.
struct XServer {
    Child proc;
    std::string display;

    bool start(int width, int height, const fs::path& log) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::vector<std::string> args = {
            VT_XVFB,     "-displayfd", std::to_string(fds[1]),
            "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
            "-nolisten", "tcp",        "-noreset"};
        bool ok = proc.start(args, {}, log);
        close(fds[1]);
        std::string number;
        if (ok) {
            auto until = Clock::now() + kDeadline;
            char c;
            while (Clock::now() < until) {
                struct pollfd p {
                    fds[0], POLLIN, 0
                };
                if (poll(&p, 1, 1000) <= 0) continue;
                if (read(fds[0], &c, 1) != 1 || c == '\n') break;
                number += c;
            }
        }
        close(fds[0]);
        if (number.empty()) return false;
        display = ":" + number;
        return true;
    }
};

// The headless simulator in this process: the same screens at the same steps, for reference.
class Headless {
public:
    Headless() {
        AppHostOptions options;
        options.firstRun = true;
        options.manualClock = true;
        options.startSandbox = &startEmbeddedSandbox;
        // As the window does: the outside services ask on sheets (and QQ is installed).
        windowsheets::askAtWindow(options);
        host_ = std::make_unique<AppHost>(options);
        std::string error;
        ready_ = host_->prepare(testsupport::sourceDir(), error);
        if (!ready_) return;
        host_->launch();
        driver_ = std::make_unique<testing::Driver>(host_->window());
        driver_->waitIdle();
    }
    bool ready() const { return ready_; }
    testing::Driver& driver() { return *driver_; }
    Picture picture() { return Picture::of(driver_->snapshot()); }
    // Runs walk lines on the reference; the walk's log when a step fails.
    std::string walk(const std::string& lines, const fs::path& shots) {
        std::istringstream in(lines);
        std::ostringstream log;
        WalkScript script(*driver_, shots, log);
        return script.run(in) == 0 ? "" : log.str();
    }
    // The centre of the view showing text, in screen pixels.
    std::optional<gfx::Point> centreOfText(const std::string& text) {
        auto v = driver_->findByText(text);
        if (!v) return std::nullopt;
        gfx::Point c = v->convertRectTo(v->bounds(), nullptr).center();
        return gfx::Point{c.x * 2, c.y * 2};
    }
    // The centre of a view in screen pixels.
    std::optional<gfx::Point> centreOf(const std::string& testId) {
        auto v = driver_->findByTestId(testId);
        if (!v) return std::nullopt;
        gfx::Point c = v->convertRectTo(v->bounds(), nullptr).center();
        return gfx::Point{c.x * 2, c.y * 2};
    }

private:
    std::unique_ptr<AppHost> host_;
    std::unique_ptr<testing::Driver> driver_;
    bool ready_ = false;
};

inline void keep(const Picture& got, const Picture& want, const fs::path& dir, const std::string& name) {
    // Left for a person to look at when a comparison fails.
    got.image().writePNG(dir / (name + "-window.png"));
    want.image().writePNG(dir / (name + "-headless.png"));
}

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline const std::vector<Band> kWhole = {{0, 1}};

// From the first start to the mall home, signed in by text message.
inline std::string signedInHome() {
    return std::string(testsupport::kPastTheGuide) + R"(tap_at 280 555
wait_for "登录/注册"
tap "登录/注册"
wait_for "开始"
tap "请输入手机号码"
type "13800138000"
tap_id login-validate
wait_idle
tap "请输入验证码"
type_sms 13800138000
tap_id login-start
wait_for "特惠专区"
wait_idle
)";
}

}  // namespace windowharness
