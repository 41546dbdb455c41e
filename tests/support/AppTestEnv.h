#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AppSeam.h"
#include "core/DVHttpManager.h"
#include "core/KXUserInfo.h"
#include "core/RWBaseRequest.h"
#include "kit/KXNavigationController.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/services/QQAuth.h"
#include "platform/services/WeChatAuth.h"
#include "platform/testing/App.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Control.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"
#include "sandbox/lib/routes/Account.h"
#include "support/TempDir.h"

// Records what core asked of the application shell.
struct RecordingSeam : AppSeam {
    std::vector<std::string> calls;
    void loginOther(bool show) override { calls.push_back(show ? "loginOther:YES" : "loginOther:NO"); }
    void showUpGrade() override { calls.push_back("showUpGrade"); }
    void dismissLoadHub() override { calls.push_back("dismiss"); }
};

// What one send's result block saw.
struct SentOutcome {
    int calls = 0;
    RequestResult result;
    std::optional<fnd::Error> error;
};

// The one app test fixture: a fresh data folder, the manual clock, the in-process sandbox on
// loopback with the development settings pointing at it, and a headless key window with its driver.
// Every helper here has one meaning; feature fixtures derive from it and add only their own.
class AppTestEnv : public ::testing::Test {
protected:
    static constexpr std::int64_t kSandboxRandomSeed = 20261215;
    testsupport::TempDir dir;
    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>(1767225600.0);
    std::unique_ptr<testing::App> app;
    std::unique_ptr<sandbox::Server> server;
    std::shared_ptr<RecordingSeam> seam = std::make_shared<RecordingSeam>();
    std::shared_ptr<ui::NavigationController> nav;

    void SetUp() override {
        app = std::make_unique<testing::App>();
        fnd::RunLoop::resetMain();
        fnd::RunLoop::main().setClock(clock);
        fnd::AppFolders::setRoot(dir.path());
        fnd::AppFolders::setResourceRoot(testsupport::sourceDir());
        fnd::UserDefaults::resetStandard();
        fnd::Keychain::resetShared();
        fnd::NotificationCenter::defaultCenter().reset();
        auto file = testsupport::sourceDir() / "config" / "development.json";
        auto settings = sandbox::loadSettings(file);
        settings["sandbox"]["passwordIterations"] = 1000;  // the shipped cost is for real passwords
        // The same codes, shares and deals on every run, so the screens' pictures never change.
        settings["sandbox"]["randomSeed"] = kSandboxRandomSeed;
        server = std::make_unique<sandbox::Server>(settings, sandbox::defaultDataDir(testsupport::sourceDir()));
        // The sandbox keeps the app's time, so its time stamps, codes and locks follow the manual clock.
        server->setClock([c = clock] { return c->now(); });
        server->start(0);
        fnd::Settings::shared().load(file, server->baseUrl());
        DVHttpManager::clean();
        AppSeam::setShared(seam);
        KXLoadHubView::reset();
        sdk::TencentOAuth::resetStandIn();
        sdk::WeChatAuth::resetStandIn();
        // A test registers the screens it opens by name (or launches the app, which registers them all).
        ScreenRegistry::shared().reset();
    }

    void TearDown() override {
        ui::AlertView::removeAll();
        ui::ActionSheet::removeAll();
        ui::Hud::hideAll();
        nav.reset();
        DVHttpManager::getInstantane().cancelAll();
        DVHttpManager::clean();
        AppSeam::setShared(nullptr);
        KXLoadHubView::reset();
        sdk::TencentOAuth::resetStandIn();
        sdk::WeChatAuth::resetStandIn();
        // Open connections (idle, or of a picture still coming) would hold the server's workers
        // until their keep-alive ends.
        net::HttpClient::shared().closeAllConnections();
        server->stop();
        fnd::NotificationCenter::defaultCenter().reset();
        app.reset();
        fnd::RunLoop::resetMain();
    }

    testing::Driver& driver() { return app->driver(); }
    fnd::UserDefaults& defaults() { return fnd::UserDefaults::standard(); }
    std::string setting(const char* key) { return fnd::Settings::shared().text(key); }

    // A reply that comes too late: the transport gives up first, as it would after its time limit.
    // Only the exchanges with that path have the short limit, so nothing else can time out.
    sandbox::Scripted timedOut(const std::string& path) {
        DVHttpManager::getInstantane().timeoutsByAddress.emplace_back(path, 0.3);
        return sandbox::Scripted::delayed(std::chrono::milliseconds(2000));
    }
    // Every exchange has the usual limit again.
    void endTimeOuts() { DVHttpManager::getInstantane().timeoutsByAddress.clear(); }

    // Signs a sandbox member in locally, as the sign-in flows do.
    std::shared_ptr<KXUserInfo> signIn(const std::string& userId) {
        auto record = server->member(userId);
        EXPECT_TRUE(record.has_value());
        auto user = KXUserInfo::initWithDictionary(*record);
        user->token = server->createSession(userId);
        user->saveData();
        return user;
    }

