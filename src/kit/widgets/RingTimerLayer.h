#pragma once
#include <memory>
#include <optional>

#include "platform/ca/ShapeLayer.h"
#include "platform/ca/TextLayer.h"

// Draws the circular countdown: a thin red ring, a thick arc growing
// clockwise from the top, and a red dot at the arc's tip with the elapsed
// minutes and seconds.
class RingTimerLayer : public ca::ShapeLayer {
public:
    static constexpr gfx::Color kRed = gfx::Color(1.0, 59 / 255.0, 85 / 255.0, 1);

    static std::shared_ptr<RingTimerLayer> create();
    RingTimerLayer() = default;

    double elapsedTime() const { return elapsedTime_; }
    void setElapsedTime(double t);
    double timeLimit = 0;
    // Share of the circle done, 0 to 1.
    double percent();
    // Ignored: the colours are fixed.
    void setProgressColor(const gfx::Color&) {}
    std::optional<gfx::Color> progressColor() const { return std::nullopt; }
    double initialProgress = 0;

    std::shared_ptr<ca::ShapeLayer> progressLayer;
    std::shared_ptr<ca::ShapeLayer> circleLayer;
    std::shared_ptr<ca::TextLayer> textLayer;

    void setupLayer();
    // Follows size changes (the view calls it after setting the frame).
    void layoutSublayers();
    gfx::Path drawPathWithArcCenter() const;
    static double calculatePercentToTime(double elapsed, double limit);
    void startAnimation();
    static void moveLayerWithPosition(ca::Layer& layer, gfx::Point position);

private:
    double elapsedTime_ = 0;
    double percent_ = 0;
};
