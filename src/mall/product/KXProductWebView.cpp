#include "mall/product/KXProductWebView.h"

#include "kit/MainScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

std::shared_ptr<KXProductWebView> KXProductWebView::initWithFrame(const gfx::Rect& frame) {
    auto view = std::make_shared<KXProductWebView>(frame);
    std::weak_ptr<KXProductWebView> weak = view;
    view->closeBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->dismiss();
    });
    return view;
}

KXProductWebView::KXProductWebView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
    webView = ui::WebView::create(gfx::Rect{0, 20, frame.width(), frame.height() - 20});
    webView->scalesPageToFit = true;
    webView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    addSubview(webView);
    closeBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    closeBtn->setFrame({frame.width() - 54, 24, 44, 30});
    closeBtn->setTitleForState("关闭", ui::ControlStateBit::Normal);
    closeBtn->setTitleColorForState(gfx::Color::whiteLevel(0.4), ui::ControlStateBit::Normal);
    closeBtn->setFont(gfx::Font::system(14));
    closeBtn->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin;
    closeBtn->testId = "productWeb.close";
    addSubview(closeBtn);
}

void KXProductWebView::setHtmlStr(const std::string& html) {
    htmlStr_ = html;
    webView->loadHTMLString(html);
}

void KXProductWebView::showWithAnimation(bool animated) {
    auto w = MainScreen::keyWindow();
    if (!w) return;
    setFrame(w->bounds());
    w->addSubview(self<View>());
    if (!animated) return;
    setAlpha(0);
    auto weak = weakSelf<KXProductWebView>();
    ui::View::animate(0.3, [weak] {
        if (auto s = weak.lock()) s->setAlpha(1);
    });
}

void KXProductWebView::dismiss() {
    auto weak = weakSelf<KXProductWebView>();
    ui::View::animate(
        0.3,
        [weak] {
            if (auto s = weak.lock()) s->setAlpha(0);
        },
        [weak](bool) {
            if (auto s = weak.lock()) s->removeFromSuperview();
        });
}
