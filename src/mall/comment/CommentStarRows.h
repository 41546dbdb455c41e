#pragma once
#include <array>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
}

// The three star rows of the comment forms ("描述相符", "服务态度", "发货速度"), five star buttons each,
// tagged 11 to 15, 21 to 25 and 31 to 35. Laid out from y in the view given.
struct CommentStarRows {
    static constexpr int kBases[3] = {10, 20, 30};
    std::array<std::shared_ptr<ui::View>, 3> backgrounds;
    std::array<std::array<std::shared_ptr<ui::Button>, 5>, 3> stars;

    void build(ui::View& into, double y);
    // Lights the first n stars of row r (0 to 2).
    void light(int row, int n);
    int lit(int row) const;
    double bottom = 0;
};
