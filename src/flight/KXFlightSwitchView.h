#pragma once
#include <cstdint>
#include <memory>

#include "platform/ui/Control.h"

namespace ui {
class Label;
}

// The one-way / round-trip switch: "单程" left, "往返" right, an underline under the chosen half.
// A value change is sent only when the chosen half changes.
class KXFlightSwitchView : public ui::Control {
public:
    static std::shared_ptr<KXFlightSwitchView> create(const gfx::Rect& frame);
    explicit KXFlightSwitchView(const gfx::Rect& frame);

    int64_t index = 0;  // 0 one way, 1 round trip
    std::shared_ptr<ui::Label> singleLab, roundTrip;
    std::shared_ptr<ui::View> selectView;

    void updateStatus(int64_t newIndex);
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;
};
