#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/ui/Device.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {
class Touch;
class PickerView;
class ScrollView;
}  // namespace ui

namespace testing {

// Drives a window the way a person would: finds views, touches them through
// hit testing (so gesture recognizers and controls decide), types through
// the first responder's text input, answers alerts and waits on the loop
// clock. Used by tests and by the simulator's scripts.
class Driver {
public:
    explicit Driver(std::shared_ptr<ui::Window> window);

    ui::Window& window() const { return *window_; }

    // Finding; only views that are visible in the window count.
    template <class T>
    std::vector<std::shared_ptr<T>> findAll() const {
        std::vector<std::shared_ptr<T>> out;
        for (auto& v : visibleViews())
            if (auto t = std::dynamic_pointer_cast<T>(v)) out.push_back(t);
        return out;
    }
    template <class T>
    std::shared_ptr<T> find() const {
        auto all = findAll<T>();
        return all.empty() ? nullptr : all.front();
    }
    // Labels, buttons (current title), text fields (text or placeholder),
    // text views and link labels whose text equals text.
    std::vector<std::shared_ptr<ui::View>> findAllByText(const std::string& text) const;
    std::shared_ptr<ui::View> findByText(const std::string& text) const;
    // Views whose text contains part.
    std::shared_ptr<ui::View> findByTextContaining(const std::string& part) const;
    std::shared_ptr<ui::View> findByTag(int tag) const;
    std::shared_ptr<ui::View> findByTestId(const std::string& id) const;
    std::vector<std::shared_ptr<ui::View>> visibleViews() const;
    bool isVisible(const ui::View& v) const;
    // The text a view shows, if it shows one.
    static std::optional<std::string> textOf(const ui::View& v);

    // Touches; a tap lands on the centre of the view's visible part. The
    // result tells whether the touch reached v (or the ancestor that takes
    // touches for it) rather than a view covering it.
    bool tap(const ui::View& v);
    bool tap(const std::string& text);
    bool tapTestId(const std::string& id);
    // Taps the first link showing `text` in a web view on screen, where it is drawn; false when no
    // such link is in view or something covers it.
    bool tapLink(const std::string& text);
    void tapAt(gfx::Point windowPoint, int tapCount = 1);
    bool doubleTap(const ui::View& v);
    bool longPress(const ui::View& v, double seconds = 0.8);
    // A quick stroke (a swipe or a fling) and a slow drag that rests before lifting.
    void swipe(gfx::Point from, gfx::Point to);
    void drag(gfx::Point from, gfx::Point to, double seconds = 0.5, int steps = 10);
    // Drags the content of a scroll view by (dx, dy) points and lets it settle.
    void scroll(const ui::ScrollView& view, double dx, double dy);

    // Shakes the device: the window's motion event and the accelerometer
    // that outside services watch.
    void shake();

    std::shared_ptr<ui::Touch> touchDown(gfx::Point windowPoint, int tapCount = 1);
    void touchMove(const std::shared_ptr<ui::Touch>& t, gfx::Point windowPoint);
    void touchUp(const std::shared_ptr<ui::Touch>& t);
    void touchCancel(const std::shared_ptr<ui::Touch>& t);

    // Text into the first responder, one character at a time (the input's
    // delegate may veto each); false when no text input is first responder.
    bool typeText(const std::string& text);
    bool deleteBackward(int times = 1);
    bool pressReturn();

    // Taps the button titled title on the visible alert or action sheet.
    bool answerAlert(const std::string& buttonTitle);
    // The visible alert's or sheet's title and message (empty when none).
    std::string alertText() const;
    // Selects a row of a picker as a person scrolling it would.
    bool pickRow(ui::PickerView& picker, int row, int component = 0);

    // Turns the device as a person turning the phone would (the orientation notification follows).
    void setDeviceOrientation(ui::DeviceOrientation orientation);

    // Moves the manual clock (or the real one) forward, running the loop.
    void wait(double seconds);
    void runLoop();

    // Waits on a condition, never a fixed time. On the manual clock the loop
    // waits for replies in real time and, once nothing is awaited, jumps to
    // the next timer, so a minute of app time takes no real time; appTimeout
    // bounds the clock time, a few minutes the real time. On the real clock,
    // appTimeout is real seconds. Returns whether cond came to hold.
    static constexpr double kDefaultTimeout = 60;
    bool waitUntil(const std::function<bool()>& cond, double appTimeout = kDefaultTimeout);
    // Until a visible view (or the visible alert) shows text drawn whole, and
    // no screen is still sliding in.
    bool waitForText(const std::string& text, double appTimeout = kDefaultTimeout);
    bool waitForTextContaining(const std::string& part, double appTimeout = kDefaultTimeout);
    // Until no visible view shows text any more.
    bool waitForTextGone(const std::string& text, double appTimeout = kDefaultTimeout);
    // Until the app is settled: nothing queued, no reply or background job in
    // flight, no animation running and no timer due within kSettleWindow
    // seconds (a transition or a scroll coming to rest keeps it busy; a
    // countdown's one-second ticks, a banner's rotation and decorative timers,
    // such as a spinner's, do not).
    static constexpr double kSettleWindow = 0.5;
    bool waitIdle(double appTimeout = kDefaultTimeout);
    bool isSettled() const;
    // What keeps the app from settling, for failure messages ("" when settled).
    std::string busyReason() const;

    // What a member would not see of the text v shows: "" when it is drawn
    // whole, inside every clipping ancestor and the screen, and uncovered;
    // else the reason.
    std::string checkDrawnText(const ui::View& v) const;
    // The same for a text found on screen ("not on screen" when none shows it),
    // for tests: EXPECT_EQ(driver.drawnTextFault("开始"), "").
    std::string drawnTextFault(const std::string& text) const;
    // Every visible text on screen that is not drawn whole, one line each.
    std::vector<std::string> checkScreenText() const;

    std::string dumpTree() const;
    gfx::Image snapshot() const;
    bool snapshotPNG(const std::filesystem::path& path) const;

private:
    void send(const std::vector<std::shared_ptr<ui::Touch>>& touches);
    void settleGestures();
    gfx::Point tapPoint(const ui::View& v) const;
    std::shared_ptr<ui::Window> window_;
    std::vector<std::shared_ptr<ui::Touch>> down_;
};

}  // namespace testing
