/*
 * Builds and takes down a headless app around one test. Construction makes a temporary folder,
 * resets the global run loop and application, opens a window and then sets up the registered
 * extensions. Destruction undoes this in roughly the opposite order, so extensions still see a
 * working window and folder.
 */
#include "platform/testing/App.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/GestureArena.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace testing {

namespace {
std::filesystem::path makeTempFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "vantoria-app-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer.
    if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
    return templ;
}

std::shared_ptr<ui::Window> prepare(const App::Options& o, const std::filesystem::path& folder) {
    fnd::RunLoop::resetMain();
    // Must follow resetMain(), so that the clock goes to the new loop, and precede the window, so
    // that nothing is timed by the real one.
    if (o.manualClock) fnd::RunLoop::main().setClock(std::make_shared<fnd::ManualClock>());
    fnd::AppFolders::setRoot(folder);
    ui::Application::reset();
    auto w = ui::Window::create(o.screen, 2);
    w->makeKeyAndVisible();
    return w;
}
}  // namespace

std::vector<App::ExtensionFactory>& App::defaults() {
    static std::vector<ExtensionFactory> f;
    return f;
}

void App::registerDefaultExtension(ExtensionFactory factory) { defaults().push_back(std::move(factory)); }
void App::clearDefaultExtensions() { defaults().clear(); }

App::App() : App(Options{}) {}

// Members initialise in declaration order, and each needs the one before: folder, window, driver.
App::App(Options options) : folder_(makeTempFolder()), window_(prepare(options, folder_)), driver_(window_) {
    for (auto& f : defaults())
        if (auto ext = f()) addExtension(std::move(ext));
}

App::~App() {
    // Later extensions may rely on earlier ones, so the last added goes first.
    for (auto it = extensions_.rbegin(); it != extensions_.rend(); ++it) (*it)->tearDown(*this);
    extensions_.clear();
    if (auto r = ui::Responder::firstResponder()) r->resignFirstResponder();
    ui::AlertView::removeAll();
    ui::ActionSheet::removeAll();
    ui::Hud::hideAll();
    ui::MenuController::shared().reset();
    ui::ImageLoader::reset();
    ui::Keyboard::shared().reset();
    ui::GestureArena::shared().reset();
    ui::Device::current().reset();
    // Detaches the screens while the run loop still exists, so work they queue on leaving is
    // drained below.
    window_->setRootViewController(nullptr);
    ui::Application::reset();
    // Drain what the screens queued, so nothing runs in the next test.
    fnd::RunLoop::main().runOnce(0);
    fnd::RunLoop::resetMain();
    window_.reset();
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ec);
}

void App::setRoot(const std::shared_ptr<ui::ViewController>& vc) {
    window_->setRootViewController(vc);
    window_->makeKeyAndVisible();
    driver_.runLoop();
}

void App::addExtension(std::unique_ptr<AppExtension> ext) {
    // Stored only after setUp() returns, so an extension whose setUp() throws is never torn down.
    ext->setUp(*this);
    extensions_.push_back(std::move(ext));
}

}  // namespace testing
