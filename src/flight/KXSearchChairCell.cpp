/*
 * Builds the row's fixed caption and icon once in the constructor. The class text gets no value
 * here; it is written later through mainTextLab.
 */
#include "flight/KXSearchChairCell.h"

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXSearchChairCell::KXSearchChairCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    const double f = MainScreen::factor();
    auto cap = ui::Label::create(gfx::Rect{14 * f, 4, 200 * f, 16});
    cap->setFont(gfx::Font::system(11));
    cap->setTextColor(gfx::Color::gray());
    cap->setText("选择舱位");
    contentView()->addSubview(cap);
    auto icon = ui::ImageView::create(gfx::Rect{14 * f, 34, 16, 16});
    icon->setImage(gfx::imageNamed("fightSearch_chair"));
    contentView()->addSubview(icon);
    // The offset 22 is unscaled like the 16 wide icon, which keeps a gap of 6 at any factor. Both
    // are centred on y 42: 34 + 8 and 24 + 18.
    mainTextLab = ui::Label::create(gfx::Rect{14 * f + 22, 24, 240 * f, 36});
    mainTextLab->setFont(gfx::Font::system(16));
    mainTextLab->setTextColor(gfx::Color::whiteLevel(0.2));
    mainTextLab->testId = "cabin-class";
    contentView()->addSubview(mainTextLab);
}
