#include "app/AppHost.h"

#include <cstdio>

#include <curl/curl.h>
#include <dlfcn.h>
#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/Constants.h"
#include "core/DVHttpManager.h"
#if __has_include("core/KXLocationManager.h")
#include "core/KXLocationManager.h"
#endif
#include "app/SmsBanner.h"
#include "core/AppInfo.h"
#include "core/RWDBManager.h"
#include "kit/DVAppStoreHelper.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/net/HttpClient.h"
#include "platform/testing/PaymentProcessor.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shell/KXAppDelegate.h"

namespace fs = std::filesystem;

namespace {

// The sandbox's seed in headless runs.
constexpr std::int64_t kWalkRandomSeed = 20261215;

// The embedded sandbox's module beside the executable, opened once; its entry as a start function.
using ModuleStartFn = EmbeddedSandbox* (*)(const EmbeddedSandboxOptions*, std::string*);
ModuleStartFn moduleStart = nullptr;

std::unique_ptr<EmbeddedSandbox> startFromModule(const EmbeddedSandboxOptions& options, std::string& error) {
    return std::unique_ptr<EmbeddedSandbox>(moduleStart(&options, &error));
}

StartEmbeddedSandboxFn loadEmbeddedSandbox(std::string& error) {
    if (!moduleStart) {
        std::error_code ec;
        auto exe = fs::read_symlink("/proc/self/exe", ec);
        auto path =
            (ec ? fs::path("libvantoria-embedded-sandbox.so") : exe.parent_path() / "libvantoria-embedded-sandbox.so")
                .string();
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return error = dlerror(), nullptr;
        moduleStart = reinterpret_cast<ModuleStartFn>(dlsym(handle, "vt_embedded_sandbox_start"));
        if (!moduleStart) return error = "the module lacks its entry", nullptr;
    }
    return &startFromModule;
}

}  // namespace

AppHost::AppHost(AppHostOptions options) : options_(std::move(options)) {}

