#include "platform/testing/Driver.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/foundation/RunLoop.h"
#include "platform/services/DeviceMotion.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Event.h"
#include "platform/ui/GestureArena.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Touch.h"

namespace testing {

namespace {
constexpr double kTouchStep = 1.0 / 60;

void collect(const std::shared_ptr<ui::View>& v, std::vector<std::shared_ptr<ui::View>>& out) {
    if (v->isHidden() || v->alpha() < 0.01) return;
    out.push_back(v);
    for (auto& s : v->subviews()) collect(s, out);
}

std::string className(const ui::View& v) {
    int status = 0;
    const char* mangled = typeid(v).name();
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : mangled;
    std::free(d);
    if (name.rfind("ui::", 0) == 0) name = name.substr(4);
    return name;
}

std::string num(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::round(x * 100) / 100);
    return buf;
}

// Code points of UTF-8 text, each as its own string.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

ui::TextInput* currentInput() { return dynamic_cast<ui::TextInput*>(ui::Responder::firstResponder().get()); }
}  // namespace

Driver::Driver(std::shared_ptr<ui::Window> window) : window_(std::move(window)) {}

// Finding

std::vector<std::shared_ptr<ui::View>> Driver::visibleViews() const {
    ui::View::layoutPendingViews();
    std::vector<std::shared_ptr<ui::View>> all, out;
    collect(window_, all);
    for (auto& v : all)
        if (isVisible(*v)) out.push_back(v);
    return out;
}

bool Driver::isVisible(const ui::View& v) const {
    for (const ui::View* p = &v; p; p = p->superview().get())
        if (p->isHidden() || p->alpha() < 0.01) return false;
    if (v.window() != window_) return false;
    gfx::Rect r = v.convertRectTo(v.bounds(), nullptr);
    // Inside every clipping ancestor and the window.
    for (auto p = v.superview(); p; p = p->superview())
        if (p->clipsToBounds()) r = r.intersection(p->convertRectTo(p->bounds(), nullptr));
    r = r.intersection(window_->bounds());
    return !(r.width() <= 0 || r.height() <= 0) || (v.bounds().isEmpty() && window_->bounds().contains(r.origin));
}

std::optional<std::string> Driver::textOf(const ui::View& v) {
    if (auto* l = dynamic_cast<const ui::Label*>(&v)) return l->text();
    if (auto* b = dynamic_cast<const ui::Button*>(&v)) return b->currentTitle();
    if (auto* f = dynamic_cast<const ui::TextField*>(&v)) return f->text().empty() ? f->placeholder : f->text();
    if (auto* t = dynamic_cast<const ui::TextView*>(&v)) return t->text();
    return std::nullopt;
}

std::vector<std::shared_ptr<ui::View>> Driver::findAllByText(const std::string& text) const {
    std::vector<std::shared_ptr<ui::View>> out;
    for (auto& v : visibleViews()) {
        // A button's own label is found through the button.
        if (auto sup = v->superview(); sup && dynamic_cast<ui::Button*>(sup.get())) continue;
        if (auto t = textOf(*v); t && *t == text) out.push_back(v);
    }
    return out;
}

std::shared_ptr<ui::View> Driver::findByText(const std::string& text) const {
    auto all = findAllByText(text);
    // The frontmost (last drawn) match is the one a person would see.
    return all.empty() ? nullptr : all.back();
}

std::shared_ptr<ui::View> Driver::findByTextContaining(const std::string& part) const {
    std::shared_ptr<ui::View> found;
    for (auto& v : visibleViews()) {
        if (auto sup = v->superview(); sup && dynamic_cast<ui::Button*>(sup.get())) continue;
        if (auto t = textOf(*v); t && t->find(part) != std::string::npos) found = v;
    }
    return found;
}

std::shared_ptr<ui::View> Driver::findByTag(int tag) const {
    for (auto& v : visibleViews())
        if (v->tag == tag) return v;
    return nullptr;
}

std::shared_ptr<ui::View> Driver::findByTestId(const std::string& id) const {
    std::shared_ptr<ui::View> found;
    for (auto& v : visibleViews())
        if (v->testId == id) found = v;
    return found;
}

// Touches

