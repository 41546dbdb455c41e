/*
 * Builds a row of four picture-and-text buttons that only show the promises and take no taps
 * themselves.
 */
#include "mall/product/KXQualityCell.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ui/Button.h"

KXQualityCell::KXQualityCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    // Four buttons of 76 on a 320 wide screen take 304, which leaves 16 free at the right.
    const double w = MainScreen::bounds().width() * 0.25 - 4;
    static constexpr const char* kItems[][2] = {
        {"icon_i01", " 正品保障"}, {"icon_i02", " 假1赔13"}, {"icon_i03", " 闪电退"}, {"icon_i04", " 贵就赔"}};
    double x = 0;
    for (const auto& item : kItems) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({x, 8, w, 30});
        b->setImageForState(kitImage(item[0]), ui::ControlStateBit::Normal);
        b->setTitleForState(item[1], ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::rgb255(55, 129, 234), ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(11));
        // The row takes the tap (it opens the service promises).
        b->userInteractionEnabled = false;
        contentView()->addSubview(b);
        x += w;
        // Overwritten on each pass, so it ends up as the last button; the price guarantee has to
        // stay last in kItems.
        guijiupei = b;
    }
}
