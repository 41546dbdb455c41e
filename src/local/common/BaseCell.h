#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ca {
class Layer;
class GradientLayer;
}  // namespace ca

// The table cell base of the local-services module: hairline separators (grey E5E5E5, half a
// point) drawn as layers, made at first use and reused.
class BaseCell : public ui::TableViewCell {
public:
    explicit BaseCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default, std::string reuseIdentifier = "")
        : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

    static constexpr double kLineThickness = 0.5;
    static constexpr double kStandardInset = 15;

    // Across the cell's top, the screen's width.
    void displayTopLine(bool show);
    // Along the bottom, from the inset (0 on the last row) to the screen's width less 2 points.
    // Callers draw it once the cell has its final height; a NO removes it.
    void displayBottomLineIsLastDrawShadow(bool show, bool isLast, bool drawShadow);
    void displayBottomLineDistanceIsLastDrawShadow(bool show, double distance, bool isLast, bool drawShadow);
    void displayBottomLineIsLast(bool show, bool isLast) { displayBottomLineIsLastDrawShadow(show, isLast, false); }
    void displayBottomLineDistanceIsLast(bool show, double distance, bool isLast) {
        displayBottomLineDistanceIsLastDrawShadow(show, distance, isLast, false);
    }
    void awakeFromNib() {}

    const std::shared_ptr<ca::Layer>& topLineLayer() const { return topLineLayer_; }
    const std::shared_ptr<ca::Layer>& bottomLineLayer() const { return bottomLineLayer_; }

private:
    std::shared_ptr<ca::Layer> topLineLayer_;
    std::shared_ptr<ca::Layer> bottomLineLayer_;
    std::shared_ptr<ca::GradientLayer> shadowLayer_;  // only ever removed
};
