#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
}

// A selection row: the caption and, to its right, the chosen value; the table's delegate handles taps.
class KXCITableViewSelectCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "selectCell";
    explicit KXCITableViewSelectCell(std::string reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<KXCITableViewSelectCell> create() { return std::make_shared<KXCITableViewSelectCell>(); }

    std::shared_ptr<ui::Label> nameLab;
    std::shared_ptr<ui::Label> contentLab;
    void layoutSubviews() override;
};
