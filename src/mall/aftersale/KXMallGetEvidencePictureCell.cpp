/*
 * Lays out a grid of four square tiles a row in one of two modes: buttons supplied by the owner,
 * or image views loaded from addresses. Setting either mode first clears the tiles of the other,
 * so the two never mix. In button mode taps go to the delegate, which is held weakly; in address
 * mode a tap enlarges the picture within the cell's own code. Sizes and positions all derive from
 * tileSide and gap.
 */
#include "mall/aftersale/KXMallGetEvidencePictureCell.h"

#include "kit/MainScreen.h"
#include "kit/widgets/KXZoomImage.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

KXMallGetEvidencePictureCell::KXMallGetEvidencePictureCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
}

double KXMallGetEvidencePictureCell::tileSide() { return MainScreen::factor() * 64; }
// Four tiles leave five gaps, counting both edges. At factor 1 and width 320 that is (320 - 256) /
// 5 = 12.8.
double KXMallGetEvidencePictureCell::gap() { return (MainScreen::bounds().width() - 4 * tileSide()) / 5; }

double KXMallGetEvidencePictureCell::heightForEntries(size_t entries) {
    // Rounds up to whole rows: five entries give (5 + 3) / 4 = 2 rows, so three gaps and two
    // tiles, 166.4 with the figures above.
    const double rows = static_cast<double>((entries + 3) / 4);
    return (rows + 1) * gap() + rows * tileSide();
}

gfx::Rect KXMallGetEvidencePictureCell::tileFrame(size_t position) {
    // Position 5 is column 1, row 1.
    const double col = static_cast<double>(position % 4), row = static_cast<double>(position / 4);
    return {gap() + col * (tileSide() + gap()), gap() + row * (tileSide() + gap()), tileSide(), tileSide()};
}

void KXMallGetEvidencePictureCell::clearTiles() {
    // Reads picData_ to find the old buttons, so callers must run this before they replace it.
    if (picData_)
        for (const auto& tile : *picData_) tile->removeFromSuperview();
    for (const auto& v : urlViews) v->removeFromSuperview();
    urlViews.clear();
}

void KXMallGetEvidencePictureCell::setPicData(const std::shared_ptr<const Tiles>& tiles) {
    // Compares pointers, not contents, so a changed grid needs a new list to be shown.
    if (tiles == picData_) return;
    clearTiles();
    imgsUrlList_.clear();
    picData_ = tiles;
    if (!tiles || tiles->empty()) return;
    // Newest photo first, the camera tile last.
    size_t position = 0;
    // Stopping at 1 leaves out the camera tile and keeps the unsigned index from wrapping. With
    // four entries, tiles 3, 2 and 1 take positions 0 to 2 and the camera takes 3.
    for (size_t i = tiles->size() - 1; i >= 1; --i) {
        const auto& tile = (*tiles)[i];
        tile->setFrame(tileFrame(position++));
        // Buttons can be handed in again in a later list, and an old handler left on them would
        // fire alongside the new one.
        tile->removeTarget(this, ui::ControlEvent::TouchDown);
        tile->addTarget(
            weakSelf<KXMallGetEvidencePictureCell>(),
            [weak = weakSelf<KXMallGetEvidencePictureCell>(), i](ui::Control&) {
                auto self = weak.lock();
                if (auto d = self ? self->delegate.lock() : nullptr) d->jumpToBrowserFromIndex(i - 1);
            },
            ui::ControlEvent::TouchDown);
        contentView()->addSubview(tile);
    }
    const auto& camera = tiles->front();
    camera->setFrame(tileFrame(position));
    camera->setHidden(tiles->size() >= 6);
    camera->removeTarget(this, ui::ControlEvent::TouchDown);
    camera->addTarget(
        weakSelf<KXMallGetEvidencePictureCell>(),
        [weak = weakSelf<KXMallGetEvidencePictureCell>()](ui::Control&) {
            auto self = weak.lock();
            if (auto d = self ? self->delegate.lock() : nullptr) d->getPicFromCamera();
        },
        ui::ControlEvent::TouchDown);
    contentView()->addSubview(camera);
}

void KXMallGetEvidencePictureCell::setImgsUrlList(const std::vector<std::string>& urls) {
    clearTiles();
    picData_.reset();
    imgsUrlList_ = urls;
    for (size_t i = 0; i < urls.size(); ++i) {
        auto view = ui::ImageView::create(tileFrame(i));
        view->setContentMode(ui::ContentMode::ScaleAspectFill);
        view->setClipsToBounds(true);
        view->userInteractionEnabled = true;
        ui::ImageLoader::shared().setImage(view, urls[i], gfx::imageNamed("logo_loading"));
        auto tap = ui::TapGestureRecognizer::create();
        // The view owns the recognizer, so a strong reference in its handler would keep both alive
        // for good.
        tap->addTarget(view, [weak = std::weak_ptr<ui::ImageView>(view)](ui::GestureRecognizer&) {
            if (auto v = weak.lock()) KXZoomImage::showImage(*v);
        });
        view->addGestureRecognizer(tap);
        contentView()->addSubview(view);
        urlViews.push_back(view);
    }
}
