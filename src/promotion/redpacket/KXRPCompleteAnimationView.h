#pragma once
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

// The full-window coin animation shown while a packet is being made: two coins fall in turn into
// the bag at the bottom, again and again, until it is dismissed.
class KXRPCompleteAnimationView : public ui::View {
    FND_CREATE(KXRPCompleteAnimationView)
public:
    KXRPCompleteAnimationView();

    std::shared_ptr<ui::ImageView> coin, coin2, bag;

    static std::shared_ptr<KXRPCompleteAnimationView> sharedView();
    // On top of the key window, looping.
    static void show();
    static void dismiss();
    // Whether it is on a window now.
    static bool isShowing();

    void startAnimation();
    void resetLeftCoin();
    void resetRightCoin();
    void stopAnimation() {}
    // Laid out again for the key window (its size may have changed since it was made).
    void layoutForWindow();

private:
    gfx::Point target() const;
};
