/*
 * Lays out a row of photo slots and passes their touches on to a delegate. The constructor builds
 * the slots, and create() then attaches the touch handlers, which need a shared cell to refer to.
 * setPhotos() fills the slots from the left, at once for a ready picture and later for an address
 * that has to be loaded.
 */
#include "mall/comment/KXAddCommentsPhotoCell.h"

#include "platform/foundation/Value.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageLoader.h"

KXAddCommentsPhotoCell::KXAddCommentsPhotoCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    for (int i = 0; i < kSlots; ++i) {
        // Slots are 85 wide with a gap of 10, so they start at x = 15, 110 and 205.
        imgBtns[i] = KXPhotoControl::create(gfx::Rect{15 + i * 95.0, 15, 85, 85});
        imgBtns[i]->setNormalImage(gfx::imageNamed("comment_img"));
        // The delete handler reports this index, so it has to match the slot's place in the photos
        // list.
        imgBtns[i]->idx = i;
        contentView()->addSubview(imgBtns[i]);
    }
}

std::shared_ptr<KXAddCommentsPhotoCell> KXAddCommentsPhotoCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXAddCommentsPhotoCell>(std::move(reuseIdentifier));
    for (auto& slot : cell->imgBtns) {
        // The cell owns the slot and the slot keeps this handler, so a strong capture would form a
        // cycle and the cell would not be freed.
        slot->addTargetForTouchAction(cell, [weak = std::weak_ptr<KXAddCommentsPhotoCell>(cell)](KXPhotoControl&) {
            auto self = weak.lock();
            if (auto d = self ? self->delegate.lock() : nullptr) d->photoCellDidClickAddPhoto(*self);
        });
        slot->addTargetForDeleteAction(cell, [weak = std::weak_ptr<KXAddCommentsPhotoCell>(cell)](KXPhotoControl& s) {
            auto self = weak.lock();
            if (auto d = self ? self->delegate.lock() : nullptr) d->photoCellDidClickDeletePhotoWithIndex(*self, s.idx);
        });
    }
    return cell;
}

void KXAddCommentsPhotoCell::setPhotos(const std::vector<std::any>& list) {
    photos = list;
    for (size_t i = 0; i < imgBtns.size(); ++i) {
        auto& slot = imgBtns[i];
        // Emptied first, because a reused cell may still show an earlier product's picture; a slot
        // past the end of the list, or one whose entry is of another type, stays empty.
        slot->setPhoto({});
        if (i >= photos.size()) continue;
        if (const auto* image = std::any_cast<gfx::Image>(&photos[i])) {
            slot->setPhoto(*image);
        } else if (const auto* url = std::any_cast<std::string>(&photos[i])) {
            ui::ImageLoader::shared().loadImage(*url, [weak = std::weak_ptr<KXPhotoControl>(slot)](
                                                          const gfx::Image& image, const std::optional<fnd::Error>&) {
                // A failed load brings a null picture and leaves the slot empty.
                if (auto s = weak.lock(); s && !image.isNull()) s->setPhoto(image);
            });
        }
    }
}

void KXAddCommentsPhotoCell::setEnable(bool e) {
    enable = e;
    for (auto& slot : imgBtns) slot->setEnable(e);
}
