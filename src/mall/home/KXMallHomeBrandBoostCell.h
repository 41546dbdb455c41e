/*
 * Declares a cell that holds a scroll view of product tiles and acts as a scroll view delegate
 * itself. Its own delegate gets both the tapped products and the request for more.
 */
#pragma once
#include <memory>
#include <vector>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollView.h"

class KXMallHomeBrandView;

// The sliding strip of brand-boost products; pulled past its end it asks for more.
class KXMallHomeBrandBoostCell : public ui::CollectionViewCell, public ui::ScrollViewDelegate {
    FND_CREATE(KXMallHomeBrandBoostCell)
public:
    KXMallHomeBrandBoostCell();
    // Distance between the left edges of neighbouring tiles: 100 of tile and 15 of gap.
    static constexpr double kTileStep = 115;
    const std::vector<std::shared_ptr<KXMallHomeItem>>& items() const { return items_; }
    void setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items);
    std::shared_ptr<ui::ScrollView> scroll;
    std::weak_ptr<KXMallHomeBrandBoostDelegate> delegate;
    void productAction(ui::Control& sender);
    void scrollViewDidEndDragging(ui::ScrollView& sv, bool willDecelerate) override;
    void layoutSubviews() override;

private:
    void rebuild();
    std::vector<std::shared_ptr<KXMallHomeItem>> items_;
    std::shared_ptr<ui::View> line_;
    // Set by the first rebuild; until then even an unchanged, empty list is built.
    bool built_ = false;
};
