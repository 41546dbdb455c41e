#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
}

// The store row of the order detail: the store icon and its name, leading to the store's products.
class KXMallOrderDetailStoreNameCell : public KXBaseLineCell {
public:
    explicit KXMallOrderDetailStoreNameCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMallOrderDetailStoreNameCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMallOrderDetailStoreNameCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<ui::ImageView> storeIcon;
    void layoutSubviews() override;
};