    // The screens a page must read whole on: the narrow one it is designed for and a wider one.
    static constexpr gfx::Size kScreens[] = {{320, 568}, {375, 667}};
    // A window of the screen's size in place of the current one, on the same clock.
    void reopenOn(const gfx::Size& screen) {
        nav.reset();
        app.reset();
        app = std::make_unique<testing::App>(testing::App::Options{screen});
        fnd::RunLoop::main().setClock(clock);
    }
    // Shows root inside a navigation controller as the window's root.
    void show(const std::shared_ptr<ui::ViewController>& root) {
        nav = ui::NavigationController::createWithRoot<KXNavigationController>(root);
        app->setRoot(nav);
        driver().wait(0.5);
    }
    template <class T>
    std::shared_ptr<T> top() const {
        return nav ? std::dynamic_pointer_cast<T>(nav->topViewController()) : nullptr;
    }

    // Runs the loop (real I/O to the sandbox) until cond holds. The real-time limit only bounds a
    // failing wait: a loaded machine running the sanitizer build can take many seconds to serve.
    bool runUntil(const std::function<bool()>& cond, double seconds = 60) {
        return fnd::RunLoop::main().runUntil(cond, seconds);
    }
    bool until(const std::function<bool()>& cond) { return runUntil(cond); }
    // The same, then lets transitions on the manual clock finish.
    bool untilSettled(const std::function<bool()>& cond) {
        bool ok = runUntil(cond);
        driver().wait(0.5);
        return ok;
    }
    // Sends a request and runs the loop until its block was called.
    std::shared_ptr<SentOutcome> sendAndWait(const std::shared_ptr<RWBaseRequest>& req) {
        auto out = std::make_shared<SentOutcome>();
        req->sendReuqest([out](const RequestResult& r, const std::optional<fnd::Error>& e) {
            ++out->calls;
            out->result = r;
            out->error = e;
        });
        EXPECT_TRUE(runUntil([&] { return out->calls > 0; })) << req->interfaceURL;
        return out;
    }

    // Input as a person gives it.
    bool tapText(const std::string& text) { return driver().tap(text); }
    bool tapId(const std::string& id) { return driver().tapTestId(id); }
    // Taps the field showing this placeholder, clears it and types into it.
    void fill(const std::string& placeholder, const std::string& text) {
        std::shared_ptr<ui::TextField> field;
        for (auto& f : driver().findAll<ui::TextField>())
            if (f->placeholder == placeholder) field = f;
        ASSERT_TRUE(field) << placeholder;
        ASSERT_TRUE(driver().tap(*field)) << placeholder;
        ASSERT_TRUE(field->isFirstResponder()) << placeholder;
        while (field->hasText()) field->deleteBackward();
        if (!text.empty()) {
            ASSERT_TRUE(driver().typeText(text)) << placeholder;
        }
    }

    // Taps the field showing placeholder (or text) and types into it, keeping what it held.
    void typeInto(const std::string& placeholder, const std::string& text) {
        auto field = std::dynamic_pointer_cast<ui::TextField>(driver().findByText(placeholder));
        ASSERT_TRUE(field) << placeholder;
        ASSERT_TRUE(driver().tap(*field)) << placeholder;
        ASSERT_TRUE(driver().typeText(text)) << placeholder;
    }

    // What the member is told.
    std::string alertMessage() const {
        auto alerts = ui::AlertView::visibleAlerts();
        return alerts.empty() ? std::string("<none>") : alerts.back()->message;
    }
    bool alertShown() const { return !ui::AlertView::visibleAlerts().empty(); }
    void closeAlert() { driver().answerAlert("确定"); }
    std::string toastText() const {
        auto huds = ui::Hud::visibleHuds();
        return huds.empty() ? std::string() : huds.back()->text();
    }
    // The loading indicator is down or going down (its fade runs on the manual clock).
    static bool loadingDone() { return !KXLoadHubView::isShowing() || KXLoadHubView::sharedView()->isHiding(); }
    // Lets the indicator's fade run out, then tells whether it is up.
    bool hubShowing() {
        driver().wait(1);
        return KXLoadHubView::isShowing();
    }

