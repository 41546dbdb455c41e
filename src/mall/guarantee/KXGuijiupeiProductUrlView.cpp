/*
 * Shows a small bordered panel with a read-only help text and a button that removes it. The
 * constructor lays out the parts, and initMyNib() adds the button's action, which needs a shared
 * pointer to the finished view. Adding the panel to a parent is left to the caller.
 */
#include "mall/guarantee/KXGuijiupeiProductUrlView.h"

#include "platform/ca/Layer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

KXGuijiupeiProductUrlView::KXGuijiupeiProductUrlView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
    setCornerRadius(4);
    layer()->setBorderWidth(1);
    layer()->setBorderColor(gfx::Color::whiteLevel(0.85));
    // Both parts are sized from the frame given here, so it has to be large enough. For 200 by 150
    // the text takes 184 by 106 and ends at y 114, and the button follows at x 60, y 118.
    contentView = ui::TextView::create(gfx::Rect{8, 8, frame.width() - 16, frame.height() - 44});
    contentView->editable = false;
    contentView->font = gfx::Font::system(13);
    contentView->textColor = gfx::Color::whiteLevel(0.3);
    contentView->setText(kHelpText);
    contentView->setBackgroundColor(gfx::Color::whiteLevel(0.94));
    contentView->userInteractionEnabled = true;
    addSubview(contentView);
    closeBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    closeBtn->setFrame({(frame.width() - 80) / 2, frame.height() - 32, 80, 26});
    closeBtn->setTitleForState("知道了", ui::ControlStateBit::Normal);
    closeBtn->setTitleColorForState(gfx::Color::rgb255(218, 0, 0), ui::ControlStateBit::Normal);
    closeBtn->titleLabel()->setFont(gfx::Font::system(14));
    closeBtn->userInteractionEnabled = true;
    addSubview(closeBtn);
}

std::shared_ptr<KXGuijiupeiProductUrlView> KXGuijiupeiProductUrlView::initMyNib() {
    auto v = create(gfx::Rect{0, 40, 200, 150});
    v->closeBtn->addTarget(
        v,
        [weak = std::weak_ptr<KXGuijiupeiProductUrlView>(v)](ui::Control&) {
            // The view owns the button, so the action holds the view weakly to avoid a circle.
            if (auto self = weak.lock()) self->close();
        },
        ui::ControlEvent::TouchUpInside);
    return v;
}

void KXGuijiupeiProductUrlView::close() { removeFromSuperview(); }
