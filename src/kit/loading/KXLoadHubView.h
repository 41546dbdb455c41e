#pragma once
#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

namespace fnd {
class Timer;
}
namespace ui {
class ImageView;
}

// The one loading indicator: a ring spinning round a logo that fills from
// the bottom, over the whole screen without taking touches. Shows and
// dismissals are counted and worked off one at a time. A dismissal with
// nothing shown is dropped, so it cannot swallow the next show.
class KXLoadHubView : public ui::View {
public:
    explicit KXLoadHubView(const gfx::Rect& frame);
    ~KXLoadHubView() override;

    static std::shared_ptr<KXLoadHubView> sharedView();
    static void show();
    static void dismiss();
    // Whether the indicator is on screen (from showing to the end of hiding).
    static bool isShowing();
    // Drops the shared instance (tests, a new window).
    static void reset();

    int64_t showCount = 0;
    int64_t dismissCount = 0;
    bool isShow = false;

    void showWithAnimation();
    void dismissWithAnimation();
    void doShowAndDismiss();
    // Restarts the fill timer.
    void start();
    // One tick of the fill.
    void updateLoadAnimation();
    bool isFilling() const { return timer_ != nullptr; }
    bool isHiding() const { return hiding_; }

    const std::shared_ptr<ui::ImageView>& logoDisable() const { return logoDisable_; }
    const std::shared_ptr<ui::ImageView>& logoFull() const { return logoFull_; }
    const std::shared_ptr<ui::ImageView>& loadView() const { return loadView_; }

private:
    void setup();
    void fadeIn(bool afterHiding);
    void leave();
    void stopTimer();
    std::shared_ptr<fnd::Timer> timer_;
    std::shared_ptr<ui::ImageView> logoDisable_, logoFull_, loadView_;
    bool hiding_ = false;
    // Each fade takes a new number; completions of older fades do nothing.
    uint64_t phase_ = 0;
};
