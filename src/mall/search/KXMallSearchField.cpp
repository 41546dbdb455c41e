/*
 * Gives the text field its look in awakeFromNib, not in the constructor, so the icon and rounding
 * exist only after that call.
 */
#include "mall/search/KXMallSearchField.h"

#include "kit/KitImages.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"

KXMallSearchField::KXMallSearchField(const gfx::Rect& frame) : ui::TextField(frame) {}

void KXMallSearchField::awakeFromNib() {
    auto area = std::make_shared<ui::View>(gfx::Rect{0, 0, 30, 28});
    auto icon = ui::ImageView::create();
    icon->setImage(kitImage("i_search"));
    auto size = icon->image().size();
    // Centred at its own size: a 14 by 14 icon lands at (8, 7).
    icon->setFrame({(30 - size.width) / 2, (28 - size.height) / 2, size.width, size.height});
    area->addSubview(icon);
    leftView = area;
    leftViewMode = ui::TextFieldViewMode::Always;
    setCornerRadius(4);
    setClipsToBounds(true);
}
