/*
 * A heading with one button that flips a shared expand flag and tells the delegate the new value.
 * The flag, the button title and the delegate's lists are meant to change together, in pressed.
 */
#include "mall/order/KXMallOrderExpandSectionView.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

std::shared_ptr<KXMallOrderExpandSectionView> KXMallOrderExpandSectionView::initWithFrame(const gfx::Rect& frame) {
    auto bar = std::make_shared<KXMallOrderExpandSectionView>(frame);
    // Wired here, not in the constructor, because the weak pointer needs a shared owner. A bar
    // made directly gets no press action.
    bar->button->addAction(ui::ControlEvent::TouchUpInside,
                           [weak = std::weak_ptr<KXMallOrderExpandSectionView>(bar)](ui::Control&) {
                               if (auto self = weak.lock()) self->pressed();
                           });
    return bar;
}

KXMallOrderExpandSectionView::KXMallOrderExpandSectionView(const gfx::Rect& frame) : ui::View(frame) {
    // One point short, leaving the bottom line of the bar uncovered.
    auto strip = ui::View::create(gfx::Rect{0, 0, frame.width(), frame.height() - 1});
    strip->setBackgroundColor(gfx::Color::rgb255(235, 235, 241));
    addSubview(strip);
    auto label = ui::Label::create(gfx::Rect{10, 10, 100, 20});
    label->setFont(gfx::Font::system(15));
    label->setTextColor(gfx::Color::whiteLevel(0.2));
    label->setText("订单详情");
    addSubview(label);
    button = ui::Button::createWithType(ui::ButtonType::Custom);
    button->setFrame({frame.width() - 90, 6, 80, 28});
    button->setBackgroundImageForState(gfx::imageNamed("mall_order_handle_btn_bg"), ui::ControlStateBit::Normal);
    // Matches the initial expand = true; change both together.
    button->setTitleForState("全部收起", ui::ControlStateBit::Normal);
    button->setTitleColorForState(gfx::Color::whiteLevel(0.4), ui::ControlStateBit::Normal);
    button->titleLabel()->setFont(gfx::Font::system(12));
    addSubview(button);
}

void KXMallOrderExpandSectionView::pressed() {
    auto d = delegate.lock();
    // Without a delegate nothing would fold, so flag and title stay as they were.
    if (!d) return;
    expand = !expand;
    button->setTitleForState(expand ? "全部收起" : "全部展开", ui::ControlStateBit::Normal);
    d->didExpandAllCell(expand);
}
