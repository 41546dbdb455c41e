#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "local/common/BaseCell.h"

namespace ui {
class Button;
}

// The hot cities as a grid of buttons, three a row.
class HotCityCell : public BaseCell {
public:
    static constexpr double kRowHeight = 44;
    static constexpr double kButtonHeight = 30;

    explicit HotCityCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                         std::string reuseIdentifier = "");
    static std::shared_ptr<HotCityCell> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                               std::string reuseIdentifier = "");

    std::function<void(ui::Button&)> hotCityClick;
    std::vector<std::shared_ptr<ui::Button>> buttons;

    // The cell's height for n cities: 44 points for every started row of three.
    static double heightFor(size_t n);
    // The frame of button i of n on a screen of that width.
    static gfx::Rect buttonFrame(size_t i, size_t n, double screenWidth);
    void bindData(const std::vector<std::string>& cities);
    void btnAction(ui::Button& button);
};
