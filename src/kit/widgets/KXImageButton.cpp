/*
 * Replaces the button's own arrangement of picture and title at each layout pass. The base layout
 * runs first, and its frames supply the sizes that the placing below starts from.
 */
#include "kit/widgets/KXImageButton.h"

#include <algorithm>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

void KXImageButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    double w = frame().width(), h = frame().height();
    auto& image = imageView();
    auto& title = titleLabel();
    if (type == 0) {
        gfx::Size picture = currentImage() ? currentImage().size() : gfx::Size{};
        double titleHeight = title->frame().height();
        double imageHeight = image->frame().height();
        image->setBounds({0, 0, picture.width, picture.height});
        double x = bounds().midX() - image->bounds().midX();
        // Centres the two heights together: with h = 100, a title of 20 and a picture of 40, y =
        // 50 - 30 = 20, and the title starts at 60 plus the spacing.
        double y = h / 2 - (titleHeight + imageHeight) / 2;
        image->setFrame({x, y, picture.width, picture.height});
        title->setFrame({0, image->frame().maxY() + spaceInTestAndImage, w, titleHeight});
        title->setTextAlignment(gfx::TextAlignment::Center);
    } else {
        gfx::Rect f = image->frame();
        image->setFrame({imageOrigin.x, imageOrigin.y, f.width(), f.height()});
        // The title gets at most the room right of and below its origin: in a button 120 wide with
        // the origin at x = 50, no more than 70.
        gfx::Size s = title->sizeThatFits({w - titleOrigin.x, h - titleOrigin.y});
        title->setFrame({titleOrigin.x, titleOrigin.y, std::min(s.width, w - titleOrigin.x),
                         std::min(s.height, h - titleOrigin.y)});
    }
}
