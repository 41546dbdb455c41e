/*
 * Shows a help page with one picture and two texts that explain where to find a value on a credit
 * card. The type field picks the variant once, when the view loads, so it must be set before that.
 * A small helper builds both labels and makes room for text that needs more height than planned.
 */
#include "payment/KXBankHelpInfoViewController.h"

#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace {

std::shared_ptr<ui::Label> helpLabel(const gfx::Rect& frame, const std::string& text, double size, double white,
                                     int lines) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(std::nullopt);
    label->setFont(gfx::Font::system(size));
    label->setTextColor(gfx::Color::whiteLevel(white));
    label->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    label->setNumberOfLines(lines);
    label->setText(text);
    // Our font's lines are taller than the frames were drawn for: grow to show every line.
    double fit = label->sizeThatFits({frame.width(), 0}).height;
    // Only the height grows, rounded up to a whole point: text needing 41.3 in a 40-point frame
    // gets 42. The origin stays, so a label that grows does not push the views below it down.
    if (fit > frame.height()) label->setFrame({frame.x(), frame.y(), frame.width(), std::ceil(fit)});
    return label;
}

}  // namespace

void KXBankHelpInfoViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXBankHelpInfoViewController::viewDidLoad() {
    KXCustomNavItemViewController::viewDidLoad();
    auto v = view();
    if (type == 2) {
        setTitle(localizedString("help"));
        picture = ui::ImageView::create(gfx::imageNamed("cvv2"));
        // The positions are fixed for a page 320 points wide: 60 + 200 + 60 for the picture and 20
        // + 280 + 20 for the wide labels.
        picture->setFrame({60, 100, 200, 150});
        firstLabel = helpLabel({20, 10, 140, 20}, "卡背面后三位", 16, 0.2, 1);
        secondLabel = helpLabel({20, 40, 280, 40},
                                "指信用卡背面的CVV2验证码。是信用卡前面栏附近的后3位代码。位置参考如下图:", 14, 0.5, 2);
    } else {
        setTitle(localizedString("card_valid_date"));
        picture = ui::ImageView::create(gfx::imageNamed("img_bankcard_front"));
        picture->setFrame({60, 80, 200, 150});
        firstLabel = helpLabel({20, 10, 280, 40}, "信用卡有效期通常在卡正面的卡号下方，示例如下图:", 14, 0.5, 2);
        // Starts at 230, exactly where the picture ends (80 + 150). Moving or resizing the picture
        // means moving this label too.
        secondLabel = helpLabel({20, 230, 280, 40}, "有效期：月/年（例如上图为2019年12月）", 16, 0.2, 2);
    }
    v->addSubview(picture);
    v->addSubview(firstLabel);
    v->addSubview(secondLabel);
}
