/*
 * Shows the loading state of a list as a centred text and a spinner. startLoadMore and
 * stopLoadMore are the two switches, and each sets the flag, the text and the spinner together so
 * that they agree.
 */
#include "kit/loading/KXTableViewFooterView.h"

#include "core/views/MainScreen.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"

KXTableViewFooterView::KXTableViewFooterView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clear());
    loadView = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
    loadView->setFrame({90, 12, 20, 20});
    addSubview(loadView);
    // As wide as the screen whatever the frame, so the text is centred on the screen when the
    // footer starts at its left edge.
    loadText = ui::Label::create(gfx::Rect{0, 12, mainScreenBounds().width(), 20});
    loadText->setTextAlignment(gfx::TextAlignment::Center);
    loadText->setTextColor(gfx::Color::rgb255(145, 145, 145));
    loadText->setBackgroundColor(gfx::Color::clear());
    loadText->setFont(gfx::Font::system(12));
    addSubview(loadText);
}

void KXTableViewFooterView::startLoadMore() {
    loadFinish = false;
    loadText->setText(kLoadingText);
    loadView->startAnimating();
}

void KXTableViewFooterView::stopLoadMore() {
    loadFinish = true;
    loadText->setText(kFinishedText);
    loadView->stopAnimating();
}
