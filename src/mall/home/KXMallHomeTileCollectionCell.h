#pragma once
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"

class KXMallMainTileView;

// The preferential goods: a row of three product tiles.
class KXMallHomeTileCollectionCell : public ui::CollectionViewCell {
    FND_CREATE(KXMallHomeTileCollectionCell)
public:
    KXMallHomeTileCollectionCell();
    static constexpr size_t kTiles = 3;
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    const std::vector<std::shared_ptr<KXMallHomeItem>>& items() const { return items_; }
    void setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items);
    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    std::vector<std::shared_ptr<KXMallMainTileView>> tiles;
    void tileAction(ui::Control& sender);
    void layoutSubviews() override;

private:
    std::string title_;
    std::vector<std::shared_ptr<KXMallHomeItem>> items_;
    std::vector<std::shared_ptr<ui::View>> lines_;
    bool bound_ = false;
};
