/*
 * Declares a cell whose image view is made once in the constructor, so reusing it for another
 * store takes just a call to setItem.
 */
#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

class KXMallHomeItem;
namespace ui {
class ImageView;
}

// A store's banner picture, fitted into its frame.
class KXBrandTableViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<KXBrandTableViewCell> create(const std::string& reuseIdentifier = "brandCellId");
    explicit KXBrandTableViewCell(const std::string& reuseIdentifier);

    std::shared_ptr<KXMallHomeItem> item;
    std::shared_ptr<ui::ImageView> picture;

    void setItem(const std::shared_ptr<KXMallHomeItem>& store);
};