    // A slow drag up a list, as a finger gives it: from low in the part of the list a member sees,
    // on the list itself rather than on a control or a view over it, up by as much as that part
    // allows (400 points at most), then a second to come to rest. False when no point of the list
    // can be touched.
    bool dragUp(const ui::ScrollView& list) {
        ui::View::layoutPendingViews();
        auto& window = app->window();
        gfx::Rect seen = list.convertRectTo(list.bounds(), nullptr);
        for (auto p = list.superview(); p; p = p->superview())
            if (p->clipsToBounds()) seen = seen.intersection(p->convertRectTo(p->bounds(), nullptr));
        seen = seen.intersection(window.bounds());
        const double top = std::max(seen.y(), ui::Window::kStatusBarHeight) + 8;
        auto touchable = [&](gfx::Point p) {
            auto hit = window.hitTest(p);
            if (!hit || !hit->isDescendantOf(&list)) return false;
            for (auto v = hit; v && v.get() != &list; v = v->superview())
                if (std::dynamic_pointer_cast<ui::Control>(v)) return false;
            return true;
        };
        for (double y = seen.maxY() - 8; y >= top + 40; y -= 4)
            for (double f : {0.5, 0.25, 0.75, 0.1, 0.9}) {
                gfx::Point from{seen.x() + seen.width() * f, y};
                if (!touchable(from)) continue;
                driver().drag(from, {from.x, std::max(top, y - 400)});
                driver().wait(1.0);
                return true;
            }
        return false;
    }

    // Drags the list up slowly, each drag let settle, until cond holds (at most 40 drags).
    bool dragUntil(const ui::ScrollView& list, const std::function<bool()>& cond) {
        for (int i = 0; i < 40 && !cond(); ++i) {
            if (!dragUp(list)) return false;
            EXPECT_TRUE(driver().waitIdle()) << driver().busyReason();
        }
        return cond();
    }

    // A member's slow drags up a list until it asks path for more or stands at its end, and one drag
    // more there; settle runs after each drag. True when it asked.
    bool dragForMore(const ui::ScrollView& list, const std::string& path, const std::function<void()>& settle) {
        const size_t before = requestCount(path);
        auto atEnd = [&] {
            return list.contentOffset().y + list.bounds().height() >=
                   list.contentSize().height + list.contentInset().bottom - 1;
        };
        for (int i = 0; i < 40 && requestCount(path) == before; ++i) {
            const bool wasAtEnd = atEnd();
            if (!dragUp(list)) break;
            settle();
            if (wasAtEnd) break;
        }
        return requestCount(path) > before;
    }

    // Drags a paged list up slowly, as a finger would, until it has ended (`ended`), then three times
    // more at its end; checks that nothing more was asked of path after the end and that the app
    // settles, and returns how many requests went to path meanwhile.
    size_t scrollToEnd(const ui::ScrollView& list, const std::string& path, const std::function<bool()>& idle,
                       const std::function<bool()>& ended) {
        size_t before = requestCount(path);
        for (int i = 0; i < 80 && !ended(); ++i) {
            EXPECT_TRUE(dragUp(list)) << "no part of the list to drag";
            EXPECT_TRUE(untilSettled(idle));
        }
        EXPECT_TRUE(ended());
        size_t atEnd = requestCount(path);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(dragUp(list)) << "no part of the list to drag";
            EXPECT_TRUE(untilSettled(idle));
        }
        EXPECT_TRUE(driver().waitIdle()) << driver().busyReason();
        EXPECT_EQ(requestCount(path), atEnd) << "nothing after the end";
        return requestCount(path) - before;
    }

    // What the sandbox got.
    std::string sent(const std::string& path, const std::string& key) {
        auto rec = server->lastRequest(path);
        return rec ? rec->field(key) : std::string("<no request>");
    }
    bool sentHas(const std::string& path, const std::string& key) {
        auto rec = server->lastRequest(path);
        return rec && rec->hasField(key);
    }
    size_t requestCount(const std::string& path) { return server->requestsTo(path).size(); }
    size_t smsCount(const std::string& phone) {
        size_t n = 0;
        for (const auto& e : sandbox::smsLog(*server))
            if (e["phone"] == phone) ++n;
        return n;
    }
    // The latest code sent to phone, once count codes went there and the screen handled the answer.
    std::string smsCode(const std::string& phone, size_t count = 1) {
        EXPECT_TRUE(until([&] { return smsCount(phone) >= count && loadingDone(); })) << "no SMS to " << phone;
        return sandbox::lastSmsCode(*server, phone).value_or("");
    }

    // A picture for docs/screenshots, drawn into VT_SHOTS_DIR (which CTest sets): the suite compares
    // the committed picture with it, and `make screenshots` copies it over.
    void shot(const char* name) {
        const char* dir = std::getenv("VT_SHOTS_DIR");
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(driver().snapshotPNG(std::filesystem::path(dir) / name)) << "cannot write " << name;
    }
    // A picture of the screen once it stands still, and the walks' drawn-text check on it: every text
    // on it drawn whole. Named "small-…" on the small screen, it is not a committed picture.
    void shotWhole(const std::string& name) {
        EXPECT_TRUE(driver().waitIdle()) << name << ": " << driver().busyReason();
        shot((name + ".png").c_str());
        std::string faults;
        for (const auto& f : driver().checkScreenText()) faults += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << name << ": texts not drawn whole:" << faults;
    }
};
