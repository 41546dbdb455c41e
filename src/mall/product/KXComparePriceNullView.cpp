/*
 * Shows one grey line in a label centred across a 320-unit layout: margins of 85 on both sides of
 * its 150, scaled by MainScreen::factor().
 */
#include "mall/product/KXComparePriceNullView.h"

#include "kit/MainScreen.h"
#include "platform/ui/Label.h"

KXComparePriceNullView::KXComparePriceNullView(const gfx::Rect& frame) : ui::View(frame) {
    const double s = MainScreen::factor();
    auto label = ui::Label::create(gfx::Rect{85 * s, 50 * s, 150 * s, 20 * s});
    label->setText("抱歉,平台数据正在完善中");
    label->setFont(gfx::Font::system(13 * s));
    label->setTextColor(gfx::Color::gray());
    addSubview(label);
}
