/*
 * Draws thin grey separator lines on a cell as layers, created on first use and kept for later
 * calls. Each call detaches the old line before deciding whether to add it again, so repeated
 * calls do not stack lines.
 */
#include "local/common/BaseCell.h"

#include "core/views/MainScreen.h"
#include "platform/ca/GradientLayer.h"
#include "platform/ca/Layer.h"

namespace {
constexpr gfx::Color kLineGray = gfx::Color::rgb255(0xE5, 0xE5, 0xE5);
}

void BaseCell::displayTopLine(bool show) {
    if (topLineLayer_) topLineLayer_->removeFromSuperlayer();
    if (show) {
        if (!topLineLayer_) {
            topLineLayer_ = std::make_shared<ca::Layer>();
            topLineLayer_->setBackgroundColor(kLineGray);
        }
        // The frame is set on every call, so the line follows the screen width of that moment.
        topLineLayer_->setFrame({0, 0, mainScreenBounds().width(), kLineThickness});
        layer()->addSublayer(topLineLayer_);
    }
    layer()->setNeedsDisplay();
}

void BaseCell::displayBottomLineIsLastDrawShadow(bool show, bool isLast, bool drawShadow) {
    displayBottomLineDistanceIsLastDrawShadow(show, kStandardInset, isLast, drawShadow);
}

// The line sits at the cell's current bottom edge, so call this again after the height changes.
void BaseCell::displayBottomLineDistanceIsLastDrawShadow(bool show, double distance, bool isLast, bool /*drawShadow*/) {
    if (bottomLineLayer_) bottomLineLayer_->removeFromSuperlayer();
    if (shadowLayer_) shadowLayer_->removeFromSuperlayer();
    if (show) {
        if (!bottomLineLayer_) {
            bottomLineLayer_ = std::make_shared<ca::Layer>();
            bottomLineLayer_->setBackgroundColor(kLineGray);
            bottomLineLayer_->setBorderWidth(0);
        }
        // The last row's line starts at the left edge, whatever distance was given.
        const double inset = isLast ? 0 : static_cast<double>(static_cast<float>(distance));
        // On a 375-point screen an inset of 15 gives a width of 358, ending 2 points before the
        // right edge.
        bottomLineLayer_->setFrame(
            {inset, bounds().height() - kLineThickness, mainScreenBounds().width() - inset - 2, kLineThickness});
        layer()->addSublayer(bottomLineLayer_);
    }
    layer()->setNeedsDisplay();
}
