#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Rect.h"
#include "platform/testing/Driver.h"

namespace ui {
class ViewController;
class Window;
}  // namespace ui

namespace testing {

class App;

// Something a test environment plugs in around every App: an in-process
// server, stand-ins of outside services, settings. setUp runs after the
// window and data folder exist; tearDown in reverse order before they go.
class AppExtension {
public:
    virtual ~AppExtension() = default;
    virtual void setUp(App&) {}
    virtual void tearDown(App&) {}
};

// A headless app for one test: a private temporary data folder, the manual
// clock, a key window of the chosen screen size and a driver over it.
// Global platform state is reset when it goes.
class App {
public:
    struct Options {
        gfx::Size screen{320, 568};
        bool manualClock = true;
    };
    using ExtensionFactory = std::function<std::unique_ptr<AppExtension>()>;

    App();
    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    ui::Window& window() const { return *window_; }
    const std::shared_ptr<ui::Window>& windowPtr() const { return window_; }
    Driver& driver() { return driver_; }
    const std::filesystem::path& dataFolder() const { return folder_; }

    // Makes vc the window's root and shows it.
    void setRoot(const std::shared_ptr<ui::ViewController>& vc);
    // Advances the clock.
    void wait(double seconds) { driver_.wait(seconds); }

    void addExtension(std::unique_ptr<AppExtension> ext);
    // Extensions every App made afterwards gets, in registration order.
    static void registerDefaultExtension(ExtensionFactory factory);
    static void clearDefaultExtensions();

private:
    static std::vector<ExtensionFactory>& defaults();
    std::filesystem::path folder_;
    std::shared_ptr<ui::Window> window_;
    Driver driver_;
    std::vector<std::unique_ptr<AppExtension>> extensions_;
};

}  // namespace testing
