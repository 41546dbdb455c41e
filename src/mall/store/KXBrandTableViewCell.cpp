/*
 * Builds a cell with one image view scaled to the screen width and loads a store's picture into it
 * when the store changes.
 */
#include "mall/store/KXBrandTableViewCell.h"

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "kit/MainScreen.h"
#include "mall/home/HomeCellSupport.h"
#include "platform/ui/ImageView.h"

std::shared_ptr<KXBrandTableViewCell> KXBrandTableViewCell::create(const std::string& reuseIdentifier) {
    return std::make_shared<KXBrandTableViewCell>(reuseIdentifier);
}

KXBrandTableViewCell::KXBrandTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Subtitle, reuseIdentifier) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    // Sizes are given for a screen 320 wide: at 375 the picture becomes 375 by about 234.
    const double s = MainScreen::bounds().width() / 320.0;
    picture = ui::ImageView::create(gfx::Rect{0, 2 * s, 320 * s, 200 * s});
    picture->setContentMode(ui::ContentMode::ScaleAspectFit);
    picture->setClipsToBounds(true);
    contentView()->addSubview(picture);
}

void KXBrandTableViewCell::setItem(const std::shared_ptr<KXMallHomeItem>& store) {
    // Compares pointers, not contents: setting the same object again does not load its picture
    // again, even if its address has changed.
    if (store == item) return;
    item = store;
    mallhome::loadPicture(picture, store ? store->pictureUrl.value_or("") : std::string(), mallhome::loadingImage());
}
