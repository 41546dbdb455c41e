#pragma once
#include <memory>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
}

// The cabin class row: a chair icon, the caption "选择舱位" and the chosen class.
class KXSearchChairCell : public KXBaseLineCell {
public:
    explicit KXSearchChairCell(std::string reuseIdentifier);
    static std::shared_ptr<KXSearchChairCell> create(std::string reuseIdentifier) {
        return std::make_shared<KXSearchChairCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<ui::Label> mainTextLab;
};
