#pragma once
#include <memory>
#include <string>

#include "HttpKit/Insurance/KXCICarInfoFillType.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class KXCITableViewQuotePriceCell;

class KXCITableViewQuotePriceDelegate {
public:
    virtual ~KXCITableViewQuotePriceDelegate() = default;
    // The value button was tapped.
    virtual void quoteCellDidClick(KXCITableViewQuotePriceCell& cell) {}
};

// One insurance item of the quote: its name, a button that shows and changes its value, its premium.
class KXCITableViewQuotePriceCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "priceCell";
    explicit KXCITableViewQuotePriceCell(std::string reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<KXCITableViewQuotePriceCell> create();

    std::shared_ptr<ui::Label> nameLab;
    std::shared_ptr<ui::Button> selectBtn;
    std::shared_ptr<ui::Label> priceLab;
    std::shared_ptr<KXCICarInfoFillType> fillType;
    std::weak_ptr<KXCITableViewQuotePriceDelegate> delegate;

    // Shows the item by its kind: a coverage choice, a read-only premium or a date.
    void setFillType(const std::shared_ptr<KXCICarInfoFillType>& item);
    void layoutSubviews() override;
};
