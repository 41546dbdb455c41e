#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace fnd {
class Timer;
}

namespace ui {

class Label;
class ActivityIndicatorView;

// CustomView: the custom view (if any) in the spinner's place, above the text.
enum class HudMode { Spinner, Text, SpinnerWithText, CustomView };

// A dark rounded box in the middle of the key window (or a given view)
// with a spinner and/or a text. Toasts hide themselves after a duration
// on the loop clock and then run their completion.
class Hud : public View {
    FND_CREATE(Hud)
public:
    static constexpr double kFadeDuration = 0.2;

    Hud();
    ~Hud() override;

    static std::shared_ptr<Hud> show(HudMode mode, const std::string& text = "",
                                     const std::shared_ptr<View>& in = nullptr);
    // A toast stays `duration` seconds when its caller has a time for it, else readingTime(text).
    static std::shared_ptr<Hud> showToast(const std::string& text, std::optional<double> duration = std::nullopt,
                                          std::function<void()> completion = nullptr,
                                          const std::shared_ptr<View>& in = nullptr);
    // Long enough to notice and read a toast: 2 s and 0.1 s a character (blanks not counted), no
    // less than 3 s and no more than 6 s.
    static double readingTime(const std::string& text);
    // Huds on screen, oldest first.
    static std::vector<std::shared_ptr<Hud>> visibleHuds();
    static void hideAll();

    HudMode mode() const { return mode_; }
    void setMode(HudMode m);
    const std::string& text() const;
    void setText(const std::string& t);
    // Shown in CustomView mode, at its own size.
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> v);
    // Space between the box's edge and what it holds.
    double margin() const { return margin_; }
    void setMargin(double m);
    // Whether touches under the box's screen are stopped (spinner huds).
    bool blocksTouches = false;
    std::function<void()> completion;

    void hide(bool animated = true);
    void hideAfter(double seconds);
    bool isShown() const { return shown_; }

    const std::shared_ptr<View>& box() const { return box_; }
    std::shared_ptr<View> hitTest(gfx::Point p, const Event* event = nullptr) override;
    void layoutSubviews() override;

private:
    void finish();
    HudMode mode_ = HudMode::Spinner;
    std::shared_ptr<View> box_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
    std::shared_ptr<View> customView_;
    double margin_ = 16;
    std::shared_ptr<fnd::Timer> timer_;
    bool shown_ = false;
};

}  // namespace ui
