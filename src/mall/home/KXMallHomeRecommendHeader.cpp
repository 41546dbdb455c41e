/*
 * Draws a fixed title in the middle with a thin line on either side, placed from the bounds at
 * each layout.
 */
#include "mall/home/KXMallHomeRecommendHeader.h"

#include "mall/home/HomeCellSupport.h"
#include "platform/ui/Label.h"

KXMallHomeRecommendHeader::KXMallHomeRecommendHeader() : ui::CollectionReusableView("recommendedHead") {
    label_ = ui::Label::create();
    label_->setText("为您推荐");
    label_->setFont(gfx::Font::system(14));
    label_->setTextColor(gfx::Color::whiteLevel(0.63));
    label_->setTextAlignment(gfx::TextAlignment::Center);
    left_ = mallhome::lineView({});
    right_ = mallhome::lineView({});
    addSubview(label_);
    addSubview(left_);
    addSubview(right_);
}

void KXMallHomeRecommendHeader::layoutSubviews() {
    auto b = bounds();
    label_->setFrame({(b.width() - 72) / 2, 0, 72, b.height()});
    // Each line gets half of what the title leaves, less 20: at width 320 that is 104, so they run
    // from 12 to 116 and from 206 to 310.
    double lineWidth = (b.width() - 72) / 2 - 20;
    left_->setFrame({12, b.height() / 2, lineWidth, 0.5});
    right_->setFrame({b.width() / 2 + 46, b.height() / 2, lineWidth, 0.5});
}
