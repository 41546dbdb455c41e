/*
 * Shows two centred texts side by side with a vertical line between them. The constructor puts in
 * sample texts, which stay until setTime and setDate replace them, and layout splits the width in
 * half.
 */
#include "mall/home/KXMallHomeMoreTimeCell.h"

#include "mall/home/HomeCellSupport.h"
#include "platform/ui/Label.h"

namespace {
// Both labels are made here, so that their font, colour and alignment stay alike.
std::shared_ptr<ui::Label> timeCellLabel(const std::string& placeholder) {
    auto l = ui::Label::create();
    l->setFont(gfx::Font::system(11));
    l->setTextColor(gfx::Color::whiteLevel(0.43));
    l->setTextAlignment(gfx::TextAlignment::Center);
    l->setText(placeholder);
    return l;
}
}  // namespace

KXMallHomeMoreTimeCell::KXMallHomeMoreTimeCell() : ui::CollectionViewCell("time") {
    setBackgroundColor(gfx::Color::white());
    setBorder(0.5, gfx::Color::whiteLevel(0.9));
    timeLab = timeCellLabel("24:00 更新");
    dateLab = timeCellLabel("09/14 星期一");
    line_ = mallhome::lineView({});
    contentView()->addSubview(timeLab);
    contentView()->addSubview(dateLab);
    contentView()->addSubview(line_);
}

void KXMallHomeMoreTimeCell::setTime(const std::string& text) { timeLab->setText(text); }
void KXMallHomeMoreTimeCell::setDate(const std::string& text) { dateLab->setText(text); }

void KXMallHomeMoreTimeCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    auto b = bounds();
    timeLab->setFrame({0, 0, b.width() / 2, b.height()});
    dateLab->setFrame({b.width() / 2, 0, b.width() / 2, b.height()});
    // The line keeps 3 points clear at top and bottom: a cell of 100 by 30 gives x 50, y 3 and
    // height 24.
    line_->setFrame({b.width() / 2, 3, 1, b.height() - 6});
}
