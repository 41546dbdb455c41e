#pragma once
#include <memory>

#include "HttpKit/Flight/KXFlightListSummary.h"
#include "platform/ui/View.h"

namespace ui {
class Label;
class ImageView;
}  // namespace ui

// The flight at the head of the cabin list and of the order form: date and flight line on a blue
// band, the two cities with their airports and times, the stop mark, a dashed rule.
class KXFlightSummaryView : public ui::View {
public:
    static std::shared_ptr<KXFlightSummaryView> create(const gfx::Rect& frame);
    explicit KXFlightSummaryView(const gfx::Rect& frame);

    std::shared_ptr<KXFlightListSummary> flightSummary;
    std::shared_ptr<ui::Label> dateLab, flightLab, startCityLab, startPortLab, endCityLab, endPortLab;
    std::shared_ptr<ui::Label> startTimeLab, endTimeLab;
    std::shared_ptr<ui::ImageView> stopView;

    void setFlightSummary(const std::shared_ptr<KXFlightListSummary>& summary);
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
};
