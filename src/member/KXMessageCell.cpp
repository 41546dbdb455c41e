/*
 * Shows one message: its text, wrapped over as many lines as it needs, with the time right-aligned
 * under it. setList fills the cell and takes the text's height from textHeight, which is static,
 * so a height can be worked out without a cell.
 */
#include "member/KXMessageCell.h"

#include "core/TextSizing.h"
#include "kit/MainScreen.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Label.h"

KXMessageCell::KXMessageCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setBackgroundColor(std::nullopt);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    conLab = ui::Label::create();
    conLab->setTextColor(gfx::Color::black());
    conLab->setFont(gfx::Font::system(14));
    conLab->setNumberOfLines(0);
    conLab->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    timeLab = ui::Label::create();
    timeLab->setTextColor(gfx::Color::gray());
    timeLab->setFont(gfx::Font::system(12));
    timeLab->setTextAlignment(gfx::TextAlignment::Right);
    contentView()->addSubview(conLab);
    contentView()->addSubview(timeLab);
}

double KXMessageCell::textHeight(const KXMessageInfo& info) {
    if (!info.content || info.content->empty()) return 0;
    // This width and the font below must match those given to conLab, or the measured height won't
    // fit the wrapped text.
    double width = MainScreen::factor() * 300;
    return getHeightWithFontConstrainedToSize(*info.content, gfx::Font::system(14), {width, 1e6});
}

std::string KXMessageCell::stringFromDate(fnd::Date date) const {
    fnd::DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    return formatter.stringFromDate(date);
}

void KXMessageCell::setList(const KXMessageInfo& info) {
    double width = MainScreen::factor() * 300, h = textHeight(info);
    conLab->setFrame({10, 10, width, h});
    conLab->setText(info.content.value_or(""));
    // Text 50 high runs from 10 to 60, and the time follows from 60 to 80; without text the time
    // moves up to 10.
    timeLab->setFrame({10, h + 10, width, 20});
    timeLab->setText(stringFromDate(fnd::Date(static_cast<double>(fnd::longLongValue(info.add_time.value_or(""))))));
}
