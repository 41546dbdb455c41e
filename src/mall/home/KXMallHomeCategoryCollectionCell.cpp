/*
 * Shows one entry as a title, a description and a picture, in one of two arrangements. setItem and
 * setStyle store their value and ask for a new layout; layoutSubviews does the measuring. The
 * picture's size is a share of the cell, and the description gets the space that is left, or none
 * if a line of it would not fit.
 */
#include "mall/home/KXMallHomeCategoryCollectionCell.h"

#include <algorithm>

#include "mall/home/HomeCellSupport.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallHomeCategoryCollectionCell::KXMallHomeCategoryCollectionCell() : ui::CollectionViewCell("category") {
    setBackgroundColor(gfx::Color::white());
    titleLab = ui::Label::create();
    titleLab->setFont(gfx::Font::system(13));
    titleLab->setTextColor(gfx::Color::fromHex("121212"));
    titleLab->setNumberOfLines(2);
    titleLab->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    descLab = ui::Label::create();
    descLab->setFont(gfx::Font::system(12));
    descLab->setTextColor(gfx::Color::fromHex("888888"));
    descLab->setNumberOfLines(2);
    icon = ui::ImageView::create();
    icon->setContentMode(ui::ContentMode::ScaleAspectFit);
    right_ = mallhome::lineView({});
    bottom_ = mallhome::lineView({});
    for (auto v : {std::static_pointer_cast<ui::View>(icon), std::static_pointer_cast<ui::View>(titleLab),
                   std::static_pointer_cast<ui::View>(descLab), right_, bottom_})
        contentView()->addSubview(v);
}

void KXMallHomeCategoryCollectionCell::setItem(const std::shared_ptr<KXMallHomeItem>& item) {
    // The same pointer is taken as unchanged, so later edits to that entry do not show.
    if (item == item_) return;
    item_ = item;
    // A reused cell shows nothing of its earlier entry.
    ui::ImageLoader::shared().cancel(icon.get());
    icon->setImage({});
    titleLab->setText(item ? item->name.value_or("") : "");
    descLab->setText(item ? item->advertMessage.value_or("") : "");
    // Without an address the picture view stays empty, as no placeholder is set here.
    if (item && fnd::hasLength(item->pictureUrl))
        mallhome::loadPicture(icon, *item->pictureUrl, mallhome::loadingImage());
    // The description's frame can depend on its text, so new text needs a new layout.
    setNeedsLayout();
}

void KXMallHomeCategoryCollectionCell::setStyle(uint64_t style) {
    if (style == style_) return;
    style_ = style;
    setNeedsLayout();
}

void KXMallHomeCategoryCollectionCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    auto b = bounds();
    double W = b.width(), H = b.height();
    double line = titleLab->font().lineHeight();
    if (style_ == 0) {
        // At 200 by 100 the picture is 84 by 82, at x 104 and y 9; the texts get the 94 points
        // from 10 to 104.
        double pw = 0.42 * W, ph = 0.82 * H;
        icon->setFrame({W - 12 - pw, (H - ph) / 2, pw, ph});
        double textWidth = icon->frame().x() - 10;
        titleLab->setFrame({10, 8, textWidth, line});
        double room = H - titleLab->frame().maxY();
        // Less than one line of room: an empty frame hides the description instead of showing cut
        // letters.
        if (room < descLab->font().lineHeight()) {
            descLab->setFrame({});
        } else {
            descLab->setFrame({10, titleLab->frame().maxY(), textWidth, room});
            descLab->sizeToFit();
            auto f = descLab->frame();
            // Fitting can give a size larger than the space, so width and height are capped again
            // to keep the text off the picture and inside the cell.
            descLab->setFrame({10, f.y(), std::min(f.width(), textWidth), std::min(f.height(), room)});
        }
    } else {
        // At 100 by 200 the picture is 75 by 112, centred at x 12.5, and starts at y 80, leaving 8
        // below it.
        double pw = 0.75 * W, ph = 0.56 * H;
        icon->setFrame({(W - pw) / 2, H - 8 - ph, pw, ph});
        titleLab->setFrame({8, 8, W - 16, line});
        // Here the description lies between the title and the picture, so the picture must be
        // placed first.
        double room = icon->frame().y() - titleLab->frame().maxY();
        if (room < descLab->font().lineHeight())
            descLab->setFrame({});
        else
            descLab->setFrame({8, titleLab->frame().maxY(), W - 16, room});
    }
    right_->setFrame({W - 1, 0, 1, H});
    bottom_->setFrame({0, H - 1, W, 1});
}
