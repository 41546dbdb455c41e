/*
 * Shows up to three pictures as buttons and hands the item of a tapped one to the delegate.
 * setItems clears the buttons and asks for a layout; layoutSubviews sets the frames and only then
 * calls givePictures, which goes through each list once. A button's tag is its index plus one and
 * leads a tap back to its item.
 */
#include "mall/home/KXMallHomeTileCollectionCell.h"

#include "mall/home/HomeCellSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"

KXMallHomeTileCollectionCell::KXMallHomeTileCollectionCell() : ui::CollectionViewCell("tileCell") {
    setBackgroundColor(gfx::Color::white());
    for (size_t i = 0; i < kTiles; ++i) {
        auto b = mallhome::pictureButton({});
        b->tag = static_cast<int>(i + 1);
        b->testId = "mallhome.tile-" + std::to_string(i + 1);
        buttons.push_back(b);
        contentView()->addSubview(b);
    }
    for (int i = 0; i < 3; ++i) {
        lines_.push_back(mallhome::lineView({}));
        contentView()->addSubview(lines_.back());
    }
}

KXMallHomeTileCollectionCell::Arrangement KXMallHomeTileCollectionCell::arrangement(double w, double h) {
    // For 300 by 200 the left button is 138 by 198 and the right ones are 162 by 98, at y 1 and y
    // 101. The lines fall at x 138, y 100 and y 199.
    const double left = 0.46 * w, right = w - left;
    return {{{0, 1, left, h - 2}, {left, 1, right, 0.5 * h - 2}, {left, 0.5 * h + 1, right, 0.5 * h - 2}},
            {{left, 0, 0.5, h}, {left, 0.5 * h, right, 0.5}, {0, h - 1, w, 0.5}}};
}

void KXMallHomeTileCollectionCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // self needs a cell that already has an owner, which is not so in the constructor. bound_
    // limits this to the first layout pass.
    if (!bound_) {
        bound_ = true;
        for (auto& b : buttons)
            b->addTarget(self<KXMallHomeTileCollectionCell>(), &KXMallHomeTileCollectionCell::checkItemDetail,
                         ui::ControlEvent::TouchUpInside);
    }
    const auto a = arrangement(bounds().width(), bounds().height());
    for (size_t i = 0; i < kTiles; ++i) buttons[i]->setFrame(a.buttons[i]);
    for (size_t i = 0; i < lines_.size(); ++i) lines_[i]->setFrame(a.lines[i]);
    givePictures();
}

void KXMallHomeTileCollectionCell::setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items) {
    if (items == items_) return;
    items_ = items;
    // Without this reset the next layout pass would skip the new list.
    picturesGiven_ = false;
    auto& loader = ui::ImageLoader::shared();
    for (size_t i = 0; i < kTiles; ++i) {
        // A reused cell shows nothing of its earlier items.
        loader.cancel(buttons[i].get());
        buttons[i]->setImageForState({}, ui::ControlStateBit::Normal);
    }
    // The pictures come with the next layout pass, decoded to the buttons' sizes.
    setNeedsLayout();
}

void KXMallHomeTileCollectionCell::givePictures() {
    // With no width yet the flag stays false, so a later pass with a real size does the loading.
    if (picturesGiven_ || bounds().width() <= 0) return;
    picturesGiven_ = true;
    auto& loader = ui::ImageLoader::shared();
    for (size_t i = 0; i < kTiles; ++i) {
        // A list shorter than three leaves the remaining buttons blank, and items after the third
        // are not shown.
        const auto* item = i < items_.size() ? items_[i].get() : nullptr;
        if (item && item->pictureUrl) loader.setButtonImage(buttons[i], *item->pictureUrl);
    }
}

void KXMallHomeTileCollectionCell::checkItemDetail(ui::Control& sender) {
    int t = sender.tag;
    // Stops a tap on a button without an item: with two items, tag 3 is past the end.
    if (t < 1 || static_cast<size_t>(t) > items_.size()) return;
    if (auto d = delegate.lock()) d->checkProductDetail(items_[static_cast<size_t>(t - 1)]);
}