// This clock runs ahead of real time (a walk skips its waits) while a sandbox outside checks time
// stamps against its own: it is told where the clock stands whenever that moved a second or more,
// before anything signed at that time can reach it (so the call waits for its answer).
void AppHost::tellClockTo(const std::string& gateway) {
    struct Teller {
        std::string url;
        double told = 0;
        CURL* easy = nullptr;  // made at the first telling, once libcurl's set-up is done
        ~Teller() {
            if (easy) curl_easy_cleanup(easy);
        }
    };
    auto teller = std::make_shared<Teller>();
    teller->url = gateway + "/sandbox/clock";
    clockObserver_ = fnd::RunLoop::main().addObserver(1000, [teller] {
        double now = fnd::RunLoop::main().now();
        if (std::abs(now - teller->told) < 1) return;
        if (!teller->easy) teller->easy = curl_easy_init();
        if (!teller->easy) return;
        teller->told = now;
        char body[48];
        std::snprintf(body, sizeof body, "now=%.3f", now);
        curl_easy_setopt(teller->easy, CURLOPT_URL, teller->url.c_str());
        curl_easy_setopt(teller->easy, CURLOPT_POSTFIELDS, body);
        curl_easy_setopt(teller->easy, CURLOPT_TIMEOUT, 5L);
        curl_easy_setopt(teller->easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(
            teller->easy, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
        if (curl_easy_perform(teller->easy) != CURLE_OK)
            std::fprintf(stderr, "vantoria: the sandbox at %s was not told the clock\n", teller->url.c_str());
    });
}

AppHost::~AppHost() {
    if (clockObserver_) fnd::RunLoop::main().removeObserver(clockObserver_);
    // Before the process-wide singletons go at exit.
    endApp();
    net::HttpClient::shared().closeAllConnections();  // the sandbox's workers wait on open connections
    if (sandbox_) sandbox_->stop();
    if (tempDir_) {
        std::error_code ec;
        fs::remove_all(*tempDir_, ec);
    }
}

std::optional<fs::path> AppHost::findResourceRoot(const char* argv0) {
    auto isRoot = [](const fs::path& p) {
        std::error_code ec;
        return fs::exists(p / "config" / "development.json", ec) && fs::exists(p / "assets", ec);
    };
    if (const char* env = std::getenv("VT_SOURCE_DIR"); env && isRoot(env)) return fs::path(env);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
        if (isRoot(p)) return p;
    for (fs::path p = fs::current_path(ec); !p.empty() && p != p.root_path(); p = p.parent_path())
        if (isRoot(p)) return p;
    return std::nullopt;
}

bool AppHost::prepare(const fs::path& root, std::string& error) {
    std::error_code ec;
    if (options_.firstRun || !options_.dataDir) {
        if (options_.firstRun) {
            std::string templ = (fs::temp_directory_path() / "vantoria-first-run-XXXXXX").string();
            if (!mkdtemp(templ.data())) return error = "cannot make a fresh data folder", false;
            tempDir_ = dataDir_ = templ;
        } else {
            const char* xdg = std::getenv("XDG_DATA_HOME");
            const char* home = std::getenv("HOME");
            fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local" / "share";
            dataDir_ = base / "vantoria";
        }
    } else {
        dataDir_ = *options_.dataDir;
    }
    fs::create_directories(dataDir_, ec);
    fs::permissions(dataDir_, fs::perms::owner_all, ec);

    fnd::RunLoop::resetMain();
    if (options_.manualClock) {
        // A sandbox outside reads its own real clock and refuses time stamps far from it.
        auto clock = options_.gateway ? std::make_shared<fnd::ManualClock>(fnd::RealClock().now())
                                      : std::make_shared<fnd::ManualClock>();
        fnd::RunLoop::main().setClock(clock);
        if (options_.gateway) tellClockTo(*options_.gateway);
    }
    fnd::AppFolders::setRoot(dataDir_);
    fnd::AppFolders::setResourceRoot(root);
    fnd::UserDefaults::resetStandard();
    fnd::Keychain::resetShared();
    gfx::ImageCatalog::reset();

    fs::path config = options_.config.value_or(root / "config" / "development.json");
    std::string serverRoot;
    if (options_.gateway) {
        serverRoot = *options_.gateway;
    } else {
        StartEmbeddedSandboxFn start = options_.startSandbox ? options_.startSandbox : loadEmbeddedSandbox(error);
        if (!start) return error = "cannot load the embedded sandbox: " + error, false;
        EmbeddedSandboxOptions o;
        o.config = config;
        o.resourceRoot = root;
        // The sandbox's carts and orders live with the app's data, so the next run finds them.
        o.stateDir = dataDir_ / "sandbox";
        o.clock = [clock = fnd::RunLoop::main().clock()] { return clock->now(); };
        // A headless run keeps the app's time by hand and replays a script: the sandbox deals the same
        // codes and shares each time, so the walks' pictures never change.
        if (options_.manualClock) o.randomSeed = kWalkRandomSeed;
        // The phone's messages: printed on the terminal and shown as a banner on the screen.
        o.onTextMessage = [this](const std::string& phone, const std::string& text) {
            std::printf("短信 %s → %s: %s\n", smsbanner::kSender, phone.c_str(), text.c_str());
            std::fflush(stdout);
            fnd::RunLoop::main().post([this, phone, text] {
                if (window_) smsbanner::show(*window_, phone, text);
            });
        };
        sandbox_ = start(o, error);
        if (!sandbox_) return error = "cannot start the embedded sandbox: " + error, false;
        serverRoot = sandbox_->baseUrl();
        std::printf("sandbox: %s\n", serverRoot.c_str());
        std::fflush(stdout);
    }
    serverRoot_ = serverRoot;
    if (!fnd::Settings::shared().load(config, serverRoot)) return error = "cannot read " + config.string(), false;
    if (auto missing = missingRequiredSettings(); !missing.empty())
        return error = "missing setting \"" + missing.front() + "\" in " + config.string(), false;
    if (options_.pretendVersion) AppInfo::overrideShortVersion(options_.pretendVersion);

    ui::Application::reset();
    window_ = ui::Window::create(options_.screen, 2);
    ui::Application::shared().addWindow(window_);
    window_->makeKeyAndVisible();
    return true;
}

void AppHost::launch() {
    // The outside payment apps return through the app's URL handling and settle with the
    // sandbox's payment processor, as they would on a phone with the real services.
    testing::connectPaymentServices();
    if (options_.beforeLaunch) options_.beforeLaunch(*this);
    delegate_ = KXAppDelegate::create();
    ui::Application::shared().delegate = delegate_;
    ui::Application::shared().launch();
    ui::Application::shared().becomeActive();
}

// What goes with the app's process: its requests, service links, delegate and window.
void AppHost::endApp() {
    DVAppStoreHelper::reset();
    DVHttpManager::getInstantane().cancelAll();
#if __has_include("core/KXLocationManager.h")
    KXLocationManager::resetShared();
#endif
    testing::disconnectPaymentServices();
    if (options_.afterEnd) options_.afterEnd(*this);
    ui::Application::shared().delegate = nullptr;
    if (window_) window_->setRootViewController(nullptr);
    ui::Application::reset();
}

bool AppHost::restartSandbox(std::string& error) {
    if (!sandbox_) return error = "this run has no embedded sandbox", false;
    net::HttpClient::shared().closeAllConnections();  // the old server's workers wait on open connections
    return sandbox_->restart(error);
}

void AppHost::restart() {
    // The old app goes as the process would: its requests, pop-ups, windows and every in-memory
    // singleton. The data folder and the sandbox stay.
    ui::AlertView::removeAll();
    ui::ActionSheet::removeAll();
    ui::Hud::hideAll();
    KXLoadHubView::reset();
    endApp();
    delegate_.reset();
    window_.reset();
    ui::ImageLoader::reset();
    net::HttpClient::shared().closeAllConnections();
    // Timers and queued work of the old app are dropped; the clock (which the sandbox reads) runs on.
    auto clock = fnd::RunLoop::main().clock();
    fnd::RunLoop::resetMain();
    fnd::RunLoop::main().setClock(clock);
    fnd::NotificationCenter::defaultCenter().reset();
    DVHttpManager::clean();
    RWDBManager::reset();
    // What the next start reads back from the data folder.
    fnd::UserDefaults::resetStandard();
    fnd::Keychain::resetShared();
    gfx::ImageCatalog::reset();

    window_ = ui::Window::create(options_.screen, 2);
    ui::Application::shared().addWindow(window_);
    window_->makeKeyAndVisible();
    launch();
}
