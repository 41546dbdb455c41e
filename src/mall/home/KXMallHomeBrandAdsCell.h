/*
 * Declares a cell with two picture buttons that stand for the first two entries of its item list.
 * The list is kept after the pictures are requested, because a tap finds its product there by the
 * button's tag.
 */
#pragma once
#include <memory>
#include <vector>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"

namespace ui {
class Button;
}

// The two brand pictures under the brand street.
class KXMallHomeBrandAdsCell : public ui::CollectionViewCell {
    FND_CREATE(KXMallHomeBrandAdsCell)
public:
    KXMallHomeBrandAdsCell();
    const std::vector<std::shared_ptr<KXMallHomeItem>>& items() const { return items_; }
    void setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items);
    // Held weakly, so the cell does not keep its delegate alive.
    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    std::shared_ptr<ui::Button> button1, button2;
    void checkItemDetail(ui::Control& sender);
    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<KXMallHomeItem>> items_;
    std::shared_ptr<ui::View> line_;
    bool bound_ = false;
};
