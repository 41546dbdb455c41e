#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
}

// The column header above the commercial items of the quote: item, sum insured, premium.
class KXCITableViewQuoteTitleCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "titleCell";
    explicit KXCITableViewQuoteTitleCell(std::string reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<KXCITableViewQuoteTitleCell> create() {
        return std::make_shared<KXCITableViewQuoteTitleCell>();
    }

    std::shared_ptr<ui::Label> cateLab, amountLab, priceLab;
    // Three labels side by side, a third of the row each.
    void layoutSubviews() override;
};
