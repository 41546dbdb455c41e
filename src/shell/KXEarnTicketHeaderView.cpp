/*
 * Shows one line of HTML text in a label that fills the view and turns a tap on its link into a
 * callback.
 */
#include "shell/KXEarnTicketHeaderView.h"

#include "platform/ui/LinkLabel.h"

KXEarnTicketHeaderView::KXEarnTicketHeaderView(const gfx::Rect& frame) : ui::View(frame) {
    content = ui::LinkLabel::create(gfx::Rect{0, 0, frame.width(), frame.height()});
    content->setBackgroundColor(gfx::Color::clear());
    content->setTextColor(gfx::Color::whiteLevel(0.5));
    content->setFont(gfx::Font::system(15));
    content->setTextAlignment(gfx::TextAlignment::Center);
    content->linkColor = gfx::Color::rgb255(255, 0, 0);
    content->underlinesLinks = true;
    content->setHTML(kText);
    // Captures a plain pointer, since a shared one would form a cycle: this view holds the label,
    // which holds the closure.
    content->onLinkTap = [this](const std::string& url) { didSelectLinkWithURL(url); };
    addSubview(content);
}

void KXEarnTicketHeaderView::didSelectLinkWithURL(const std::string& url) {
    if (url == "update" && didClickUpdate) didClickUpdate();
}
