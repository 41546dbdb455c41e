#pragma once
#include "platform/ui/View.h"

// A score drawn as a bar: the part of the width that the score is of the maximum.
class KXHotelPointView : public ui::View {
    FND_CREATE(KXHotelPointView)
public:
    explicit KXHotelPointView(const gfx::Rect& frame = {});

    double maxPoint() const { return maxPoint_; }
    void setMaxPoint(double max) { maxPoint_ = max; }
    double currentPoint() const { return currentPoint_; }
    // Redraws only for another value.
    void setCurrentPoint(double point);
    // The width the filled part takes.
    double filledWidth() const;

    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;

private:
    double maxPoint_ = 0;
    double currentPoint_ = 0;
};
