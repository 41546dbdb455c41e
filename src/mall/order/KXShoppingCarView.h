#pragma once
#include <cstdint>
#include <memory>

#include "mall/order/KXBuyCarViewDelegate.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The cart button that floats over every screen near the bottom-left corner, with a red badge of
// the pieces in the member's cart as the server counts them. One shared instance; the screen that
// showed it last hears its taps.
class KXShoppingCarView : public ui::View {
public:
    explicit KXShoppingCarView(const gfx::Rect& frame = {});

    static const std::shared_ptr<KXShoppingCarView>& sharedView();
    // Takes the delegate, refreshes the count and brings the button to the front of the key window.
    static void showWithDelegate(const std::shared_ptr<KXBuyCarViewDelegate>& delegate);
    static void dismiss();
    // Forgets the shared instance (tests).
    static void reset();

    int64_t quantity = 0;
    std::weak_ptr<KXBuyCarViewDelegate> delegate;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::Label> badge;

    void setQuantity(int64_t count);
    // Asks the server for the count while a member is signed in; a failed answer changes nothing.
    void updateQuantity();
    void checkBuyCarEvent();

private:
    void initWithDefualt();
};
