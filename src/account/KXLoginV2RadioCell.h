#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
}

// A titled two-button radio row, "男" (1) and "女" (0). The screen keeps the
// value; a tap calls the row's default-event block with it.
class KXLoginV2RadioCell : public KXBaseLineCell {
public:
    KXLoginV2RadioCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<KXLoginV2RadioCell> create(const std::string& reuseIdentifier) {
        return std::make_shared<KXLoginV2RadioCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
    }

    std::shared_ptr<ui::Button> left, right;

    // 1 selects "男", 0 "女", anything else neither.
    void setSex(int64_t sex);
    void radioAction(ui::Button& tapped);
    // Told the value after the default-event block; the membership forms listen here.
    std::function<void(int64_t sex)> onChoice;
    void layoutSubviews() override;
};
