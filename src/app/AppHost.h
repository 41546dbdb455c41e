#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/EmbeddedSandbox.h"
#include "platform/gfx/Rect.h"

namespace ui {
class Window;
}
class KXAppDelegate;

// Everything the simulator (and the start-up benchmark) needs to run the app
// on this machine: the resource root, the data folder, the settings, the
// embedded sandbox (unless a gateway is given), the window and the delegate.
class AppHost;

struct AppHostOptions {
    std::optional<std::string> gateway;
    std::optional<std::filesystem::path> config;
    std::optional<std::filesystem::path> dataDir;
    gfx::Size screen{320, 568};
    bool firstRun = false;
    bool manualClock = false;
    // Run at each launch, before the app starts (a restart's window is new), and as the app ends:
    // window mode sets the outside services to ask the person there (windowsheets::askAtWindow).
    std::function<void(AppHost&)> beforeLaunch, afterEnd;
    std::optional<std::string> pretendVersion;  // another installed version
    // Starts the embedded sandbox when no gateway is given; unset, the simulator's module beside
    // the executable provides it (tests linking vt_app_sandbox pass startEmbeddedSandbox).
    StartEmbeddedSandboxFn startSandbox = nullptr;
};

class AppHost {
public:
    explicit AppHost(AppHostOptions options);
    ~AppHost();

    // Finds the resource root (the folder with config/ and assets/): $VT_SOURCE_DIR, then the
    // executable's ancestors, then the working folder's.
    static std::optional<std::filesystem::path> findResourceRoot(const char* argv0);

    // Sets up folders, settings, sandbox and window; false with a message on failure.
    bool prepare(const std::filesystem::path& resourceRoot, std::string& error);
    // Launches the app (delegate, launch, become active).
    void launch();
    // Ends the running app and launches it again over the same data folder and sandbox, as a
    // member who closes the app and opens it again: only what is on disk (and the sandbox's state)
    // survives. The app's clock runs on.
    void restart();
    // Restarts the embedded sandbox over its state folder (the app runs on); false without one.
    bool restartSandbox(std::string& error);

    const std::shared_ptr<ui::Window>& window() const { return window_; }
    const std::shared_ptr<KXAppDelegate>& delegate() const { return delegate_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The club's servers: the embedded sandbox's address or the gateway.
    const std::string& serverRoot() const { return serverRoot_; }

private:
    void tellClockTo(const std::string& gateway);
    int clockObserver_ = 0;
    void endApp();
    AppHostOptions options_;
    std::unique_ptr<EmbeddedSandbox> sandbox_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<KXAppDelegate> delegate_;
    std::filesystem::path dataDir_;
    std::string serverRoot_;
    std::optional<std::filesystem::path> tempDir_;
};
