#pragma once
#include <memory>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace ui {

class ImageView;

// A row of stars showing a rating from 0 to the number of stars: the normal picture under each
// star, the highlighted one over it as far as the rating reaches (a part of a star when
// fractional ratings are allowed, else rounded to whole stars). Input is off unless switched on;
// a touch then sets the rating to the touched star.
class StarRatingView : public View {
    FND_CREATE(StarRatingView)
public:
    StarRatingView(const gfx::Rect& frame, const gfx::Image& normal, const gfx::Image& highlighted, int stars,
                   double spacing);

    double rating() const { return rating_; }
    void setRating(double rating);
    bool allowsFraction = false;
    bool inputEnabled = false;
    int numberOfStars() const { return stars_; }
    // How much of star i (from 0) is lit, 0 to 1.
    double litPart(int i) const;

    void layoutSubviews() override;
    void touchesEnded(const Touches& touches, const Event& event) override;

private:
    gfx::Image normal_, highlighted_;
    int stars_;
    double spacing_;
    double rating_ = 0;
    std::vector<std::shared_ptr<ImageView>> under_, over_;
    std::vector<std::shared_ptr<View>> clips_;
};

}  // namespace ui
