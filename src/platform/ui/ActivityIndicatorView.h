/*
 * Declares a view that shows activity by stepping a ring of spokes between startAnimating and
 * stopAnimating, and that stays hidden until first started.
 */
#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace fnd {
class Timer;
}

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

// A spinning ring of spokes, stepped by a loop timer while animating.
class ActivityIndicatorView : public View {
    FND_CREATE(ActivityIndicatorView)
public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    ~ActivityIndicatorView() override;

    ActivityIndicatorStyle style() const { return style_; }
    // When unset, the Gray style draws in gray and the other two in white.
    std::optional<gfx::Color> color;
    bool hidesWhenStopped = true;
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != nullptr; }
    int step() const { return step_; }

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    void didMoveToWindow() override;

private:
    ActivityIndicatorStyle style_;
    // Set only between start and stop, which is what isAnimating tests.
    std::shared_ptr<fnd::Timer> timer_;
    int step_ = 0;
};

}  // namespace ui
