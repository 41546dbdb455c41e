#include "app/Script.h"

#include "app/SmsBanner.h"

#include <cstdlib>
#include <istream>
#include <optional>
#include <ostream>

#include "HttpKit/Local/LocalHosts.h"
#include "core/Constants.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/QRCode.h"
#include "platform/net/HttpClient.h"
#include "platform/services/ImagePickerStandIn.h"
#include "platform/services/PayStandIn.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CodeCamera.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Window.h"
#include "shell/KXTabbarViewController.h"

namespace {

// A finger's drag as the driver makes it, except that replies in flight land before each move, at
// the same app time on every run: a page that arrives while the list glides (the next page of
// goods) would otherwise change where the drag leaves the list, and with it the walk's pictures.
void settledDrag(testing::Driver& d, gfx::Point from, gfx::Point to, double seconds = 0.5, int steps = 10) {
    auto repliesIn = [&d] { d.waitUntil([] { return fnd::RunLoop::main().isIdle(); }, 0); };
    repliesIn();
    auto t = d.touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        d.wait(seconds / steps);
        repliesIn();
        d.touchMove(t, from + (to - from) * (static_cast<double>(i) / steps));
    }
    d.wait(0.2);
    repliesIn();
    d.touchUp(t);
    d.runLoop();
}

}  // namespace

WalkScript::WalkScript(testing::Driver& driver, std::filesystem::path shots, std::ostream& log, Restart restart)
    : first_(driver), shots_(std::move(shots)), log_(log), restart_(std::move(restart)) {}

std::vector<std::string> WalkScript::words(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) end = line.size();
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = line.find_first_of(" \t", i);
            if (end == std::string::npos) end = line.size();
            out.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

namespace {
// The navigation stack the member sees: the top controller's, or the current tab's.
std::shared_ptr<ui::NavigationController> shownStack(const std::shared_ptr<ui::ViewController>& top) {
    std::shared_ptr<ui::NavigationController> nav = std::dynamic_pointer_cast<ui::NavigationController>(top);
    if (!nav)
        if (auto tabs = std::dynamic_pointer_cast<KXTabbarViewController>(top))
            nav = std::dynamic_pointer_cast<ui::NavigationController>(tabs->currentViewController);
    return nav;
}
}  // namespace

bool WalkScript::isSlidingScreens(ui::Window& window) {
    auto nav = shownStack(window.topViewController());
    return nav && nav->isTransitioning();
}

bool WalkScript::goBack(ui::Window& window) {
    auto top = window.topViewController();
    if (!top) return false;
    std::shared_ptr<ui::NavigationController> nav = shownStack(top);
    // An overlay the screen put over the window goes first; the screen stays.
    for (auto vc = nav ? nav->topViewController() : top; vc; vc = vc->parentViewController())
        if (ui::closeOverlay(*vc)) return true;
    if (nav && nav->viewControllers().size() > 1) {
        // The screen's own back button, as a finger would press it: some screens go further back
        // than one (a paid order's success page goes home, never to its cashier).
        if (auto screen = nav->topViewController(); screen && !nav->isNavigationBarHidden())
            if (auto item = screen->navigationItem()->leftBarButtonItem())
                if (auto button = std::dynamic_pointer_cast<ui::Control>(item->customView);
                    button && button->isEnabled() && !button->isHidden()) {
                    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
                    return true;
                }
        nav->popViewController(true);
        return true;
    }
    if (top->presentingViewController()) {
        top->presentingViewController()->dismissViewController(true);
        return true;
    }
    return false;
}

int WalkScript::run(std::istream& in) {
    int failures = 0, number = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++number;
        failures += runLine(line, number);
    }
    return failures;
}

std::optional<std::string> WalkScript::lastSmsCode(const std::string& phone) {
    net::HttpRequest request;
    request.url = kGatewayBase() + "/sandbox/sms";
    bool done = false;
    std::optional<std::string> code;
    auto task = net::HttpClient::shared().start(
        request,
        [&](const net::HttpResponse& reply) {
            done = true;
            auto log = fnd::json::parse(reply.body);
            if (!log || !log->is_array()) return;
            for (const auto& entry : *log)
                if (entry.value("phone", "") == phone && entry.contains("code") && entry["code"].is_string())
                    code = entry["code"].get<std::string>();
        },
        [&](const fnd::Error&) { done = true; });
    // Reading the phone takes no app time.
    driver().waitUntil([&] { return done; }, 0);
    if (!done) task->cancel();
    return code;
}

