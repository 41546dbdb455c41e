/*
 * Declares a cell that keeps one shared item and rebuilds its picture when setItem gets a
 * different one.
 */
#pragma once
#include <memory>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "platform/ui/CollectionViewCell.h"

// One picture of the life block.
class KXMallHomeLifeCell : public ui::CollectionViewCell {
    FND_CREATE(KXMallHomeLifeCell)
public:
    KXMallHomeLifeCell();
    const std::shared_ptr<KXMallHomeItem>& item() const { return item_; }
    void setItem(const std::shared_ptr<KXMallHomeItem>& item);
    std::weak_ptr<KXMallProductListCellDelegate> delegate;

private:
    std::shared_ptr<KXMallHomeItem> item_;
    // Tells a cell that was never filled from one filled with null.
    bool built_ = false;
};
