/*
 * Shows items in a wrapping carousel, for which the cell is both data source and delegate. create
 * wires the two together once the shared cell exists; afterwards the carousel asks the cell for
 * the count and the entry views at every reload. Entry views take their size from the cell's
 * bounds, so a new size needs a reload just as a new list does.
 */
#include "mall/channel/KXChannelSpecialCell.h"

#include "HttpKit/Mall/KXMallChannelItem.h"
#include "mall/home/HomeCellSupport.h"
#include "platform/ui/ImageView.h"

std::shared_ptr<KXChannelSpecialCell> KXChannelSpecialCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<KXChannelSpecialCell>(reuseIdentifier);
    cell->contentScroll = ui::Carousel::create(cell->bounds());
    cell->contentScroll->wrap = true;
    // Beside the centre an entry moves by whole entry widths and shows at 0.8 of its size.
    cell->contentScroll->itemTransform = [](double offset, double width) {
        auto t = gfx::AffineTransform::translation(offset * width, 0);
        return offset != 0 ? gfx::AffineTransform::scaling(0.8, 0.8).concat(t) : t;
    };
    cell->contentScroll->setDataSource(std::static_pointer_cast<ui::CarouselDataSource>(cell));
    cell->contentScroll->setDelegate(std::static_pointer_cast<ui::CarouselDelegate>(cell));
    cell->contentView()->addSubview(cell->contentScroll);
    return cell;
}

KXChannelSpecialCell::KXChannelSpecialCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSeparatorLeftInset(0);
    setClipsToBounds(true);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
}

void KXChannelSpecialCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // Reloading only on a changed frame avoids rebuilding the entries at every layout pass.
    if (!(contentScroll->frame() == bounds())) {
        contentScroll->setFrame(bounds());
        contentScroll->reloadData();
    }
}

void KXChannelSpecialCell::setItems(const std::vector<std::shared_ptr<KXMallChannelItem>>& list) {
    if (list == items) return;
    // Stored before the reload, which reads the count and the pictures from it.
    items = list;
    contentScroll->reloadData();
    // A reused cell may still stand at an entry of its earlier list.
    if (!items.empty()) contentScroll->scrollToItemAtIndex(0);
}

std::shared_ptr<ui::View> KXChannelSpecialCell::viewForItemAtIndex(ui::Carousel&, int index) {
    auto b = bounds();
    auto entry = ui::ImageView::create(gfx::Rect{0, 0, b.width() / 3, b.height()});
    entry->setBackgroundColor(gfx::Color::red());
    entry->setClipsToBounds(true);
    entry->testId = "channel.special-" + std::to_string(index);
    // A null item still yields a view, just without a picture.
    if (index >= 0 && static_cast<size_t>(index) < items.size() && items[static_cast<size_t>(index)])
        mallhome::loadPicture(entry, items[static_cast<size_t>(index)]->image.value_or(""), mallhome::loadingImage());
    return entry;
}

void KXChannelSpecialCell::didSelectItemAtIndex(ui::Carousel&, int index) {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
    if (auto d = delegate.lock()) d->checkProductDetail(items[static_cast<size_t>(index)]);
}
