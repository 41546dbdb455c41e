#pragma once
#include <memory>

#include "platform/ui/View.h"

class KXPopUpViewDelegate {
public:
    virtual ~KXPopUpViewDelegate() = default;
};

// A white container sliding up from the bottom over a dimming view; a tap
// on the dimmed area dismisses it (the hotel sort and room views derive from it).
class KXPopUpView : public ui::View {
public:
    static std::shared_ptr<KXPopUpView> createWithSize(double width, double height);
    // Only the height is used: full width, starting below the screen.
    static std::shared_ptr<KXPopUpView> createWithFrame(const gfx::Rect& frame);
    KXPopUpView(const gfx::Rect& frame, double dimAlpha);

    std::shared_ptr<ui::View> dimView;
    // 0 slides in from the bottom edge; other values show it where its frame is.
    unsigned popDirection = 0;
    void setPopDirection(unsigned d) { popDirection = d; }
    std::weak_ptr<KXPopUpViewDelegate> delegate;
    void setDimAlpha(double a);

    void showWithAnimation(bool animated);
    void dismissWithAnimation(bool animated);

protected:
    // Wires the tap on the dimming view; the factories call it.
    void connectDimTap();

private:
    int shows_ = 0;
};
