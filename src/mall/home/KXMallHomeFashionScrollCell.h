/*
 * Declares a cell that owns a scroll view of picture tiles and listens to its scrolling, so
 * pictures can be requested step by step.
 */
#pragma once
#include <memory>
#include <vector>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollView.h"

// The sliding row of fashion pictures.
class KXMallHomeFashionScrollCell : public ui::CollectionViewCell, public ui::ScrollViewDelegate {
    FND_CREATE(KXMallHomeFashionScrollCell)
public:
    KXMallHomeFashionScrollCell();
    const std::vector<std::shared_ptr<KXMallHomeItem>>& items() const { return items_; }
    void setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items);
    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    std::shared_ptr<ui::ScrollView> contentScroll;
    void productCheck(ui::Control& sender);
    void layoutSubviews() override;
    void scrollViewDidScroll(ui::ScrollView& sv) override;

private:
    // Makes the tiles from items_ and the current bounds, so it has to run again when either
    // changes.
    void rebuild();
    // Changes no tile's position; it can be called as often as wanted.
    void showPicturesInView();
    std::vector<std::shared_ptr<KXMallHomeItem>> items_;
    std::shared_ptr<ui::View> line_;
    bool built_ = false;
};
