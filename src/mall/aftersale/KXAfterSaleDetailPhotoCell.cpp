/*
 * Builds a grid of photo buttons from a case's proof list and sets the cell's height to fit. The
 * buttons are placed in loadPhotos rather than in a layout pass, so the width must be set before
 * it runs, and it must run again if the width changes.
 */
#include "mall/aftersale/KXAfterSaleDetailPhotoCell.h"

#include "kit/KitImages.h"
#include "platform/ui/ImageLoader.h"

KXAfterSaleDetailPhotoCell::KXAfterSaleDetailPhotoCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSeparatorLeftInset(0);
}

void KXAfterSaleDetailPhotoCell::setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record) {
    if (record == saleInfo) return;
    saleInfo = record;
    loadPhotos();
}

void KXAfterSaleDetailPhotoCell::loadPhotos() {
    auto earlier = contentView()->subviews();
    for (auto& v : earlier) v->removeFromSuperview();
    photos.clear();
    // Four squares share the width less five margins of 10: a cell 370 wide gives squares of 80 at
    // 10, 100, 190 and 280.
    const double s = (bounds().width() - 50) / 4;
    double x = 10, y = 15;
    auto line = saleInfo ? saleInfo->useDetail() : nullptr;
    const size_t n = line ? line->proof.size() : 0;
    for (size_t i = 0; i < n; ++i) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({x, y, s, s});
        // imgAction subtracts the same 10 to get the index back.
        b->tag = static_cast<int>(i) + 10;
        b->setBackgroundImageForState(kitImage("loading"), ui::ControlStateBit::Normal);
        ui::ImageLoader::shared().loadImage(
            line->proof[i]->imageUrl.value_or(""),
            [weak = std::weak_ptr<ui::Button>(b)](const gfx::Image& image, const std::optional<fnd::Error>&) {
                // The image may arrive after a rebuild has dropped this button, and then it is
                // ignored. A null image leaves the placeholder.
                auto button = weak.lock();
                if (button && !image.isNull()) button->setBackgroundImageForState(image, ui::ControlStateBit::Normal);
            });
        b->addTarget(self<KXAfterSaleDetailPhotoCell>(), &KXAfterSaleDetailPhotoCell::imgAction,
                     ui::ControlEvent::TouchUpInside);
        b->testId = "aftersale-proof-" + std::to_string(i);
        contentView()->addSubview(b);
        photos.push_back(b);
        // Moves down after a full row or the last photo, once even when both hold. Five squares of
        // 80 end with y at 205, so the height is 220.
        if (i % 4 == 3 || i + 1 == n) {
            y += s + 15;
            x = 10;
        } else {
            x += s + 10;
        }
    }
    auto f = frame();
    setFrame({f.x(), f.y(), f.width(), y + 15});
    setNeedsLayout();
}

void KXAfterSaleDetailPhotoCell::imgAction(ui::Button& button) {
    if (photoClick) photoClick(button.tag - 10);
}