void Driver::send(const std::vector<std::shared_ptr<ui::Touch>>& touches) {
    ui::Event e;
    e.timestamp = fnd::RunLoop::main().now();
    e.touches = touches;
    for (auto& t : touches) t->timestamp = e.timestamp;
    e.allTouches = down_;
    for (auto& t : touches)
        if (std::find(e.allTouches.begin(), e.allTouches.end(), t) == e.allTouches.end()) e.allTouches.push_back(t);
    window_->sendEvent(e);
}

std::shared_ptr<ui::Touch> Driver::touchDown(gfx::Point p, int tapCount) {
    auto t = ui::Touch::create();
    t->phase = ui::TouchPhase::Began;
    t->tapCount = tapCount;
    t->locationInWindow = t->previousLocationInWindow = p;
    down_.push_back(t);
    send({t});
    return t;
}

void Driver::touchMove(const std::shared_ptr<ui::Touch>& t, gfx::Point p) {
    t->phase = ui::TouchPhase::Moved;
    t->previousLocationInWindow = t->locationInWindow;
    t->locationInWindow = p;
    send({t});
}

void Driver::touchUp(const std::shared_ptr<ui::Touch>& t) {
    t->phase = ui::TouchPhase::Ended;
    t->previousLocationInWindow = t->locationInWindow;
    send({t});
    down_.erase(std::remove(down_.begin(), down_.end(), t), down_.end());
}

void Driver::touchCancel(const std::shared_ptr<ui::Touch>& t) {
    t->phase = ui::TouchPhase::Cancelled;
    send({t});
    down_.erase(std::remove(down_.begin(), down_.end(), t), down_.end());
}

void Driver::settleGestures() {
    bool waiting = false;
    for (auto& g : ui::GestureArena::shared().active())
        if (g->isWaitingForMoreTouches()) waiting = true;
    if (waiting)
        wait(ui::TapGestureRecognizer::kMaxTapInterval + 0.01);
    else
        runLoop();
}

namespace {
// The touch reached v: it hit v, something inside it, or the ancestor that
// takes touches for it (a label in a cell); not a view covering it.
bool reached(const std::shared_ptr<ui::View>& hit, const ui::View& v) {
    return hit && (hit->isDescendantOf(&v) || v.isDescendantOf(hit.get()));
}
}  // namespace

gfx::Point Driver::tapPoint(const ui::View& v) const {
    ui::View::layoutPendingViews();
    gfx::Rect r = v.convertRectTo(v.bounds(), nullptr);
    for (auto p = v.superview(); p; p = p->superview())
        if (p->clipsToBounds()) r = r.intersection(p->convertRectTo(p->bounds(), nullptr));
    r = r.intersection(window_->bounds());
    return r.center();
}

void Driver::tapAt(gfx::Point p, int tapCount) {
    auto t = touchDown(p, tapCount);
    wait(0.05);
    touchUp(t);
}

bool Driver::tap(const ui::View& v) {
    gfx::Point p = tapPoint(v);
    bool landed = reached(window_->hitTest(p), v);
    tapAt(p);
    settleGestures();
    return landed;
}

bool Driver::tap(const std::string& text) {
    auto v = findByText(text);
    return v && tap(*v);
}

bool Driver::tapTestId(const std::string& id) {
    auto v = findByTestId(id);
    return v && tap(*v);
}

bool Driver::doubleTap(const ui::View& v) {
    gfx::Point p = tapPoint(v);
    auto hit = window_->hitTest(p);
    tapAt(p, 1);
    wait(0.1);
    tapAt(p, 2);
    settleGestures();
    return reached(hit, v);
}

bool Driver::longPress(const ui::View& v, double seconds) {
    gfx::Point p = tapPoint(v);
    auto hit = window_->hitTest(p);
    auto t = touchDown(p);
    wait(seconds);
    touchUp(t);
    runLoop();
    return reached(hit, v);
}

void Driver::swipe(gfx::Point from, gfx::Point to) {
    const int steps = 5;
    auto t = touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        wait(kTouchStep);
        double f = static_cast<double>(i) / steps;
        touchMove(t, from + (to - from) * f);
    }
    touchUp(t);
    runLoop();
}

void Driver::drag(gfx::Point from, gfx::Point to, double seconds, int steps) {
    steps = std::max(1, steps);
    auto t = touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        wait(seconds / steps);
        double f = static_cast<double>(i) / steps;
        touchMove(t, from + (to - from) * f);
    }
    // Resting before lifting leaves no speed to fling with.
    wait(0.2);
    touchUp(t);
    runLoop();
}