bool WalkScript::sandboxMove(const std::string& path, std::string& answer) {
    net::HttpRequest request;
    // A script writes its texts as they read ("operation=审核中"): a request line carries only what a
    // URL may hold, or a server or a proxy between may refuse it. The sandbox decodes the query.
    request.url = kGatewayBase() + fnd::url::escapeForUrl(path);
    request.method = "POST";
    bool done = false, ok = false;
    auto task = net::HttpClient::shared().start(
        request,
        [&](const net::HttpResponse& reply) {
            done = true;
            answer = reply.body;
            auto json = fnd::json::parse(reply.body);
            // "status" as text or as a number.
            ok = reply.status == 200 && json && json->is_object() && fnd::intValue(*json, "status") == 200;
        },
        [&](const fnd::Error& e) {
            done = true;
            answer = e.domain;
        });
    // What happens behind the counter takes no app time; at the window, whose clock is the real one,
    // it takes what the answer takes.
    driver().waitUntil([&] { return done; }, fnd::RunLoop::main().manualClock() ? 0 : testing::Driver::kDefaultTimeout);
    if (!done) task->cancel();
    return ok;
}

int WalkScript::runLine(const std::string& line, int number) {
    auto w = words(line);
    if (w.empty() || w[0][0] == '#') return 0;
    log_ << "> " << line << std::endl;  // progress shows as it happens
    // Replies in flight arrive before the next step, at the same app time on every run.
    driver().waitUntil([] { return fnd::RunLoop::main().isIdle(); }, 0);
    std::string why;
    if (step(w, line, why)) return 0;
    log_ << "line " << number << ": " << line << ": " << why << "\n";
    return 1;
}

