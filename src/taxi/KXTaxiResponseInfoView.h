#pragma once
#include <memory>

#include "HttpKit/Taxi/KXTaxiOrderView.h"
#include "kit/CCNibLoadView.h"
#include "platform/ui/Control.h"

namespace ui {
class Button;
class ImageView;
class Label;
class StarRatingView;
}  // namespace ui

// The driver panel: photo, name, car, score with stars, orders served and a call button.
class KXTaxiResponseInfoView : public CCNibLoadView {
    FND_CREATE(KXTaxiResponseInfoView)
public:
    explicit KXTaxiResponseInfoView(const gfx::Rect& frame = {});
    static std::shared_ptr<KXTaxiResponseInfoView> instanciate();

    std::shared_ptr<ui::ImageView> photo;
    std::shared_ptr<ui::Label> name, car, score, orderCount, dianstance, time;
    std::shared_ptr<ui::Button> phoneButton;
    std::shared_ptr<ui::StarRatingView> rating;

    const std::shared_ptr<KXTaxiOrderView>& orderView() const { return orderView_; }
    void setOrderView(std::shared_ptr<KXTaxiOrderView> view);

    // Whole stars out of five: the integer part, one more when the rest exceeds 0.2.
    static int wholeStars(float level);

    void awakeFromNib();
    void layoutSubviews() override;
    void phoneAction(ui::Control&);

private:
    std::shared_ptr<KXTaxiOrderView> orderView_;
    gfx::Rect scoreDesign_, orderCountDesign_;  // the interface file's frames
};