void Driver::scroll(const ui::ScrollView& view, double dx, double dy) {
    gfx::Point c = tapPoint(view);
    gfx::Point from{c.x + dx / 2, c.y + dy / 2};
    drag(from, from - gfx::Point{dx, dy});
    wait(1.0);
}

// Text

bool Driver::typeText(const std::string& text) {
    for (auto& ch : characters(text)) {
        auto* input = currentInput();
        if (!input) return false;
        input->insertText(ch);
    }
    runLoop();
    return currentInput() != nullptr || text.empty() || text.back() == '\n';
}

bool Driver::deleteBackward(int times) {
    for (int i = 0; i < times; ++i) {
        auto* input = currentInput();
        if (!input) return false;
        input->deleteBackward();
    }
    runLoop();
    return true;
}

bool Driver::pressReturn() {
    auto* input = currentInput();
    if (!input) return false;
    input->returnKey();
    runLoop();
    return true;
}

// Alerts and pickers

bool Driver::answerAlert(const std::string& buttonTitle) {
    auto alerts = ui::AlertView::visibleAlerts();
    for (auto it = alerts.rbegin(); it != alerts.rend(); ++it) {
        if ((*it)->window() != window_) continue;
        for (auto& b : (*it)->buttons())
            if (b->currentTitle() == buttonTitle) return tap(*b);
        return false;
    }
    auto sheets = ui::ActionSheet::visibleSheets();
    for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
        if ((*it)->window() != window_) continue;
        for (auto& b : (*it)->buttons())
            if (b->currentTitle() == buttonTitle) return tap(*b);
        return false;
    }
    return false;
}

std::string Driver::alertText() const {
    auto alerts = ui::AlertView::visibleAlerts();
    for (auto it = alerts.rbegin(); it != alerts.rend(); ++it)
        if ((*it)->window() == window_) return (*it)->title + "\n" + (*it)->message;
    auto sheets = ui::ActionSheet::visibleSheets();
    for (auto it = sheets.rbegin(); it != sheets.rend(); ++it)
        if ((*it)->window() == window_) return (*it)->title;
    return {};
}

bool Driver::pickRow(ui::PickerView& picker, int row, int component) {
    if (!isVisible(picker) || component < 0 || component >= picker.numberOfComponents()) return false;
    if (row < 0 || row >= picker.numberOfRowsInComponent(component)) return false;
    picker.userSelectRow(row, component);
    wait(0.3);
    return picker.selectedRowInComponent(component) == row;
}

void Driver::shake() {
    window_->sendShake();
    sdk::DeviceMotion::shake();
    runLoop();
}

// Time

void Driver::setDeviceOrientation(ui::DeviceOrientation orientation) {
    ui::Device::current().setOrientation(orientation);
    runLoop();
}

void Driver::wait(double seconds) {
    auto& loop = fnd::RunLoop::main();
    if (loop.manualClock())
        loop.advance(seconds);
    else
        loop.runUntilDate(loop.now() + seconds);
}

void Driver::runLoop() { fnd::RunLoop::main().runOnce(0); }

// Inspection

std::string Driver::dumpTree() const {
    ui::View::layoutPendingViews();
    std::ostringstream out;
    std::function<void(const ui::View&, int)> dump = [&](const ui::View& v, int depth) {
        gfx::Rect f = v.frame();
        out << std::string(static_cast<size_t>(depth) * 2, ' ') << className(v) << " (" << num(f.x()) << ", "
            << num(f.y()) << ", " << num(f.width()) << ", " << num(f.height()) << ")";
        if (auto t = textOf(v); t && !t->empty()) out << " text=\"" << *t << "\"";
        if (!v.testId.empty()) out << " id=" << v.testId;
        if (v.tag != 0) out << " tag=" << v.tag;
        if (v.isHidden()) out << " hidden";
        out << "\n";
        // A button's parts are described by the button.
        if (dynamic_cast<const ui::Button*>(&v)) return;
        for (auto& s : v.subviews()) dump(*s, depth + 1);
    };
    dump(*window_, 0);
    return out.str();
}

gfx::Image Driver::snapshot() const { return window_->snapshot(); }

bool Driver::snapshotPNG(const std::filesystem::path& path) const { return window_->writePNG(path); }

}  // namespace testing
