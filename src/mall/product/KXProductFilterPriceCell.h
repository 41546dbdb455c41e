#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

// The price-range row of the filter panel: the lowest and the highest price typed.
class KXProductFilterPriceCell : public ui::TableViewCell {
public:
    explicit KXProductFilterPriceCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                      std::string reuseIdentifier = "priceCell");
    std::shared_ptr<ui::TextField> minField, maxField;
    double miniPrice = 0, maxPrice = 0;
    void awakeFromNib();
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> dash_;
};
