/*
 * Builds a table footer with one centred grey label in a strip 20 points high that starts 10
 * points down.
 */
#include "shell/KXEarnTicketFooterView.h"

#include "platform/ui/Label.h"

KXEarnTicketFooterView::KXEarnTicketFooterView(const gfx::Rect& frame) : ui::View(frame) {
    expectLabel = ui::Label::create(gfx::Rect{0, 10, frame.width(), 20});
    expectLabel->setTextAlignment(gfx::TextAlignment::Center);
    expectLabel->setTextColor(gfx::Color::whiteLevel(0.6));
    expectLabel->setFont(gfx::Font::system(13));
    expectLabel->setText("更多服务 敬请期待");
    addSubview(expectLabel);
}
