#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class KXCITableViewQuoteCheckCell;

class KXCITableViewQuoteCheckCellDelegate {
public:
    virtual ~KXCITableViewQuoteCheckCellDelegate() = default;
    // The switch was tapped; the screen sets and toggles its selected state itself.
    virtual void checkCellDidCheck(KXCITableViewQuoteCheckCell& cell) {}
};

// The compulsory-insurance switch row of the quote.
class KXCITableViewQuoteCheckCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "checkCell";
    explicit KXCITableViewQuoteCheckCell(std::string reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<KXCITableViewQuoteCheckCell> create();

    std::shared_ptr<ui::Label> nameLab;
    std::shared_ptr<ui::Button> checkBtn;
    std::weak_ptr<KXCITableViewQuoteCheckCellDelegate> delegate;
    void layoutSubviews() override;
};
