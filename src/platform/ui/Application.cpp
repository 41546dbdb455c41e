/*
 * Keeps the state of the single application object and plays the part of the system towards the
 * app. Life-cycle calls set the state first, then call the delegate, then post the matching
 * notification, so both listeners see the new state. URL calls reduce an address to its scheme and
 * look that up among openers, built-in schemes and registered ones. Windows are held weakly, so
 * this list does not keep them alive.
 */
#include "platform/ui/Application.h"

#include <algorithm>
#include <cstdlib>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Url.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
std::string schemeOf(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string s = url.substr(0, colon);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void postAppNotification(const char* name) { fnd::NotificationCenter::defaultCenter().post(name); }
}  // namespace

Application& Application::shared() {
    static Application app;
    return app;
}

void Application::reset() {
    Application& a = shared();
    a.delegate.reset();
    a.keyWindow_.reset();
    a.windows_.clear();
    a.schemes_.clear();
    a.openers_.clear();
    a.openedURLs_.clear();
    a.exitRequests_.clear();
    // With the handler gone, a later exit ends the process unless a new one is set.
    a.exitHandler = nullptr;
    a.badge_ = 0;
    a.remoteTypes_ = 0;
    a.remoteRequested_ = false;
    a.ignoring_ = 0;
    a.state_ = ApplicationState::Inactive;
    a.statusBarHidden = false;
    a.statusBarStyle = 0;
    a.networkActivityIndicatorVisible = false;
    a.idleTimerDisabled = false;
}

// Passing null clears the key window but leaves the window list as it is.
void Application::setKeyWindow(const std::shared_ptr<Window>& w) {
    keyWindow_ = w;
    if (w) addWindow(w);
}

void Application::addWindow(const std::shared_ptr<Window>& w) {
    // Windows that have been destroyed are dropped here, so the list does not grow with dead
    // entries.
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](auto& x) { return x.expired(); }),
                   windows_.end());
    for (auto& x : windows_)
        if (x.lock() == w) return;
    windows_.push_back(w);
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
    std::vector<std::shared_ptr<Window>> out;
    for (auto& x : windows_)
        if (auto w = x.lock()) out.push_back(w);
    return out;
}

void Application::registerScheme(const std::string& scheme) { schemes_.insert(schemeOf(scheme + ":")); }
void Application::unregisterScheme(const std::string& scheme) { schemes_.erase(schemeOf(scheme + ":")); }

void Application::setOpener(const std::string& scheme, std::function<bool(const std::string& url)> opener) {
    std::string s = schemeOf(scheme + ":");
    if (opener)
        openers_[s] = std::move(opener);
    else
        openers_.erase(s);
}

bool Application::canOpenURL(const std::string& url) const {
    std::string s = schemeOf(url);
    // Without a scheme there is nothing to look up, so a relative address is refused even if an
    // empty scheme was registered.
    if (s.empty()) return false;
    if (openers_.count(s)) return true;
    if (s == "http" || s == "https" || s == "tel" || s == "telprompt" || s == "sms" || s == "mailto") return true;
    return schemes_.count(s) > 0;
}

// An address that cannot be opened is not recorded. One with an opener returns the opener's
// answer; otherwise recording it is the whole effect and the result is true.
bool Application::openURL(const std::string& url) {
    if (!canOpenURL(url)) return false;
    openedURLs_.push_back(url);
    if (auto it = openers_.find(schemeOf(url)); it != openers_.end()) {
        // The copy stays valid if the opener removes or replaces its own entry while running.
        auto opener = it->second;
        return opener(url);
    }
    return true;
}

bool Application::handleOpenURL(const std::string& url, const std::string& sourceApplication) {
    // The local copy keeps the delegate alive through the call even if the call replaces it.
    auto d = delegate;
    return d && d->openURL(*this, url, sourceApplication);
}

// The delegate's answer is only passed back: on false the notification is still posted and the
// application still becomes active. Without a delegate the answer is true.
bool Application::launch(const fnd::Value& options) {
    auto d = delegate;
    bool ok = d ? d->didFinishLaunching(*this, options) : true;
    postAppNotification(kApplicationDidFinishLaunchingNotification);
    becomeActive();
    return ok;
}

void Application::becomeActive() {
    state_ = ApplicationState::Active;
    if (auto d = delegate) d->didBecomeActive(*this);
    postAppNotification(kApplicationDidBecomeActiveNotification);
}

void Application::resignActive() {
    state_ = ApplicationState::Inactive;
    if (auto d = delegate) d->willResignActive(*this);
    postAppNotification(kApplicationWillResignActiveNotification);
}

void Application::enterBackground() {
    // An active application passes through Inactive first, so the delegate hears willResignActive
    // before didEnterBackground. One that is already inactive skips that step.
    if (state_ == ApplicationState::Active) resignActive();
    state_ = ApplicationState::Background;
    if (auto d = delegate) d->didEnterBackground(*this);
    postAppNotification(kApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    // The state is Inactive during willEnterForeground and turns Active only in the last call
    // below.
    state_ = ApplicationState::Inactive;
    if (auto d = delegate) d->willEnterForeground(*this);
    postAppNotification(kApplicationWillEnterForegroundNotification);
    becomeActive();
}

void Application::terminate() {
    if (auto d = delegate) d->willTerminate(*this);
}

void Application::simulateMemoryWarning() {
    if (auto d = delegate) d->didReceiveMemoryWarning(*this);
    postAppNotification(kApplicationDidReceiveMemoryWarningNotification);
    // windows() returns strong references in a new list, so windows opened or released by a
    // handler do not disturb the loop.
    for (auto& w : windows()) w->dispatchMemoryWarning();
}

void Application::registerForRemoteNotifications(int types) {
    remoteTypes_ = types;
    remoteRequested_ = true;
}

void Application::completeRemoteRegistration(const std::string& deviceToken) {
    if (auto d = delegate) d->didRegisterForRemoteNotifications(*this, deviceToken);
}

void Application::failRemoteRegistration(const fnd::Error& error) {
    if (auto d = delegate) d->didFailToRegisterForRemoteNotifications(*this, error);
}

void Application::receiveRemoteNotification(const fnd::Value& payload) {
    if (auto d = delegate) d->didReceiveRemoteNotification(*this, payload);
}

void Application::exit(int code) {
    // Recorded first, because std::exit does not return.
    exitRequests_.push_back(code);
    if (exitHandler)
        exitHandler(code);
    else
        std::exit(code);
}

}  // namespace ui
