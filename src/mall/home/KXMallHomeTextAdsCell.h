/*
 * Declares a text cell that keeps a list, the item now shown and the timer that moves from one to
 * the next. setItems is the usual way in: it picks the first item and calls startTimming for
 * longer lists.
 */
#pragma once
#include <memory>
#include <vector>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "platform/ui/CollectionViewCell.h"

namespace fnd {
class Timer;
}
namespace ui {
class Label;
class ImageView;
}  // namespace ui

// One line of text advertising that turns to the next item every 3 s.
class KXMallHomeTextAdsCell : public ui::CollectionViewCell {
    FND_CREATE(KXMallHomeTextAdsCell)
public:
    KXMallHomeTextAdsCell();
    ~KXMallHomeTextAdsCell() override;
    static constexpr double kInterval = 3.0;

    const std::vector<std::shared_ptr<KXMallHomeItem>>& items() const { return items_; }
    void setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items);
    const std::shared_ptr<KXMallHomeItem>& currentItem() const { return currentItem_; }
    void setCurrentItem(const std::shared_ptr<KXMallHomeItem>& item);
    void startTimming();
    void timerAction();
    bool isTimming() const { return timer_ != nullptr; }

    std::shared_ptr<ui::Label> adsLab;
    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    void layoutSubviews() override;
    void didMoveToWindow() override;

private:
    std::vector<std::shared_ptr<KXMallHomeItem>> items_;
    // Matched by pointer against items_ to find the next one; while it is not in the list, a tick
    // does nothing.
    std::shared_ptr<KXMallHomeItem> currentItem_;
    // Null until startTimming first runs; isTimming looks only at this pointer.
    std::shared_ptr<fnd::Timer> timer_;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::View> line_;
};
