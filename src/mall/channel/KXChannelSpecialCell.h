/*
 * Declares a carousel row that supplies its own entries and forwards selections. The carousel's
 * callbacks read the same items list that setItems replaces.
 */
#pragma once
#include <memory>
#include <vector>

#include "kit/loading/KXBaseLineCell.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "platform/ui/Carousel.h"

class KXMallChannelItem;

// The special topics: a wrapping carousel, the centred picture at full size between smaller
// neighbours; selecting one passes its item on.
class KXChannelSpecialCell : public KXBaseLineCell, public ui::CarouselDataSource, public ui::CarouselDelegate {
public:
    // The way to get a working cell: the constructor leaves contentScroll null, and both setItems
    // and layoutSubviews use it.
    static std::shared_ptr<KXChannelSpecialCell> create(const std::string& reuseIdentifier = "specialCell");
    explicit KXChannelSpecialCell(const std::string& reuseIdentifier);

    std::vector<std::shared_ptr<KXMallChannelItem>> items;
    // Held weakly, so the cell does not keep its receiver alive; a selection after that is
    // dropped.
    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    std::shared_ptr<ui::Carousel> contentScroll;

    void setItems(const std::vector<std::shared_ptr<KXMallChannelItem>>& list);
    void setDelegate(const std::weak_ptr<KXMallProductListCellDelegate>& d) { delegate = d; }
    void layoutSubviews() override;

    int numberOfItemsInCarousel(ui::Carousel&) override { return static_cast<int>(items.size()); }
    std::shared_ptr<ui::View> viewForItemAtIndex(ui::Carousel&, int index) override;
    void didSelectItemAtIndex(ui::Carousel&, int index) override;
};
