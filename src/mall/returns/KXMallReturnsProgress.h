#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/TextLayout.h"
#include "platform/ui/View.h"

// The drawn step bar of an older return case: a track with a numbered circle and a title per
// step; the steps up to the current one in dark red.
class KXMallReturnsProgress : public ui::View {
public:
    KXMallReturnsProgress(const gfx::Rect& frame, std::vector<std::string> titles);
    static std::shared_ptr<KXMallReturnsProgress> createWithFrameStepTitles(const gfx::Rect& frame,
                                                                            std::vector<std::string> titles) {
        return std::make_shared<KXMallReturnsProgress>(frame, std::move(titles));
    }
    std::vector<std::string> stepTitles;
    int stepsTotal = 0;
    gfx::Color progressBgColor = gfx::Color::rgb255(230, 230, 230);
    gfx::Color progressColor = gfx::Color::rgb255(167, 0, 0);
    gfx::Color titleSelectColor = gfx::Color::rgb255(167, 0, 0);
    gfx::Color titleNormalColor = gfx::Color::rgb255(230, 230, 230);

    int currStep() const { return currStep_; }
    void setCurrStep(int step);

    // Where the parts lie, for drawing and for tests.
    gfx::Rect trackRect() const;
    gfx::Rect reachedRect() const;  // empty when no step is reached
    gfx::Rect circleRect(int index) const;
    gfx::Rect titleRect(int index) const;
    bool reached(int index) const { return index + 1 <= currStep_; }

    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    std::vector<PaintedText> paintedTexts() const override;

private:
    struct Placed {
        gfx::TextLayout layout;
        gfx::Point origin;
    };
    // Step i's number in its circle and its title under it, as drawn.
    std::pair<Placed, Placed> stepTexts(int index) const;
    double stepGap() const;
    int currStep_ = 0;
};