bool WalkScript::step(const std::vector<std::string>& w, const std::string& line, std::string& why) {
    const std::string& verb = w[0];
    auto arg = [&](size_t i) { return i < w.size() ? w[i] : std::string(); };
    auto num = [&](size_t i) { return fnd::doubleValue(arg(i)); };
    auto fail = [&](const std::string& reason) {
        why = reason;
        return false;
    };
    // A point named from the screen's edges, so one walk taps the same control on either screen size:
    // "X Y" from the left and top, "right-N" and "bottom-N" from the other edges, "N%" a share of the
    // screen's width or height.
    const gfx::Size screen = driver().window().bounds().size;
    auto coordinate = [&](size_t i, bool across) -> std::optional<double> {
        std::string word = arg(i);
        const double extent = across ? screen.width : screen.height;
        const std::string far = across ? "right-" : "bottom-";
        const bool fromFar = word.rfind(far, 0) == 0, share = !word.empty() && word.back() == '%';
        if (fromFar) word.erase(0, far.size());
        if (share) word.pop_back();
        char* end = nullptr;
        const double n = std::strtod(word.c_str(), &end);
        if (word.empty() || *end || !(n >= 0)) return std::nullopt;
        return fromFar ? extent - n : share ? extent * n / 100 : n;
    };
    std::optional<gfx::Point> points[2];
    auto at = [&](size_t first, int count) {
        for (int k = 0; k < count; ++k) {
            auto x = coordinate(first + 2 * k, true), y = coordinate(first + 2 * k + 1, false);
            if (!x || !y) return fail("\"" + arg(first + 2 * k) + " " + arg(first + 2 * k + 1) + "\" is not a point");
            points[k] = gfx::Point{*x, *y};
        }
        return true;
    };
    // What a member would not see of the view showing text ("" when it is drawn whole).
    auto shown = [&](const std::shared_ptr<ui::View>& v) { return v ? driver().checkDrawnText(*v) : "not on screen"; };
    if (verb == "tap") return driver().tap(arg(1)) ? true : fail("nothing to tap");
    if (verb == "tap_id") return driver().tapTestId(arg(1)) ? true : fail("no view with that test id");
    if (verb == "tap_link") return driver().tapLink(arg(1)) ? true : fail("no such link in view on a web page");
    if (verb == "long_press_id") {
        auto v = driver().findByTestId(arg(1));
        return v && driver().longPress(*v) ? true : fail("no view with that test id to press");
    }
    if (verb == "tap_at") {
        if (!at(1, 1)) return false;
        driver().tapAt(*points[0]);
        return true;
    }
    if (verb == "double_tap_at") {
        // Two touches in quick succession, the second carrying its tap count, as a finger taps twice.
        if (!at(1, 1)) return false;
        driver().tapAt(*points[0], 1);
        driver().tapAt(*points[0], 2);
        return true;
    }
    if (verb == "answer") return driver().answerAlert(arg(1)) ? true : fail("no such alert button");
    if (verb == "type") return driver().typeText(arg(1)) ? true : fail("no text field is focused");
    if (verb == "remember") {
        // What a member reads off the screen to type elsewhere later (a password, a code).
        auto shown = driver().findByTestId(arg(1));
        auto text = shown ? testing::Driver::textOf(*shown) : std::nullopt;
        if (!text || text->empty()) return fail("nothing shown with that id");
        remembered_ = *text;
        return true;
    }
    if (verb == "erase") {
        // The keyboard's delete key, pressed N times in the focused field.
        const int times = static_cast<int>(num(1));
        if (times < 1) return fail("erase takes how many characters");
        return driver().deleteBackward(times) ? true : fail("no text field is focused");
    }
    if (verb == "type_remembered") return driver().typeText(remembered_) ? true : fail("no text field is focused");
    if (verb == "back") return goBack(driver().window()) ? true : fail("nothing to go back from");
    if (verb == "drag") {
        if (!at(1, 2)) return false;
        settledDrag(driver(), *points[0], *points[1]);
        return true;
    }
    if (verb == "scroll_to") {
        // Slow drags up the middle of the screen until the text is in view.
        for (int i = 0; i < 60; ++i) {
            auto v = driver().findByText(arg(1));
            if (v && driver().isVisible(*v) && driver().checkDrawnText(*v).empty()) return true;
            settledDrag(driver(), {160, 420}, {160, 220}, 1.5, 20);
            if (!driver().waitIdle()) return fail("the app did not settle: " + driver().busyReason());
        }
        return fail("\"" + arg(1) + "\" did not scroll into view");
    }
    if (verb == "restart") {
        // The member closes the app and opens it again: what it shows first comes from its data folder.
        if (!restart_) return fail("this run cannot restart the app");
        auto window = restart_();
        if (!window) return fail("the app did not start again");
        restarted_ = std::make_unique<testing::Driver>(window);
        return true;
    }
    if (verb == "restart_sandbox") {
        if (!restartSandbox) return fail("this run cannot restart the sandbox");
        std::string error;
        return restartSandbox(error) ? true : fail("the sandbox did not start again: " + error);
    }
    if (verb == "swipe") {
        // A quick stroke, as a finger flicks a pull handle.
        if (!at(1, 2)) return false;
        driver().swipe(*points[0], *points[1]);
        return true;
    }
    if (verb == "swipe_to") {
        // A carousel's pages have no text to look for: drags from X1 Y1 to X2 Y2, letting it settle
        // each time, until the page whose test id (its picture's address) contains ID shows whole.
        auto whole = [&] {
            for (auto& v : driver().visibleViews()) {
                if (v->testId.find(arg(1)) == std::string::npos || v->bounds().isEmpty()) continue;
                gfx::Rect r = v->convertRectTo(v->bounds(), nullptr);
                const double area = r.width() * r.height();
                for (auto p = v->superview(); p; p = p->superview())
                    if (p->clipsToBounds()) r = r.intersection(p->convertRectTo(p->bounds(), nullptr));
                r = r.intersection(driver().window().bounds());
                if (r.width() > 0 && r.width() * r.height() >= area * 0.99) return true;
            }
            return false;
        };
        if (!at(2, 2)) return false;
        for (int i = 0; i < 12; ++i) {
            if (whole()) return true;
            settledDrag(driver(), *points[0], *points[1]);
            if (!driver().waitIdle()) return fail("the app did not settle: " + driver().busyReason());
        }
        return whole() ? true : fail("no page \"" + arg(1) + "\" came");
    }
    if (verb == "shake") {
        driver().shake();
        return true;
    }
    if (verb == "wait_for") {
        if (driver().waitForText(arg(1))) return true;
        auto v = driver().findByText(arg(1));
        return fail("\"" + arg(1) + "\" did not come: " + shown(v));
    }
    if (verb == "wait_for_part") {
        if (driver().waitForTextContaining(arg(1))) return true;
        auto v = driver().findByTextContaining(arg(1));
        return fail("no text containing \"" + arg(1) + "\" came: " + shown(v));
    }
    if (verb == "wait_gone") return driver().waitForTextGone(arg(1)) ? true : fail("\"" + arg(1) + "\" stayed");
    if (verb == "wait_gone_part")
        return driver().waitUntil([&] {
            return !driver().findByTextContaining(arg(1)) && driver().alertText().find(arg(1)) == std::string::npos;
        })
                   ? true
                   : fail("a text containing \"" + arg(1) + "\" stayed");
    if (verb == "wait_idle")
        return driver().waitIdle() ? true : fail("the app did not settle: " + driver().busyReason());
    if (verb == "time_passes") {
        // The member leaves the phone for a while: the app's clock moves on, and with it the
        // sandbox's (orders left unpaid close meanwhile).
        const std::string text = arg(1);
        char* end = nullptr;
        const double minutes = std::strtod(text.c_str(), &end);
        if (text.empty() || *end || !(minutes > 0)) return fail("time_passes needs the minutes");
        if (!fnd::RunLoop::main().manualClock()) return fail("the app's clock is the real one here");
        driver().wait(minutes * 60);
        return driver().waitIdle() ? true : fail("the app did not settle: " + driver().busyReason());
    }
    if (verb == "open") {
        ui::Application::shared().handleOpenURL(arg(1));
        driver().runLoop();
        return true;
    }
    if (verb == "push") {
        std::string json = line.substr(line.find("push") + 4);
        fnd::Value payload = fnd::Value::parse(json, nullptr, false);
        if (!payload.is_object()) return fail("the payload is not a JSON object");
        ui::Application::shared().receiveRemoteNotification(payload);
        driver().runLoop();
        return true;
    }
    if (verb == "choose_photo") {
        // The picker on screen is handed a picture of the app's resources, as a member picks a photo.
        auto file = fnd::AppFolders::resourceRoot() / arg(1);
        if (!sdk::PhotoDevice::shared().choose(file.string())) return fail("no photo picker waits, or no such picture");
        driver().runLoop();
        return true;
    }
    if (verb == "show_code") {
        // A printed code held before the code camera, as a member holds a parcel label to the scanner.
        auto picture = gfx::Image::fromFile(fnd::AppFolders::resourceRoot() / arg(1));
        if (picture.isNull()) return fail("no such picture");
        ui::CodeCamera::shared().showPicture(picture);
        driver().runLoop();
        return true;
    }
    if (verb == "show_code_text") {
        // A code printed for this run's servers: its text with "{travel}", "{billiards}", "{merchant}"
        // and "{ordercentre}" standing for the local hosts' addresses (the sandbox's port differs per run).
        std::string text = arg(1);
        for (auto [name, host] :
             {std::pair{"{travel}", local::LocalHost::Travel}, std::pair{"{billiards}", local::LocalHost::Billiards},
              std::pair{"{merchant}", local::LocalHost::Merchant},
              std::pair{"{ordercentre}", local::LocalHost::OrderCentre}}) {
            for (auto at = text.find(name); at != std::string::npos; at = text.find(name))
                text.replace(at, std::string_view(name).size(), local::hostBase(host));
        }
        auto picture = gfx::qrCodeImage(text, 480);
        if (!picture) return fail("the text does not fit a code");
        ui::CodeCamera::shared().showPicture(*picture);
        driver().runLoop();
        return true;
    }
    if (verb == "pick") {
        // The frontmost wheel, turned to a row as a finger would, once the wheel and its row have
        // come: a sheet fills its wheels from replies, which take their time in the window.
        const int row = static_cast<int>(num(1)), component = w.size() > 2 ? static_cast<int>(num(2)) : 0;
        std::shared_ptr<ui::PickerView> picker;
        driver().waitUntil([&] {
            auto pickers = driver().findAll<ui::PickerView>();
            picker = pickers.empty() ? nullptr : pickers.back();
            return picker && component < picker->numberOfComponents() &&
                   row < picker->numberOfRowsInComponent(component);
        });
        if (!picker) return fail("no picker on screen");
        return driver().pickRow(*picker, row, component) ? true : fail("no such row");
    }
    if (verb == "type_sms") {
        // The code of the text message to that phone, read off the banner as a member reads it, then
        // the banner put away. A sandbox outside shows no banner: its message log stands in.
        std::optional<std::string> code;
        if (messagesOnScreen) {
            std::shared_ptr<ui::View> banner;
            driver().waitUntil([&] { return (banner = smsbanner::shownFor(driver().window(), arg(1))) != nullptr; },
                               smsbanner::kShownSeconds);
            if (!banner) return fail("no text message to " + arg(1) + " on screen");
            if (auto text = smsbanner::textOf(*banner)) code = smsbanner::codeIn(*text);
            smsbanner::dismiss(driver().window());
        } else {
            code = lastSmsCode(arg(1));
        }
        if (!code) return fail("no SMS code for " + arg(1));
        return driver().typeText(*code) ? true : fail("no text field is focused");
    }
    if (verb == "sandbox") {
        // What the club's side does meanwhile (an order placed, paid or shipped): a sandbox-only path.
        if (arg(1).rfind("/sandbox/", 0) != 0) return fail("only the sandbox's own paths");
        std::string answer;
        return sandboxMove(arg(1), answer) ? true : fail("the sandbox refused: " + answer);
    }
    if (verb == "pay") {
        // What the member does in the next outside payment app or control.
        const std::string& how = arg(1);
        if (how == "success")
            sdk::PayStandIn::choose(sdk::PayAnswer::pay());
        else if (how == "cancel")
            sdk::PayStandIn::choose(sdk::PayAnswer::cancel());
        else if (how == "fail")
            sdk::PayStandIn::choose(sdk::PayAnswer::fail());
        else
            return fail("pay takes success, cancel or fail");
        return true;
    }
    if (verb == "picture_memory_below") {
        // The decoded pictures the app keeps in memory, in megabytes.
        const double held = double(ui::ImageLoader::shared().memoryBytes()) / (1 << 20);
        return held < num(1) ? true : fail("pictures hold " + std::to_string(held) + " MB");
    }
    if (verb == "picture_memory_peak_below") {
        // The most the decoded pictures held at once since the start, in megabytes.
        const double peak = double(ui::ImageLoader::shared().peakMemoryBytes()) / (1 << 20);
        return peak < num(1) ? true : fail("pictures held up to " + std::to_string(peak) + " MB");
    }
    if (verb == "shot") {
        // A picture of a screen that stands still. The name is a file name in the shots folder, never a path.
        const std::string& name = arg(1);
        if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name.find("..") != std::string::npos || name.find('\0') != std::string::npos)
            return fail("a shot's name is a plain file name: \"" + name + "\"");
        if (!driver().waitIdle()) return fail("the app did not settle: " + driver().busyReason());
        std::error_code ec;
        std::filesystem::create_directories(shots_, ec);
        auto file = shots_ / (name + ".png");
        if (!driver().snapshotPNG(file)) return fail("cannot write " + file.string());
        // Every text on the picture must be drawn whole.
        auto faults = driver().checkScreenText();
        std::string all;
        for (auto& f : faults) all += "\n  " + f;
        return faults.empty() ? true : fail("texts not drawn whole:" + all);
    }
    if (verb == "expect") {
        const std::string& text = arg(1);
        if (auto v = driver().findByText(text)) {
            std::string problem = driver().checkDrawnText(*v);
            return problem.empty() ? true : fail("\"" + text + "\" is not drawn whole: " + problem);
        }
        if (driver().alertText().find(text) != std::string::npos) return true;
        return fail("\"" + text + "\" is not on screen");
    }
    if (verb == "expect_part") {
        // For multi-line texts (a hand-over summary, a notice): one line of it is enough.
        const std::string& part = arg(1);
        if (auto v = driver().findByTextContaining(part)) {
            std::string problem = driver().checkDrawnText(*v);
            return problem.empty() ? true : fail("the text containing \"" + part + "\" is not drawn whole: " + problem);
        }
        if (driver().alertText().find(part) != std::string::npos) return true;
        return fail("no text on screen contains \"" + part + "\"");
    }
    if (verb == "expect_gone") return driver().findByText(arg(1)) ? fail("\"" + arg(1) + "\" is on screen") : true;
    return fail("unknown command");
}
