#include "member/KXPointLogCell.h"

#include "core/TextSizing.h"
#include "kit/MainScreen.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Label.h"

KXPointLogCell::KXPointLogCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setBackgroundColor(std::nullopt);
    contentView()->setBackgroundColor(std::nullopt);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    double s = MainScreen::factor();
    TimeLab = ui::Label::create(gfx::Rect{10 * s, 5, 160 * s, 20});
    TimeLab->setTextColor(gfx::Color::darkGray());
    TimeLab->setFont(gfx::Font::system(14));
    NameLab = ui::Label::create(gfx::Rect{180 * s, 5, 130 * s, 20});
    NameLab->setTextColor(gfx::Color{1.0, 0.49, 0.075, 1});
    NameLab->setTextAlignment(gfx::TextAlignment::Right);
    NameLab->setFont(gfx::Font::boldSystem(16));
    VauleLab = ui::Label::create(gfx::Rect{10 * s, 32, 300 * s, 0});
    VauleLab->setTextColor(gfx::Color::black());
    VauleLab->setNumberOfLines(0);
    VauleLab->setFont(gfx::Font::system(14));
    contentView()->addSubview(TimeLab);
    contentView()->addSubview(NameLab);
    contentView()->addSubview(VauleLab);
}

std::string KXPointLogCell::stringFromDate(fnd::Date date) const {
    // A new formatter each time, in the device's zone.
    fnd::DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    return formatter.stringFromDate(date);
}

void KXPointLogCell::setList(const KXPointLogInfo& info, int64_t type) {
    TimeLab->setText(stringFromDate(fnd::Date(static_cast<double>(fnd::longLongValue(info.created.value_or(""))))));
    if (type == 2) NameLab->setText(info.points.value_or(""));
    if (type == 1) NameLab->setText("+" + info.points.value_or(""));
    VauleLab->setText(info.logs.value_or(""));
    VauleLab->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    double width = VauleLab->frame().width();
    double h = getHeightWithFontConstrainedToSize(info.logs.value_or(""), VauleLab->font(), {width, 1e6});
    VauleLab->setFrame({10, 32, width, h});
}
