/*
 * Builds a bar of action buttons from a case record and passes taps on to a delegate. setSaleInfo
 * throws away the old buttons, makes one per entry of afterSaleActions and stores the action's tag
 * on it; handelAction later hands that tag to the delegate. The btns vector fixes the order, with
 * its first button at the right edge.
 */
#include "mall/aftersale/KXAfterSaleHandleView.h"

#include "kit/KitImages.h"
#include "platform/ui/ImageView.h"

namespace {
constexpr double kButtonWidth = 75, kButtonHeight = 27;
}

KXAfterSaleHandleView::KXAfterSaleHandleView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
    auto line = ui::ImageView::create(gfx::Rect{0, 0, frame.width(), 0.5});
    line->setImage(kitImage("line_cell_top").stretchable(2, 0));
    line->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    addSubview(line);
}

std::shared_ptr<ui::Button> KXAfterSaleHandleView::addHandleButton() {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setBackgroundImageForState(kitImage("order_handle").resizable({5, 5, 5, 5}), ui::ControlStateBit::Normal);
    b->setTitleColorForState(gfx::Color::fromHex("494949"), ui::ControlStateBit::Normal);
    b->setFont(gfx::Font::system(13));
    b->addTarget(self<KXAfterSaleHandleView>(), &KXAfterSaleHandleView::handelAction, ui::ControlEvent::TouchUpInside);
    btns.push_back(b);
    addSubview(b);
    setNeedsLayout();
    return b;
}

void KXAfterSaleHandleView::layoutSubviews() {
    ui::View::layoutSubviews();
    // For a bar 320 wide, right starts at 300, so the first button sits at x 225; right then drops
    // to 215 and the second sits at 140.
    double right = bounds().width() - 20;
    for (auto& b : btns) {
        b->setFrame({right - kButtonWidth, (bounds().height() - kButtonHeight) / 2, kButtonWidth, kButtonHeight});
        right -= kButtonWidth + 10;
    }
}

void KXAfterSaleHandleView::setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record) {
    if (record == saleInfo) return;
    saleInfo = record;
    // Clearing btns alone would leave the old buttons on screen, because the view tree holds them
    // too.
    for (auto& b : btns) b->removeFromSuperview();
    btns.clear();
    if (!record) return;
    for (const auto& action : afterSaleActions(*record)) {
        auto b = addHandleButton();
        b->setTitleForState(action.title, ui::ControlStateBit::Normal);
        b->tag = action.tag;
    }
    layoutSubviews();
}

void KXAfterSaleHandleView::handelAction(ui::Button& button) {
    // The delegate is held weakly, so a tap after its end does nothing.
    if (auto d = delegate.lock()) d->checkHandleType(button.tag);
}
