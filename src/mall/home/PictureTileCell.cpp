/*
 * Shows items as picture buttons placed by an arrangement function from the creator, and holds
 * back picture loading until the cell overlaps the visible part of its list. setItems stores the
 * items, puts up loading images and asks for a layout pass; layoutSubviews places buttons and
 * separators and then calls showPicturesInView, which starts the loads once per set of items. A
 * tap finds its item through the button's tag.
 */
#include "mall/home/PictureTileCell.h"

#include "mall/home/HomeCellSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"

PictureTileCell::PictureTileCell(std::string reuseIdentifier, size_t buttonCount,
                                 std::function<Arrangement(double w, double h)> arrange)
    : ui::CollectionViewCell(std::move(reuseIdentifier)), arrange_(std::move(arrange)) {
    setBackgroundColor(gfx::Color::white());
    for (size_t i = 0; i < buttonCount; ++i) {
        auto b = mallhome::pictureButton({});
        // Tags start at 1, so checkItemDetail can turn away 0 and reads the item at tag minus one.
        b->tag = static_cast<int>(i + 1);
        buttons.push_back(b);
        contentView()->addSubview(b);
    }
}

void PictureTileCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // Bound at the first layout, since no shared pointer to the cell exists yet in its
    // constructor; bound_ stops later passes from adding the action again.
    if (!bound_) {
        bound_ = true;
        for (auto& b : buttons)
            b->addTarget(self<PictureTileCell>(), &PictureTileCell::checkItemDetail, ui::ControlEvent::TouchUpInside);
    }
    auto a = arrange_(bounds().width(), bounds().height());
    for (size_t i = 0; i < buttons.size() && i < a.buttons.size(); ++i) buttons[i]->setFrame(a.buttons[i]);
    for (auto& l : lines_) l->removeFromSuperview();
    lines_.clear();
    for (const auto& f : a.lines) {
        lines_.push_back(mallhome::lineView(f));
        contentView()->addSubview(lines_.back());
    }
    showPicturesInView();
}

void PictureTileCell::setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items) {
    // This compares pointers, so an item changed in place counts as the same item.
    if (items == items_) return;
    items_ = items;
    picturesGiven_ = false;
    // Until the new pictures are given, a reused cell shows none of its earlier ones.
    auto& loader = ui::ImageLoader::shared();
    for (size_t i = 0; i < buttons.size() && i < items_.size(); ++i) {
        if (!items_[i] || !items_[i]->pictureUrl) continue;
        loader.cancel(buttons[i].get());
        buttons[i]->setImageForState(mallhome::loadingImage(), ui::ControlStateBit::Normal);
    }
    // The next layout pass gives them once the cell has its place in the list.
    setNeedsLayout();
}

void PictureTileCell::showPicturesInView() {
    // With no superview there is nothing to measure against; the flag stays false, so a later call
    // tries again.
    if (picturesGiven_ || !superview()) return;
    const gfx::Rect shown = mallhome::shownPart(*superview());
    const gfx::Rect f = frame();
    // Touching edges count as outside: with 0 to 600 shown, a cell starting at 600 waits.
    if (f.maxY() <= shown.minY() || f.minY() >= shown.maxY() || f.maxX() <= shown.minX() || f.minX() >= shown.maxX())
        return;
    picturesGiven_ = true;
    for (size_t i = 0; i < buttons.size() && i < items_.size(); ++i)
        if (items_[i] && items_[i]->pictureUrl)
            ui::ImageLoader::shared().setButtonImage(buttons[i], *items_[i]->pictureUrl, mallhome::loadingImage());
}

void PictureTileCell::checkItemDetail(ui::Control& sender) {
    int t = sender.tag;
    if (t < 1 || static_cast<size_t>(t) > items_.size()) return;
    if (auto d = delegate.lock()) d->checkProductDetail(items_[static_cast<size_t>(t - 1)]);
}
