#pragma once
#include <memory>

#include "HttpKit/Flower/KXFlowerTypeListRequest.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
}

// A sub-category as a large tile: its picture on one half, its name on the other; rows alternate.
class KXFlowerMainTableViewCell : public ui::TableViewCell {
    FND_CREATE(KXFlowerMainTableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "flowerCellId";
    explicit KXFlowerMainTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::shared_ptr<KXFlowerTypeInfo> item;
    bool evenIndex = false;
    void setItem(const std::shared_ptr<KXFlowerTypeInfo>& info);
    void setEvenIndex(bool even);
    void layoutSubviews() override;
    const std::shared_ptr<ui::ImageView>& pictureView() const { return picture_; }

private:
    std::shared_ptr<ui::ImageView> picture_, textBackground_;
};
