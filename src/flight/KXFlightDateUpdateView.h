/*
 * Declares the previous/next day bar and the delegate that hears its taps.
 */
#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Label;
class Button;
}  // namespace ui

class KXFlightDateUpdateViewDeleage {
public:
    virtual ~KXFlightDateUpdateViewDeleage() = default;
    // Empty defaults let a delegate override just the direction it handles.
    virtual void searchLastDayFlight() {}
    virtual void searchNextDayFlight() {}
};

// The bar over the day's flights: "前一天", the day, "后一天".
class KXFlightDateUpdateView : public ui::View {
public:
    static std::shared_ptr<KXFlightDateUpdateView> create(const gfx::Rect& frame);
    explicit KXFlightDateUpdateView(const gfx::Rect& frame);

    std::weak_ptr<KXFlightDateUpdateViewDeleage> delegate;
    // Starts without text; the owner fills it in and updates it after a day change.
    std::shared_ptr<ui::Label> dateLabel;
    std::shared_ptr<ui::Button> lastButton, nextButton;
};
