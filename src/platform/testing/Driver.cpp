#include "platform/testing/Driver.h"

#include "platform/ca/Render.h"
#include "platform/ui/TextFieldCaret.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include <pango/pango.h>

#include "platform/ca/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/services/DeviceMotion.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Event.h"
#include "platform/ui/GestureArena.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Touch.h"
#include "platform/ui/WebView.h"

namespace testing {

namespace {
constexpr double kTouchStep = 1.0 / 60;

// A button's own title label, found and checked through the button (labels a screen adds to a button are
// texts of their own).
bool isButtonTitle(const ui::View& v) {
    auto* b = dynamic_cast<ui::Button*>(v.superview().get());
    return b && b->titleLabel().get() == &v;
}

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
        if (isButtonTitle(*v)) continue;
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
        if (isButtonTitle(*v)) continue;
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
    // A person taps the part the status bar leaves free.
    if (window_->isOnStatusBar(r.center())) {
        gfx::Rect below =
            r.intersection({0, ui::Window::kStatusBarHeight, window_->bounds().width(), window_->bounds().height()});
        if (!below.isEmpty()) return below.center();
    }
    return r.center();
}

void Driver::tapAt(gfx::Point p, int tapCount) {
    auto t = touchDown(p, tapCount);
    wait(0.05);
    touchUp(t);
}

bool Driver::tap(const ui::View& v) {
    gfx::Point p = tapPoint(v);
    bool landed = !window_->isOnStatusBar(p) && reached(window_->hitTest(p), v);
    tapAt(p);
    settleGestures();
    return landed;
}

bool Driver::tap(const std::string& text) {
    auto v = findByText(text);
    return v && tap(*v);
}

bool Driver::tapLink(const std::string& text) {
    for (auto& web : findAll<ui::WebView>()) {
        auto r = web->rectForLink(text);
        if (!r) continue;
        gfx::Rect inWindow = web->convertRectTo(*r, nullptr);
        gfx::Point p = inWindow.center();
        // Only a link in the part of the page in view, and not under the status bar.
        gfx::Rect seen = web->convertRectTo(web->bounds(), nullptr).intersection(window_->bounds());
        for (auto s = web->superview(); s; s = s->superview())
            if (s->clipsToBounds()) seen = seen.intersection(s->convertRectTo(s->bounds(), nullptr));
        if (!seen.contains(p) || window_->isOnStatusBar(p)) continue;
        bool landed = window_->hitTest(p).get() == web.get();
        tapAt(p);
        settleGestures();
        return landed;
    }
    return false;
}

bool Driver::tapTestId(const std::string& id) {
    auto v = findByTestId(id);
    return v && tap(*v);
}

bool Driver::doubleTap(const ui::View& v) {
    gfx::Point p = tapPoint(v);
    auto hit = window_->isOnStatusBar(p) ? nullptr : window_->hitTest(p);
    tapAt(p, 1);
    wait(0.1);
    tapAt(p, 2);
    settleGestures();
    return reached(hit, v);
}

bool Driver::longPress(const ui::View& v, double seconds) {
    gfx::Point p = tapPoint(v);
    auto hit = window_->isOnStatusBar(p) ? nullptr : window_->hitTest(p);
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

bool Driver::waitUntil(const std::function<bool()>& cond, double appTimeout) {
    auto& loop = fnd::RunLoop::main();
    if (!loop.manualClock()) return loop.runUntil(cond, appTimeout);
    // A reply on a loaded machine may take long; a test that waits minutes has failed anyway.
    return loop.runVirtualUntil(cond, appTimeout, std::max(appTimeout, 180.0));
}

bool Driver::waitForText(const std::string& text, double appTimeout) {
    return waitUntil(
        [&] {
            // Not while a screen still slides in: a person waits for it to stand still.
            if (ca::Layer::animatingLayerCount() > 0) return false;
            if (auto v = findByText(text)) return checkDrawnText(*v).empty();
            return alertText().find(text) != std::string::npos;
        },
        appTimeout);
}

bool Driver::waitForTextContaining(const std::string& part, double appTimeout) {
    return waitUntil(
        [&] {
            if (ca::Layer::animatingLayerCount() > 0) return false;
            if (auto v = findByTextContaining(part)) return checkDrawnText(*v).empty();
            return alertText().find(part) != std::string::npos;
        },
        appTimeout);
}

bool Driver::waitForTextGone(const std::string& text, double appTimeout) {
    return waitUntil([&] { return !findByText(text) && alertText().find(text) == std::string::npos; }, appTimeout);
}

std::string Driver::busyReason() const {
    auto& loop = fnd::RunLoop::main();
    if (loop.hasPendingTasks()) return "work is queued on the loop";
    if (int n = loop.outsideWork()) return std::to_string(n) + " replies or background jobs are in flight";
    if (size_t n = ca::Layer::animatingLayerCount()) return std::to_string(n) + " layers are animating";
    if (auto t = loop.nextTimer(false); t && t->fireDate() - loop.now() <= kSettleWindow)
        return std::string(t->repeats() ? "a timer repeating every " + num(t->interval()) + " s" : "a timer") +
               " is due in " + num(std::max(0.0, t->fireDate() - loop.now())) + " s";
    return {};
}

bool Driver::isSettled() const { return busyReason().empty(); }

bool Driver::waitIdle(double appTimeout) {
    return waitUntil([&] { return isSettled(); }, appTimeout);
}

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

// The drawn-text check

namespace {

constexpr double kSlack = 0.5;  // points a line box may pass an edge by (rounding)

std::string rectText(const gfx::Rect& r) {
    return "(" + num(r.x()) + ", " + num(r.y()) + ", " + num(r.width()) + ", " + num(r.height()) + ")";
}

bool containsWithSlack(const gfx::Rect& outer, const gfx::Rect& inner) {
    return inner.x() >= outer.x() - kSlack && inner.y() >= outer.y() - kSlack &&
           inner.maxX() <= outer.maxX() + kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

// A rect in window space and the part of it each clipping ancestor leaves.
gfx::Rect windowRect(const ui::View& v, const gfx::Rect& local) { return v.convertRectTo(local, nullptr); }

gfx::Rect visiblePart(const ui::View& v, gfx::Rect r) {
    for (auto p = v.superview(); p; p = p->superview())
        if (p->clipsToBounds()) r = r.intersection(windowRect(*p, p->bounds()));
    return r;
}

double effectiveAlpha(const ui::View& v) {
    double a = 1;
    for (const ui::View* p = &v; p; p = p->superview().get()) a *= p->alpha();
    return a;
}

// Whether v paints its whole frame over what lies below it.
bool paintsOpaque(const ui::View& v) {
    if (effectiveAlpha(v) < 0.95) return false;
    if (auto bg = v.backgroundColor(); bg && bg->a >= 0.95) return true;
    if (auto* iv = dynamic_cast<const ui::ImageView*>(&v); iv && !iv->image().isNull()) return true;
    return false;
}

// A scroll view whose content reaches past its bounds: a text it cuts is one a member scrolls to.
bool scrolls(const ui::View& v) {
    auto* sv = dynamic_cast<const ui::ScrollView*>(&v);
    if (!sv || !sv->isScrollEnabled()) return false;
    gfx::Size c = sv->contentSize(), b = sv->bounds().size;
    return c.width > b.width + kSlack || c.height > b.height + kSlack || sv->alwaysBounceVertical ||
           sv->alwaysBounceHorizontal;
}

// Whether p's clip cuts box (window space) where a member cannot bring it into view: what a scroll
// view between the text and p (or p itself) lets pass is only what lies along an axis it scrolls,
// within its content.
bool clipCuts(const ui::View& text, const ui::View& p, const gfx::Rect& box) {
    const gfx::Rect clip = windowRect(p, p.bounds());
    if (containsWithSlack(clip, box)) return false;
    auto within = [](double lo, double hi, double from, double to) { return lo >= from - kSlack && hi <= to + kSlack; };
    bool xFits = within(box.x(), box.maxX(), clip.x(), clip.maxX());
    bool yFits = within(box.y(), box.maxY(), clip.y(), clip.maxY());
    for (const ui::View* a = &text; a && !(xFits && yFits); a = a == &p ? nullptr : a->superview().get()) {
        auto* sv = dynamic_cast<const ui::ScrollView*>(a);
        if (!sv || !sv->isScrollEnabled()) continue;
        const gfx::Rect b = sv->bounds();
        const gfx::Rect r = sv->convertRectFrom(box, nullptr);  // in its content space
        const gfx::Size c = sv->contentSize();
        const gfx::EdgeInsets in = sv->contentInset();
        xFits = xFits || (c.width > b.width() + kSlack && within(r.x(), r.maxX(), -in.left, c.width + in.right));
        yFits = yFits || (c.height > b.height() + kSlack && within(r.y(), r.maxY(), -in.top, c.height + in.bottom));
    }
    return !(xFits && yFits);
}

struct DrawnText {
    const ui::View* view = nullptr;  // the view that draws it
    std::string text;
    gfx::Rect local;                   // line boxes in the view's bounds space
    std::vector<gfx::Rect> lines;      // each line's box in the view's bounds space
    std::optional<gfx::Rect> ownClip;  // the view's own clipping, in its bounds space
    bool clipsAsScroller = false;      // the view's own clip is its scrolling bounds
    std::vector<std::string> faults;   // of the text itself (cut short, shrunk)
};

gfx::Rect unionOf(const std::vector<gfx::Rect>& rects) {
    if (rects.empty()) return {};
    double x0 = rects[0].x(), y0 = rects[0].y(), x1 = rects[0].maxX(), y1 = rects[0].maxY();
    for (auto& r : rects) {
        x0 = std::min(x0, r.x());
        y0 = std::min(y0, r.y());
        x1 = std::max(x1, r.maxX());
        y1 = std::max(y1, r.maxY());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The box of each line a label draws, in its bounds space.
std::vector<gfx::Rect> drawnLines(const ui::Label& l) {
    gfx::Rect r = l.textRect();
    std::vector<gfx::Rect> out = l.textLayout(r.width(), l.bounds().height()).lineBoxes();
    for (auto& line : out) line = line.offset(r.x(), r.y());
    return out;
}

// Whether a shortened text ends in "…" where it is drawn: not where whole lines are left out below
// the last line drawn (a wrapping mode, or more lines than the line count or the height takes).
bool showsEllipsis(const gfx::TextLayout& layout) {
    PangoLayout* pl = layout.pangoLayout();
    return pango_layout_is_ellipsized(pl) && layout.lineCount() == pango_layout_get_line_count(pl);
}

std::optional<DrawnText> labelText(const ui::Label& l) {
    if (l.text().empty()) return std::nullopt;
    DrawnText d;
    d.view = &l;
    d.text = l.text();
    d.local = l.drawnTextRect();
    d.lines = drawnLines(l);
    if (l.clipsToBounds()) d.ownClip = l.bounds();
    const gfx::Rect b = l.bounds();
    // The size a shrinking label reached.
    const double drawnSize = l.textLayout(b.width(), b.height()).smallestFontSize();
    const bool shrunk = drawnSize < l.font().size - 0.01;
    const std::string at = shrunk ? " at " + num(drawnSize) + " pt (shrunk from " + num(l.font().size) + " pt)" : "";
    if (b.width() <= 0 || b.height() <= 0) {
        // Its text spills from a point: a label never laid out (its screen waited for a change).
        d.faults.push_back("drawn from a frame of no size " + rectText(windowRect(l, b)) + ": never laid out");
    } else if (l.isTextCut() && !l.truncatesOnPurpose) {
        gfx::TextLayout whole = l.textLayout(l.numberOfLines() == 1 ? 0 : b.width());
        gfx::Size need = whole.size();
        d.faults.push_back("cut short" + at + ": needs " + num(need.width) + "x" + num(need.height) +
                           " pt, the label is " + num(b.width()) + "x" + num(b.height()));
    } else if (l.isTextCut() && !showsEllipsis(l.textLayout(b.width(), b.height()))) {
        // Cut on purpose, it must say so: a line left out whole shows no "…".
        const auto mode = l.lineBreakMode();
        d.faults.push_back("cut without \"…\"" + at + ": it breaks by " +
                           (mode == gfx::LineBreakMode::CharWrap   ? "characters"
                            : mode == gfx::LineBreakMode::WordWrap ? "words"
                            : mode == gfx::LineBreakMode::Clip     ? "clipping"
                                                                   : "truncating") +
                           " and leaves lines out whole within " + num(b.width()) + "x" + num(b.height()) + " pt");
    } else if (shrunk && drawnSize < ui::Label::kSmallestShrunkSize) {
        d.faults.push_back("shrunk to " + num(drawnSize) + " pt from " + num(l.font().size) + " pt, below " +
                           num(ui::Label::kSmallestShrunkSize) + " pt");
    }
    return d;
}

std::optional<DrawnText> fieldText(const ui::TextField& f) {
    gfx::TextLayout layout = f.shownLayout();
    if (layout.text().empty()) return std::nullopt;
    DrawnText d;
    d.view = &f;
    d.text = layout.text();
    d.local = f.drawnTextRect();
    d.ownClip = f.textRect();
    if (f.isFirstResponder()) {
        // A field being edited shows the part around the caret, which must be in view.
        d.local = d.local.intersection(*d.ownClip);
        // Where the caret stands (its left edge): at the right edge it is drawn clipped, as on a phone.
        const gfx::Rect caret = ui::caretRect(f);
        if (caret.x() < d.ownClip->x() - kSlack || caret.x() > d.ownClip->maxX() + kSlack)
            d.faults.push_back("the caret is out of the field's view: at " + rectText(caret) + ", the text in " +
                               rectText(*d.ownClip));
    } else if (layout.isTruncated()) {
        d.faults.push_back("cut short: needs " + num(gfx::measureText(d.text, f.font).width) + " pt, the field has " +
                           num(f.textRect().width()));
    }
    d.lines = {d.local};
    return d;
}

// Every text v draws: a label's, a field's, a button's title, or what a control paints itself
// (a picker's rows, a segment's title, a stepper's count, a badge, a text view).
std::vector<DrawnText> drawnTexts(const ui::View& v) {
    std::vector<DrawnText> out;
    const ui::View* target = &v;
    if (auto* b = dynamic_cast<const ui::Button*>(&v)) {
        target = b->titleLabel().get();
        if (!target || target->isHidden() || target->superview().get() != &v) return out;
    }
    if (auto* l = dynamic_cast<const ui::Label*>(target)) {
        if (auto d = labelText(*l)) out.push_back(std::move(*d));
        return out;
    }
    if (auto* f = dynamic_cast<const ui::TextField*>(target)) {
        if (auto d = fieldText(*f)) out.push_back(std::move(*d));
        return out;
    }
    for (auto& painted : v.paintedTexts()) {
        if (painted.text.empty() || painted.lines.empty()) continue;
        DrawnText d;
        d.view = &v;
        d.text = painted.text;
        d.lines = painted.lines;
        d.local = unionOf(painted.lines);
        if (v.clipsToBounds()) {
            d.ownClip = v.bounds();
            d.clipsAsScroller = dynamic_cast<const ui::ScrollView*>(&v) != nullptr;
        }
        if (painted.cut) d.faults.push_back("cut short: \"" + painted.text + "\" is drawn shortened");
        out.push_back(std::move(d));
    }
    return out;
}

// Whether v lays a panel of its own behind what it holds (a toast's dark box, a sheet): a text on it
// is read apart from the texts under it, even through a translucent panel.
bool paintsPanel(const ui::View& v) {
    if (paintsOpaque(v)) return true;
    auto bg = v.backgroundColor();
    return bg && bg->a * effectiveAlpha(v) >= 0.5;
}

// The middle of a line box, where its glyphs are: line boxes of texts stacked close together may
// share their leading without the texts touching.
gfx::Rect glyphBand(const gfx::Rect& line) {
    double inset = line.height() * 0.2;
    return {line.x(), line.y() + inset, line.width(), line.height() - 2 * inset};
}

// Whether two texts on one line run together: their glyphs overlap, or, where their views share
// space, they meet without a gap (a member reads them as one text). Texts that only touch at the
// edges of their own views are written to be read as one ("合计:" then the amount).
bool runTogether(const gfx::Rect& a, const gfx::Rect& b, bool viewsShareSpace) {
    gfx::Rect ga = glyphBand(a), gb = glyphBand(b);
    if (std::min(ga.maxY(), gb.maxY()) - std::max(ga.y(), gb.y()) <= 0) return false;
    double overlap = std::min(a.maxX(), b.maxX()) - std::max(a.x(), b.x());
    return overlap > kSlack || (viewsShareSpace && overlap > -1.5);
}

}  // namespace

namespace {

// Whether a view laid wholly over a text is a sheet over the screen (a sheet, the keyboard, a
// drop-down, a message banner, a page across the screen): the text is then simply not shown.
// Anything narrower (a picture, a box) hides a text a member should read.
bool isSheet(const ui::View& cover, const ui::View& text, const gfx::Rect& window) {
    for (const ui::View* a = &cover; a && !text.isDescendantOf(a); a = a->superview().get())
        if (visiblePart(*a, windowRect(*a, a->bounds())).width() >= 0.8 * window.width()) return true;
    return false;
}

// What a member would not see of one drawn text: "" when whole, else the reasons.
std::string checkText(const Driver& driver, const std::shared_ptr<ui::Window>& window_, const DrawnText& dt) {
    const DrawnText* d = &dt;
    std::vector<std::string> problems = d->faults;
    const ui::View& tv = *d->view;
    gfx::Rect box = windowRect(tv, d->local);
    if (d->ownClip && (d->clipsAsScroller ? clipCuts(tv, tv, box) : !containsWithSlack(*d->ownClip, d->local)))
        problems.push_back("clipped by its own frame " + rectText(windowRect(tv, *d->ownClip)));
    if (d->ownClip) box = box.intersection(windowRect(tv, *d->ownClip));
    gfx::Rect seen = box;
    // The nearest ancestor whose content scrolls, and its place in the window.
    const ui::View* scrollView = nullptr;
    gfx::Rect scroller;
    for (auto p = tv.superview(); p && !scrollView; p = p->superview())
        if (scrolls(*p)) {
            scrollView = p.get();
            scroller = windowRect(*p, p->bounds());
        }
    // The glyphs stand inside their line box's leading: an edge within the leading cuts no ink.
    const double leading = std::min(1.5, box.height() * 0.07);
    const gfx::Rect ink{box.x(), box.y() + leading, box.width(), box.height() - 2 * leading};
    for (auto p = tv.superview(); p; p = p->superview()) {
        if (!p->clipsToBounds()) continue;
        gfx::Rect clip = windowRect(*p, p->bounds());
        if (containsWithSlack(clip, box)) continue;
        seen = seen.intersection(clip);
        if (clipCuts(tv, *p, ink)) problems.push_back("clipped by " + className(*p) + " " + rectText(clip));
    }
    // What a scrolling ancestor cuts off is scrolled away, not off the screen (the last tile of a
    // sliding row, cut by the row's edge where the screen ends).
    // The screen's edge, like a clip's, cuts no ink within the leading.
    const gfx::Rect seenInk{seen.x(), seen.y() + leading, seen.width(), std::max(0.0, seen.height() - 2 * leading)};
    if (!containsWithSlack(window_->bounds(), seenInk)) problems.push_back("off the screen");
    seen = seen.intersection(window_->bounds());
    std::vector<std::shared_ptr<ui::View>> order;
    collect(window_, order);
    // Views drawn after it, outside its own subtree, that paint over its line boxes.
    auto at = std::find_if(order.begin(), order.end(), [&](auto& x) { return x.get() == &tv; });
    const auto after = at == order.end() ? order.end() : at + 1;
    // A view laid over the whole window, or over the whole of the text's own screen (a screen
    // pushed over it), hides it whatever lies between the two: nothing of that screen is seen.
    bool hidden = false;
    if (!seen.isEmpty()) {
        std::optional<gfx::Rect> screen;
        for (const ui::View* a = &tv; a && !screen; a = a->superview().get())
            if (a->viewController())
                screen = visiblePart(*a, windowRect(*a, a->bounds())).intersection(window_->bounds());
        for (auto it = after; it != order.end() && !hidden; ++it) {
            const ui::View& c = **it;
            if (c.isDescendantOf(&tv) || !paintsOpaque(c)) continue;
            const gfx::Rect cover = visiblePart(c, windowRect(c, c.bounds()));
            if (!containsWithSlack(cover, seen)) continue;
            if (containsWithSlack(cover, window_->bounds()) ||
                (screen && !screen->isEmpty() && containsWithSlack(cover, *screen))) {
                problems.push_back("hidden under " + className(c) + " " + rectText(windowRect(c, c.bounds())));
                hidden = true;
            }
        }
    }
    if (!seen.isEmpty() && !hidden) {
        for (auto it = after; it != order.end(); ++it) {
            const ui::View& c = **it;
            if (c.isDescendantOf(&tv)) continue;
            gfx::Rect cover = windowRect(c, c.bounds());
            // Under a dimmed backdrop across the window (an open drop-down or sheet) the text is
            // background: what the menu lays over it is not covering something read.
            auto bg = c.backgroundColor();
            bool dims = !paintsOpaque(c) && bg && bg->a * effectiveAlpha(c) >= 0.3;
            if (dims && containsWithSlack(visiblePart(c, cover), seen) &&
                cover.width() >= window_->bounds().width() - kSlack)
                break;
            if (!paintsOpaque(c)) continue;
            // A bar laid across the top or bottom edge of scrolling content (a screen that scrolls
            // under its navigation bar) is where that content scrolls away, as its own edge is: a
            // text partly under it is partly scrolled away, one wholly under it is not shown. A
            // sheet or a dimmed backdrop is no bar.
            auto barLike = [&](const ui::View& a) {
                gfx::Rect r = windowRect(a, a.bounds());
                return r.x() <= scroller.x() + kSlack && r.maxX() >= scroller.maxX() - kSlack &&
                       r.height() <= 0.2 * scroller.height() &&
                       ((r.y() <= scroller.y() + kSlack && r.maxY() > scroller.y()) ||
                        (r.maxY() >= scroller.maxY() - kSlack && r.y() < scroller.maxY()));
            };
            // The bar itself or an item on it (its buttons, its title).
            // A small button floating over the content (the list's round code button): what
            // passes under it is scrolled clear of it.
            auto floatsOver = [&](const ui::View& a) {
                gfx::Rect r = windowRect(a, a.bounds());
                return r.width() <= 64 && r.height() <= 64 && containsWithSlack(scroller, r);
            };
            bool bar = false;
            if (scrollView && !c.isDescendantOf(scrollView))
                for (const ui::View* a = &c; a && !bar && !scrollView->isDescendantOf(a); a = a->superview().get())
                    bar = barLike(*a) || floatsOver(*a);
            // A plain table's section header held at its top is that edge too: its rows scroll under it.
            if (auto* table = dynamic_cast<const ui::TableView*>(scrollView); table && c.isDescendantOf(table))
                for (const ui::View* a = &c; a && a != table && !bar; a = a->superview().get())
                    bar = table->isPinnedHeader(*a);
            gfx::Rect over = visiblePart(c, cover).intersection(seen);
            if (over.width() > 1 && over.height() > 1) {
                // All of it under a sheet or the keyboard is hidden rather than covered; all of it
                // under anything narrower is a text laid where a member cannot read it.
                bool whole = containsWithSlack(over, seen);
                if (bar && !whole) continue;
                // Wholly under a bar it is scrolled away.
                bool sheet = whole && (bar || isSheet(c, tv, window_->bounds()));
                problems.push_back((sheet   ? "hidden under "
                                    : whole ? "wholly covered by "
                                            : "covered by ") +
                                   className(c) + " " + rectText(windowRect(c, c.bounds())));
                break;
            }
        }
    }
    // Another text whose lines run into its lines, with no panel between the two.
    if (!seen.isEmpty()) {
        auto position = [&](const ui::View* x) {
            auto it = std::find_if(order.begin(), order.end(), [&](auto& o) { return o.get() == x; });
            return it == order.end() ? -1 : static_cast<int>(it - order.begin());
        };
        const int mine = position(&tv);
        const gfx::Rect myFrame = visiblePart(tv, windowRect(tv, tv.bounds()));
        std::string runsInto;
        for (int i = 0; i < static_cast<int>(order.size()) && runsInto.empty() && mine >= 0; ++i) {
            const ui::View& c = *order[i];
            if (&c == &tv || isButtonTitle(c)) continue;
            // Only texts near its own lines (a text may reach a little past its view's top and bottom).
            gfx::Rect near = windowRect(c, c.bounds());
            near = {near.x() - 2, near.y() - 20, near.width() + 4, near.height() + 40};
            if (near.intersection(box).isEmpty() || c.isDescendantOf(&tv) || tv.isDescendantOf(&c) ||
                !driver.isVisible(c))
                continue;
            for (const auto& otherText : drawnTexts(c)) {
                const DrawnText* other = &otherText;
                if (other->view == &tv || !runsInto.empty()) continue;
                const ui::View& ov = *other->view;
                gfx::Rect otherFrame = visiblePart(ov, windowRect(ov, ov.bounds()));
                gfx::Rect shared = myFrame.intersection(otherFrame);
                bool share = shared.width() > kSlack && shared.height() > kSlack;
                const int theirs = position(&ov);
                if (theirs < 0) continue;
                for (const gfx::Rect& mineLocal : d->lines) {
                    gfx::Rect a = windowRect(tv, mineLocal).intersection(seen);
                    if (a.isEmpty()) continue;
                    for (const gfx::Rect& theirLocal : other->lines) {
                        gfx::Rect b = visiblePart(ov, windowRect(ov, theirLocal)).intersection(window_->bounds());
                        if (other->ownClip) b = b.intersection(windowRect(ov, *other->ownClip));
                        if (b.isEmpty() || !runTogether(a, b, share)) continue;
                        // A panel drawn between the two parts them there (a sheet, a bar, a toast's box).
                        gfx::Rect meet = a.intersection(b);
                        if (meet.isEmpty()) meet = gfx::Rect{std::min(a.maxX(), b.maxX()) - 1, a.y(), 2, a.height()};
                        bool parted = false;
                        for (int k = std::min(mine, theirs) + 1; k <= std::max(mine, theirs) && !parted; ++k) {
                            const ui::View& between = *order[k];
                            if (between.isDescendantOf(order[std::min(mine, theirs)].get()) || !paintsPanel(between))
                                continue;
                            parted = containsWithSlack(visiblePart(between, windowRect(between, between.bounds())),
                                                       meet.intersection(window_->bounds()));
                        }
                        if (!parted) runsInto = "runs into \"" + other->text + "\" " + rectText(b);
                        break;
                    }
                    if (!runsInto.empty()) break;
                }
            }
        }
        if (!runsInto.empty()) problems.push_back(runsInto);
    }
    std::string out;
    for (auto& p : problems) out += (out.empty() ? "" : "; ") + p;
    return out.empty() ? out : out + " (line boxes " + rectText(box) + ")";
}

}  // namespace

std::string Driver::checkDrawnText(const ui::View& v) const {
    ui::View::layoutPendingViews();
    auto texts = drawnTexts(v);
    std::string out;
    for (const auto& t : texts) {
        std::string problem = checkText(*this, window_, t);
        if (problem.empty()) continue;
        if (texts.size() > 1) problem = "\"" + t.text + "\": " + problem;
        out += (out.empty() ? "" : "; ") + problem;
    }
    return out;
}

std::string Driver::drawnTextFault(const std::string& text) const {
    auto v = findByText(text);
    return v ? checkDrawnText(*v) : "\"" + text + "\" is not on screen";
}

std::vector<std::string> Driver::checkScreenText() const {
    std::vector<std::string> out;
    for (auto& v : visibleViews()) {
        if (isButtonTitle(*v)) continue;
        for (const auto& d : drawnTexts(*v)) {
            // A text wholly outside the visible area (a screen pushed aside) is not shown.
            gfx::Rect box = windowRect(*d.view, d.local);
            if (d.ownClip) box = box.intersection(windowRect(*d.view, *d.ownClip));
            if (visiblePart(*d.view, box).intersection(window_->bounds()).isEmpty()) continue;
            std::string problem = checkText(*this, window_, d);
            // A text wholly under a sheet or the keyboard is simply not shown.
            if (problem.rfind("hidden under ", 0) == 0 && problem.find("; ") == std::string::npos) continue;
            if (!problem.empty()) out.push_back("\"" + d.text + "\": " + problem);
        }
    }
    return out;
}

namespace {
// The last picture of each window a driver drew, with the window it belongs to.
struct DrawnFrames {
    std::weak_ptr<ui::Window> window;
    ca::FrameRenderer frames;
};
ca::FrameRenderer& framesOf(const std::shared_ptr<ui::Window>& window) {
    static std::vector<DrawnFrames> all;
    std::erase_if(all, [](const DrawnFrames& f) { return f.window.expired(); });
    for (auto& f : all)
        if (f.window.lock() == window) return f.frames;
    return all.emplace_back(DrawnFrames{window, {}}).frames;
}
}  // namespace

gfx::Image Driver::snapshot() const {
    // Laid out and drawn as the desktop window's frame loop does it: over the last picture, again
    // only where layers changed, so a change that would not reach the window does not reach it here.
    ui::View::layoutPendingViews();
    return framesOf(window_).draw(*window_->layer(), window_->scale());
}

bool Driver::snapshotPNG(const std::filesystem::path& path) const { return window_->writePNG(path); }

}  // namespace testing
