#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
}

// A row of the category and sort drop-downs: a name and, for second-level categories, the number
// of shops. Its colours are its whole selection look.
class KXMerchantCategoryCell : public ui::TableViewCell {
public:
    explicit KXMerchantCategoryCell(std::string reuseIdentifier);
    static std::shared_ptr<KXMerchantCategoryCell> create(std::string reuseIdentifier);

    std::shared_ptr<ui::Label> merchantCountLabel;

    void setSelected(bool selected, bool animated = false) override;
    void setHighlighted(bool highlighted, bool animated = false) override {}
    void layoutSubviews() override;

private:
    void applyLook(bool selected);
};
