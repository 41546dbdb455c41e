#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Label;
}

// Month title and the fixed Sunday-first weekday row of the range calendar (64 pt high).
class RWCalendarMonthHeaderView : public ui::View {
    FND_CREATE(RWCalendarMonthHeaderView)
public:
    static constexpr double kHeight = 64;
    explicit RWCalendarMonthHeaderView(const gfx::Rect& frame = {});

    std::shared_ptr<ui::Label> titleLabel;
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
};
