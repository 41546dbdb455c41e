/*
 * Lays out a title row with an icon on the left, a text beside it and an optional "more" label on
 * the right. The "more" label starts hidden and is switched by setShowMore, while the frames are
 * computed in layoutSubviews from the current bounds.
 */
#include "mall/home/KXMallHomeTitleCell.h"

#include "mall/home/HomeCellSupport.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallHomeTitleCell::KXMallHomeTitleCell() : ui::CollectionViewCell("title") {
    setBackgroundColor(gfx::Color::white());
    iconImg = ui::ImageView::create();
    iconImg->setContentMode(ui::ContentMode::ScaleAspectFit);
    titleLabel = ui::Label::create();
    titleLabel->setFont(gfx::Font::system(15));
    titleLabel->setTextColor(gfx::Color::fromHex("333333"));
    moreLabel = ui::Label::create();
    moreLabel->setFont(gfx::Font::system(12));
    moreLabel->setTextColor(gfx::Color::fromHex("888888"));
    moreLabel->setTextAlignment(gfx::TextAlignment::Right);
    moreLabel->setHidden(true);
    // The line gets an empty frame here because the cell's size is only used in layoutSubviews,
    // which places it.
    line_ = mallhome::lineView({});
    for (auto v : {std::static_pointer_cast<ui::View>(iconImg), std::static_pointer_cast<ui::View>(titleLabel),
                   std::static_pointer_cast<ui::View>(moreLabel), line_})
        contentView()->addSubview(v);
}

void KXMallHomeTitleCell::setShowMore(bool show) {
    showMore_ = show;
    moreLabel->setHidden(!show);
}

// A recycled row may last have shown the "more" label. Hiding it here means a caller only has to
// switch it on, never off.
void KXMallHomeTitleCell::prepareForReuse() { setShowMore(false); }

void KXMallHomeTitleCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    auto b = bounds();
    double h = b.height();
    // The icon is centred vertically: in a row 30 high it sits at y 6.
    iconImg->setFrame({10, (h - 18) / 2, 18, 18});
    titleLabel->setFrame({34, 0, b.width() - 110, h});
    moreLabel->setFrame({b.width() - 90, 0, 80, h});
    line_->setFrame({0, h - 0.5, b.width(), 0.5});
}
