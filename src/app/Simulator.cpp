#include "app/Simulator.h"

#include <cairo.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "app/FrameGate.h"
#include "app/Script.h"
#include "app/WindowSheets.h"
#include "app/window/DesktopWindow.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/testing/Driver.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace {

// The window module's functions, from the module beside the executable.
struct WindowModule {
    void* handle = nullptr;
    VtWindowOpenFn open = nullptr;
    VtWindowPollFn poll = nullptr;
    VtWindowPresentRectsFn present = nullptr;
    VtWindowCloseFn close = nullptr;

    bool load(std::string& error) {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        auto path = (ec ? std::filesystem::path("libvantoria-window.so") : exe.parent_path() / "libvantoria-window.so")
                        .string();
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return error = dlerror(), false;
        open = reinterpret_cast<VtWindowOpenFn>(dlsym(handle, "vt_window_open"));
        poll = reinterpret_cast<VtWindowPollFn>(dlsym(handle, "vt_window_poll"));
        present = reinterpret_cast<VtWindowPresentRectsFn>(dlsym(handle, "vt_window_present_rects"));
        close = reinterpret_cast<VtWindowCloseFn>(dlsym(handle, "vt_window_close"));
        if (open && poll && present && close) return true;
        error = "the window module lacks its functions";
        return false;
    }
};

std::filesystem::path screenshotName(const std::filesystem::path& dir) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    for (int n = 1;; ++n) {
        auto file = dir / ("vantoria-" + std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "") + ".png");
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) return file;
    }
}

}  // namespace

int runWindow(const std::shared_ptr<ui::Window>& window, const std::filesystem::path& shotDir,
              const std::function<void()>& first) {
    WindowModule module;
    std::string error;
    if (!module.load(error)) {
        std::fprintf(stderr, "vantoria: no desktop window (%s); try --headless\n", error.c_str());
        return 1;
    }
    const double scale = window->scale();
    const int pw = static_cast<int>(window->screenSize().width * scale);
    const int ph = static_cast<int>(window->screenSize().height * scale);
    char message[256] = "";
    VtWindow* desktop = module.open("Vantoria", pw, ph, message, sizeof message);
    if (!desktop) {
        std::fprintf(stderr, "vantoria: %s; try --headless\n", message);
        return 1;
    }
    testing::Driver driver(window);
    std::shared_ptr<ui::Touch> finger;
    auto toPoint = [scale](const VtWindowEvent& e) { return gfx::Point{e.x / scale, e.y / scale}; };
    auto& loop = fnd::RunLoop::main();
    int status = 0;
    // Before the frame timer, which would keep the walk's waits for a settled app from ending.
    if (first) first();
    // The run loop drives the window: take its events and show a frame on a short repeating timer,
    // when there is something new to show.
    FrameGate gate;
    std::vector<VtWindowRect> changed;
    auto frame = fnd::Timer::scheduled(1.0 / 30, true, [&](fnd::Timer&) {
        VtWindowEvent e;
        bool input = false;
        while (module.poll(desktop, &e)) {
            input = true;
            switch (e.type) {
                case VT_WINDOW_QUIT:
                    loop.stop();
                    break;
                case VT_WINDOW_MOUSE_DOWN:
                    finger = driver.touchDown(toPoint(e), e.clicks);
                    break;
                case VT_WINDOW_MOUSE_MOVE:
                    if (finger) driver.touchMove(finger, toPoint(e));
                    break;
                case VT_WINDOW_MOUSE_UP:
                    if (finger) {
                        driver.touchMove(finger, toPoint(e));
                        driver.touchUp(finger);
                        finger = nullptr;
                    }
                    break;
                case VT_WINDOW_TEXT:
                    driver.typeText(e.text);
                    break;
                case VT_WINDOW_KEY:
                    if (e.key == VT_KEY_ESCAPE) {
                        // A sheet asking for an outside service's answer is answered "取消"; else back
                        // one screen; from the first screen, out of the app. While a screen still
                        // slides, the last step is under way: a second one, or quitting from the first
                        // screen it slides back to, is more than the member asked.
                        if (windowsheets::cancel(*window) || WalkScript::isSlidingScreens(*window)) break;
                        if (!WalkScript::goBack(*window)) loop.stop();
                    } else if (e.key == VT_KEY_BACKSPACE) {
                        driver.deleteBackward();
                    } else if (e.key == VT_KEY_RETURN) {
                        driver.pressReturn();
                    } else if (e.key == VT_KEY_F12) {
                        std::error_code ec;
                        std::filesystem::create_directories(shotDir, ec);
                        auto file = screenshotName(shotDir);
                        if (window->writePNG(file))
                            std::printf("screenshot: %s\n", file.string().c_str());
                        else
                            std::printf("screenshot: cannot write %s\n", file.string().c_str());
                        std::fflush(stdout);
                    }
                    break;
                default:
                    break;
            }
        }
        if (!ui::Application::shared().exitRequests().empty()) {
            status = ui::Application::shared().exitRequests().back();
            loop.stop();
            return;
        }
        if (!gate.needsFrame(input)) return;
        // Only what changed is drawn again and shown; after input all of it, in case a view changed
        // what it draws without asking to be drawn again.
        gfx::Image shot = window->drawFrame(input);
        cairo_surface_t* surface = shot.surface();
        if (!surface || shot.pixelWidth() != pw || shot.pixelHeight() != ph) return;
        cairo_surface_flush(surface);
        changed.clear();
        for (const auto& r : window->frameChanges()) changed.push_back({r.x, r.y, r.width, r.height});
        if (changed.empty()) return;
        module.present(desktop, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
                       changed.data(), static_cast<int>(changed.size()));
    });
    if (ui::Application::shared().exitRequests().empty()) loop.run();
    frame->invalidate();
    module.close(desktop);
    // The module stays mapped: the display libraries under it keep exit handlers.
    return status;
}
