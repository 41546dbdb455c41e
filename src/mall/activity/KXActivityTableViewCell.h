#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class KXProductListSummary;
namespace ui {
class ImageView;
}

// A row of an activity's template page: a square picture beside a square name panel, the sides
// swapping from one row to the next.
class KXActivityTableViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<KXActivityTableViewCell> create(const std::string& reuseIdentifier = "flowerCellId");
    explicit KXActivityTableViewCell(const std::string& reuseIdentifier);

    bool evenIndex = false;  // the picture on the right
    std::shared_ptr<KXProductListSummary> category;
    std::shared_ptr<ui::ImageView> textPanel;

    void setEvenIndex(bool even);
    void setWithCategory(const std::shared_ptr<KXProductListSummary>& record);
    void layoutSubviews() override;
};
