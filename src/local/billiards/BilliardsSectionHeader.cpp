/*
 * Builds a fresh header view on each call, with frames worked out once from the given width: at
 * 320 the label runs from 35 to 310, leaving 10 points at the right.
 */
#include "local/billiards/BilliardsSectionHeader.h"

#include "kit/KitImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace billiards {

std::shared_ptr<ui::View> sectionHeader(double width, const std::string& image, const std::string& text,
                                        const gfx::Color& background) {
    auto head = ui::View::create(gfx::Rect{0, 0, width, 44});
    head->setBackgroundColor(background);
    auto picture = ui::ImageView::create(gfx::Rect{10, 12, 20, 20});
    // Without an image name the picture stays blank but keeps its place.
    if (!image.empty()) picture->setImage(kitImage(image));
    head->addSubview(picture);
    auto label = ui::Label::create(gfx::Rect{35, 0, width - 45, 44});
    label->setFont(gfx::Font::system(15));
    label->setText(text);
    head->addSubview(label);
    return head;
}

}  // namespace billiards
