#include "mall/aftersale/KXMallGetEvidencePictureCell.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/widgets/KXZoomImage.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

KXMallGetEvidencePictureCell::KXMallGetEvidencePictureCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
}

gfx::Rect KXMallGetEvidencePictureCell::gridFrame(size_t position) {
    const double w = MainScreen::bounds().width();
    const double s = w / 320 * 64;
    const double g = (w - 4 * s) / 5;
    const double row = static_cast<double>(position / 4), column = static_cast<double>(position % 4);
    return {g + column * (s + g), g + row * (s + g), s, s};
}

void KXMallGetEvidencePictureCell::setPicData(const std::vector<std::shared_ptr<ui::Button>>& buttons) {
    if (picData && *picData == buttons) return;
    picData = buttons;
    rebuildEditingGrid();
}

void KXMallGetEvidencePictureCell::setImgsUrlList(const std::shared_ptr<const std::vector<std::string>>& urls) {
    if (urls == imgsUrlList) return;
    imgsUrlList = urls;
    if (!picData) rebuildReadOnlyGrid();
}

void KXMallGetEvidencePictureCell::rebuildEditingGrid() {
    ++rebuilds;
    auto earlier = contentView()->subviews();
    for (auto& v : earlier) v->removeFromSuperview();
    const auto& list = *picData;
    const size_t n = list.size();
    if (n == 0) return;
    list[0]->setHidden(n == 6);
    auto me = self<KXMallGetEvidencePictureCell>();
    for (size_t i = 0; i < n; ++i) {
        const size_t p = n - 1 - i;
        auto& b = list[i];
        b->removeTarget(me.get());
        if (i == 0) {
            b->addTarget(me, &KXMallGetEvidencePictureCell::openCameraAction, ui::ControlEvent::TouchDown);
        } else {
            b->addTarget(me, &KXMallGetEvidencePictureCell::browseImage, ui::ControlEvent::TouchDown);
            b->tag = static_cast<int>(p);
        }
        b->setFrame(gridFrame(p));
        contentView()->addSubview(b);
    }
}

void KXMallGetEvidencePictureCell::rebuildReadOnlyGrid() {
    ++rebuilds;
    auto earlier = contentView()->subviews();
    for (auto& v : earlier) v->removeFromSuperview();
    if (!imgsUrlList || imgsUrlList->empty()) return;
    auto weak = weakSelf<KXMallGetEvidencePictureCell>();
    for (size_t m = 0; m < imgsUrlList->size(); ++m) {
        auto image = ui::ImageView::create(gridFrame(m));
        ui::ImageLoader::shared().setImage(image, (*imgsUrlList)[m], kitImage("logo_loading"));
        image->userInteractionEnabled = true;
        auto tap = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& g) {
            if (auto self = weak.lock()) self->ZoomPicture(g);
        });
        image->addGestureRecognizer(tap);
        contentView()->addSubview(image);
    }
}

void KXMallGetEvidencePictureCell::openCameraAction(ui::Button&) { openCamera(); }

void KXMallGetEvidencePictureCell::openCamera() {
    if (auto d = delegate.lock()) d->getPicFromCamera();
}

void KXMallGetEvidencePictureCell::openPhotoAlbum() {
    if (auto d = delegate.lock()) d->getPicFromPhotoAlbum();
}

void KXMallGetEvidencePictureCell::browseImage(ui::Button& button) {
    if (auto d = delegate.lock()) d->jumpToBrowserFromIndex(static_cast<unsigned>(button.tag));
}

void KXMallGetEvidencePictureCell::ZoomPicture(ui::GestureRecognizer& tap) {
    if (auto view = std::dynamic_pointer_cast<ui::ImageView>(tap.view())) KXZoomImage::showImage(*view);
}
