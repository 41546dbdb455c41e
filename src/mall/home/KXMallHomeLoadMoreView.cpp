/*
 * Shows a spinner and a line of text that startLoadMore and stopLoadMore switch between loading
 * and finished. Both set the flag, the text and the spinner together, so the three agree.
 */
#include "mall/home/KXMallHomeLoadMoreView.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"

KXMallHomeLoadMoreView::KXMallHomeLoadMoreView() : ui::CollectionReusableView("loadMore") {
    loadView = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
    loadText = ui::Label::create();
    loadText->setTextAlignment(gfx::TextAlignment::Center);
    loadText->setFont(gfx::Font::system(12));
    loadText->setTextColor(gfx::Color(0.5686, 0.5686, 0.5686));
    addSubview(loadView);
    addSubview(loadText);
}

void KXMallHomeLoadMoreView::startLoadMore() {
    loadFinish = false;
    loadText->setText("正在加载更多...");
    loadView->setHidden(false);
    loadView->startAnimating();
}

void KXMallHomeLoadMoreView::stopLoadMore() {
    loadFinish = true;
    loadText->setText("加载完成");
    loadView->stopAnimating();
    loadView->setHidden(true);
}

void KXMallHomeLoadMoreView::layoutSubviews() {
    // The spinner keeps a fixed left offset while the text is centred over the full width, so the
    // space between them changes with the view's width.
    loadView->setFrame({90, 12, 20, 20});
    loadText->setFrame({0, 12, bounds().width(), 20});
}
