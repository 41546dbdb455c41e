/*
 * Adds a button to the base empty view and reports its tap to a weakly held delegate. The
 * constructor builds the button hidden, setFilterype decides whether it shows, and layoutSubviews
 * keeps it below the description text.
 */
#include "mall/order/KXMallNullView.h"

#include <algorithm>

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallNullView::KXMallNullView(const gfx::Rect& frame) : KXNullView(frame) {
    defIamgeView()->setImage(kitImageWithNamedAutoLayout("icon_empty"));
    const double s = MainScreen::factor();
    goToMallHomeBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    goToMallHomeBtn->setFrame({110 * s, 230 * s, 100 * s, 40 * s});
    goToMallHomeBtn->setTitleForState(std::string("去逛逛"), ui::ControlStateBit::Normal);
    goToMallHomeBtn->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    goToMallHomeBtn->setFont(gfx::Font::system(13 * s));
    goToMallHomeBtn->setBackgroundImageForState(kitImage("mall_afterSaleType").resizable({5, 5, 5, 5}),
                                                ui::ControlStateBit::Normal);
    // Hidden even though filterype_ starts at 0, so setFilterype(0) must be called for the button
    // to appear.
    goToMallHomeBtn->setHidden(true);
    addSubview(goToMallHomeBtn);
}

std::shared_ptr<KXMallNullView> KXMallNullView::create(const gfx::Rect& frame) {
    auto v = std::make_shared<KXMallNullView>(frame);
    // Wired here because the target is the shared pointer, which does not exist yet inside the
    // constructor; a view built without create has a button that does nothing.
    v->goToMallHomeBtn->addTarget(v, &KXMallNullView::goToMallHome, ui::ControlEvent::TouchUpInside);
    return v;
}

void KXMallNullView::setFilterype(int32_t type) {
    filterype_ = type;
    goToMallHomeBtn->setHidden(type != 0);
}

void KXMallNullView::goToMallHome(ui::Button& sender) {
    if (auto d = delegate.lock()) d->goBackToMallHomeFromButton(sender);
}

void KXMallNullView::layoutSubviews() {
    KXNullView::layoutSubviews();
    // Under the description, which the base centres where the button would otherwise sit.
    const double s = MainScreen::factor();
    auto f = goToMallHomeBtn->frame();
    // The text is centred in its label, so it ends at half the label's height plus half its own: a
    // label at 180, 60 high with 40 of text, ends at 230, and at factor 1 the button goes to 242.
    const double textBottom =
        descLab()->frame().y() +
        (descLab()->frame().height() + descLab()->sizeThatFits({descLab()->frame().width(), 1000}).height) / 2;
    goToMallHomeBtn->setFrame({f.x(), std::max(230 * s, textBottom + 12), f.width(), f.height()});
}
