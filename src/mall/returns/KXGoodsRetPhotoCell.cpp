/*
 * Builds a row of photo slots and turns taps on them into delegate calls. The constructor only
 * makes the slots; create wires them, because the callbacks need a weak pointer to a shared cell.
 * The row keeps no picture list, only what setPhotos puts in the slots.
 */
#include "mall/returns/KXGoodsRetPhotoCell.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"

KXGoodsRetPhotoCell::KXGoodsRetPhotoCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    const double c = MainScreen::bounds().width();
    setFrame({0, 0, c, 120});
    contentView()->setFrame({0, 0, c, 120});
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    for (int i = 0; i < kSlots; ++i) {
        // On a 320-wide screen the step is 35 + 70 = 105, so the slots start at 20, 125 and 230
        // and the last ends at 315.
        auto slot = KXPhotoControl::create(gfx::Rect{20 + i * ((c - 250) / 2 + 70), 0, 85, 85});
        slot->setNormalImage(kitImage("comment_img"));
        // Reported when a photo is deleted, so it must match the slot's place in imgBtns.
        slot->idx = i;
        slot->testId = "return-photo-" + std::to_string(i);
        contentView()->addSubview(slot);
        imgBtns[static_cast<size_t>(i)] = slot;
    }
}

std::shared_ptr<KXGoodsRetPhotoCell> KXGoodsRetPhotoCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXGoodsRetPhotoCell>(std::move(reuseIdentifier));
    std::weak_ptr<KXGoodsRetPhotoCell> weak = cell;
    for (auto& slot : cell->imgBtns) {
        slot->addTargetForTouchAction(cell, [weak](KXPhotoControl&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto d = self->delegate.lock()) d->photoCellDidClickAddPhoto(*self);
        });
        slot->addTargetForDeleteAction(cell, [weak](KXPhotoControl& s) {
            auto self = weak.lock();
            if (!self) return;
            if (auto d = self->delegate.lock()) d->photoCellDidClickDeletePhotoWithIndex(*self, s.idx);
        });
    }
    return cell;
}

void KXGoodsRetPhotoCell::setPhotos(const std::vector<gfx::Image>& photos) {
    // Every slot is written, so a shorter list clears the leftovers; pictures past the third are
    // ignored.
    for (size_t i = 0; i < imgBtns.size(); ++i) imgBtns[i]->setPhoto(i < photos.size() ? photos[i] : gfx::Image());
}
