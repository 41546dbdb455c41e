/*
 * Declares the header view that shows an order and, on request, a flight summary in its place. The
 * view shares ownership of both objects and copies their values into its labels when they are set,
 * so later changes to an object show only after another setter call.
 */
#pragma once
#include <memory>

#include "HttpKit/Flight/KXFlightListSummary.h"
#include "HttpKit/Flight/KXFlightOrder.h"
#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The top of an order's detail: number, status, time, amounts, cash back and the first segment.
class KXFlightDetailOrderHeaderView : public ui::View {
    FND_CREATE(KXFlightDetailOrderHeaderView)
public:
    explicit KXFlightDetailOrderHeaderView(const gfx::Rect& frame);
    // Makes the view and its labels; the setters write to those labels without checking them for
    // null.
    static std::shared_ptr<KXFlightDetailOrderHeaderView> createWithFrame(const gfx::Rect& frame);

    std::shared_ptr<KXFlightOrder> order;
    std::shared_ptr<KXFlightListSummary> flightSummary;
    std::shared_ptr<ui::Label> orderCodeLab, statusLab, timeLab, amountLab, amountPartsLab;
    std::shared_ptr<ui::Label> returnCaptionLab, returnLab, returnStatusCaptionLab, returnStatusLab, pointsLab;
    std::shared_ptr<ui::Label> orgCityLab, orgPortLab, orgTimeLab, dstCityLab, dstPortLab, dstTimeLab;
    // Of the two, only stopImage changes after build, hidden or shown by both setters.
    std::shared_ptr<ui::ImageView> planeImage, stopImage;

    void setOrder(const std::shared_ptr<KXFlightOrder>& o);
    void setFlightSummary(const std::shared_ptr<KXFlightListSummary>& summary);
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;

private:
    void build();
};
