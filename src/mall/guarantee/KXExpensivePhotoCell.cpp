/*
 * Shows the claim's photos in a row of fixed slots and reports taps on them to the delegate. The
 * constructor makes the slots once, create connects their actions, and setPhotos fills or hides
 * them. The cell never changes the list itself: the delegate does so and calls setPhotos again.
 */
#include "mall/guarantee/KXExpensivePhotoCell.h"

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Label.h"

KXExpensivePhotoCell::KXExpensivePhotoCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setHiddenLine(true);
    auto title = ui::Label::create(gfx::Rect{12, 10, 240, 20});
    title->setFont(gfx::Font::system(14));
    title->setTextColor(gfx::Color::whiteLevel(0.2));
    title->setText("上传凭证（最多4张）");
    contentView()->addSubview(title);
    const double side = 60;
    // Distance from one slot's left edge to the next. At a screen width of 375 it is 47.5 - 15 +
    // 60 = 92.5, which puts the slots at 20, 112.5, 205 and 297.5.
    const double step = (MainScreen::bounds().width() - 280) / 2 - 15 + side;
    for (int i = 0; i < kSlots; ++i) {
        auto slot = KXPhotoControl::create(gfx::Rect{20 + i * step, 50, side, side});
        slot->setNormalImage(gfx::imageNamed("mall_afterSaleCamera"));
        slot->idx = i;
        slot->testId = "claim-photo-" + std::to_string(i);
        contentView()->addSubview(slot);
        photoControls.push_back(slot);
    }
}

std::shared_ptr<KXExpensivePhotoCell> KXExpensivePhotoCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXExpensivePhotoCell>(std::move(reuseIdentifier));
    for (auto& slot : cell->photoControls) {
        // The cell owns the slots, so their closures hold it weakly to avoid a cycle.
        slot->addTargetForTouchAction(cell, [weak = std::weak_ptr<KXExpensivePhotoCell>(cell)](KXPhotoControl& s) {
            if (auto self = weak.lock()) self->imgBtnAction(s);
        });
        slot->addTargetForDeleteAction(cell, [weak = std::weak_ptr<KXExpensivePhotoCell>(cell)](KXPhotoControl& s) {
            if (auto self = weak.lock()) self->delBtnAction(s);
        });
    }
    return cell;
}

void KXExpensivePhotoCell::setPhotos(const std::vector<gfx::Image>& list) {
    photos = list;
    for (size_t i = 0; i < photoControls.size(); ++i) {
        auto& slot = photoControls[i];
        // With two photos, slots 0 and 1 show them, slot 2 stays visible and empty for adding, and
        // slot 3 is hidden. With four photos no empty slot is left.
        slot->setHidden(i > photos.size());
        slot->setPhoto(i < photos.size() ? photos[i] : gfx::Image{});
    }
}

void KXExpensivePhotoCell::setEnable(bool e) {
    enable = e;
    for (auto& slot : photoControls) slot->setEnable(e);
}

void KXExpensivePhotoCell::imgBtnAction(KXPhotoControl&) {
    if (auto d = delegate.lock()) d->photoCellDidClickAddPhoto(*this);
}

void KXExpensivePhotoCell::delBtnAction(KXPhotoControl& slot) {
    // `idx` was set to the slot's place in the row, which equals the photo's index because
    // setPhotos fills from the left.
    if (auto d = delegate.lock()) d->photoCellDidClickDeletePhotoWithIndex(*this, slot.idx);
}
