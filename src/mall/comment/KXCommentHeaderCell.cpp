/*
 * Builds a head row at fixed positions and lets two setters replace its figures. The texts and
 * stars set in the constructor are placeholders, so both setters have to be called before the row
 * is shown; a reused row otherwise keeps its earlier figures.
 */
#include "mall/comment/KXCommentHeaderCell.h"

#include <cstdio>

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Label.h"
#include "platform/ui/StarRatingView.h"

KXCommentHeaderCell::KXCommentHeaderCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    const double w = MainScreen::bounds().width();
    ratingLabel = ui::Label::create(gfx::Rect{15, 0, 75, 45});
    ratingLabel->setFont(gfx::Font::system(18));
    ratingLabel->setTextColor(gfx::Color::red());
    ratingLabel->setBackgroundColor(std::nullopt);
    ratingLabel->setText("评价4.8");
    contentView()->addSubview(ratingLabel);
    const gfx::Rect l = ratingLabel->frame();
    // Positions chain from left to right: the rating label ends at 90, the stars run from 95 to
    // 175, and the count gets the rest up to 15 points from the right edge.
    ratingControl = ui::StarRatingView::create(gfx::Rect{l.maxX() + 5, l.midY() - 7, 80, 15}, gfx::imageNamed("star_n"),
                                               gfx::imageNamed("star_h"), 5, 1);
    ratingControl->allowsFraction = true;
    ratingControl->setRating(4.5);
    contentView()->addSubview(ratingControl);
    const gfx::Rect s = ratingControl->frame();
    numberLab = ui::Label::create(gfx::Rect{s.maxX(), s.midY() - 10, w - 15 - s.maxX(), 20});
    numberLab->setFont(gfx::Font::system(14));
    numberLab->setTextColor(gfx::Color::gray());
    numberLab->setBackgroundColor(std::nullopt);
    numberLab->setTextAlignment(gfx::TextAlignment::Right);
    numberLab->setText("(共25人评价)");
    contentView()->addSubview(numberLab);
}

void KXCommentHeaderCell::setCommentLevel(double level) {
    commentLevel = level;
    ratingControl->setRating(level);
    char text[48];
    // The text is rounded to one decimal while the stars get the exact level: 4.26 reads as 4.3.
    std::snprintf(text, sizeof text, "评分%.1f", level);
    ratingLabel->setText(text);
}

void KXCommentHeaderCell::setCommentNum(int64_t num) {
    commentNum = num;
    numberLab->setText("(共" + std::to_string(num) + "人评价)");
}
