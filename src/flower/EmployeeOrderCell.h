#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
}

// The compact row the tabs of an employee's orders share: lines of text at x 20, the amount in bold
// red under them and the status in white on red at the bottom right (hidden when it has no text).
class EmployeeOrderCell : public KXBaseLineCell {
public:
    EmployeeOrderCell(double statusWidth, const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> priceLabel, statusLabel;

    // The common label style: system font 16, grey 0.2, clear, left aligned.
    static void configureLabel(ui::Label& label);
    // A styled label added to the row.
    std::shared_ptr<ui::Label> addLine();
    void setStatus(const std::string& text);
    // Width of a line: the screen's less the two margins.
    static double lineWidth();

    void layoutSubviews() override;
    void setSelected(bool selected, bool animated) override;
    void setHighlighted(bool highlighted, bool animated) override;

protected:
    // The amount sits this far from the row's top.
    double priceTop = 89;

private:
    double statusWidth_;
};
