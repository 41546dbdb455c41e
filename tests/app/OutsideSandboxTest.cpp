// The headless simulator against the sandbox as a process of its own, as the app on a phone
// talks to the club's servers. The simulator's clock skips its waits and so runs ahead of real
// time; the sandbox checks time stamps against its clock, which follows the simulator's.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppHost.h"
#include "app/Script.h"
#include "platform/testing/Driver.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace outside_sandbox {

// The sandbox program on a free loopback port; it prints its address once it listens.
class SandboxProcess {
public:
    ~SandboxProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::string start(const fs::path& state) {
        int out[2];
        if (pipe(out) != 0) return "";
        fs::path src = testsupport::sourceDir();
        std::vector<std::string> args = {VT_SANDBOX_PROGRAM,
                                         "--port",
                                         "0",
                                         "--config",
                                         (src / "config" / "development.json").string(),
                                         "--data",
                                         (src / "sandbox" / "data").string(),
                                         "--state",
                                         state.string()};
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        std::string line;
        char c;
        struct pollfd p {
            out[0], POLLIN, 0
        };
        while (pid_ > 0 && poll(&p, 1, 120000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        return line;
    }

private:
    pid_t pid_ = -1;
};

}  // namespace outside_sandbox

TEST(OutsideSandbox, AMemberBackAfterMoreThanAnHourIsStillServed) {
    testsupport::TempDir dir;
    outside_sandbox::SandboxProcess sandbox;
    fs::create_directories(dir.path() / "state");
    std::string url = sandbox.start(dir.path() / "state");
    ASSERT_FALSE(url.empty()) << "the sandbox printed no address";

    AppHostOptions options;
    options.firstRun = true;
    options.manualClock = true;
    options.gateway = url;
    AppHost host(options);
    std::string error;
    ASSERT_TRUE(host.prepare(testsupport::sourceDir(), error)) << error;
    host.launch();
    testing::Driver driver(host.window());
    std::ostringstream log;
    WalkScript walk(driver, dir.path() / "shots", log);
    walk.messagesOnScreen = false;
    auto run = [&](const std::string& steps) {
        std::istringstream in(steps);
        return walk.run(in);
    };
    // Past the guide, signed in by SMS from the mine tab, back on the home.
    ASSERT_EQ(run("drag 300 300 20 300\nwait_idle\ndrag 300 300 20 300\nwait_idle\ndrag 300 300 20 300\n"
                  "wait_idle\ndrag 300 300 20 300\nwait_idle\ntap_id guide-enter\nwait_idle\n"
                  "tap_at 280 555\nwait_for \"登录/注册\"\ntap \"登录/注册\"\nwait_for \"开始\"\n"
                  "tap \"请输入手机号码\"\ntype \"13800138000\"\ntap_id login-validate\nwait_idle\n"
                  "tap \"请输入验证码\"\ntype_sms 13800138000\ntap_id login-start\nwait_for \"特惠专区\"\n"),
              0)
        << log.str();
    // The phone lies untouched for an hour and five minutes of the app's time.
    driver.wait(3900);
    ASSERT_EQ(run("tap_at 280 555\nwait_for \"您好，伟哥爱旅行\"\nexpect \"现金券:1250\"\nexpect \"余额:326.50\"\n"), 0)
        << log.str();
}
