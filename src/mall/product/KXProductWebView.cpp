/*
 * Holds a web page in a clipped view that grows to fill the window and shrinks out of it again.
 * Showing attaches the view to the key window and dismissing detaches it once the shrinking has
 * ended, so superview() tells both methods whether it is up.
 */
#include "mall/product/KXProductWebView.h"

#include "kit/MainScreen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

// Adds the closing tap here because its action needs a weak pointer to a view that is already
// owned; the constructor alone gives a view without it.
std::shared_ptr<KXProductWebView> KXProductWebView::initWithFrame(const gfx::Rect& frame) {
    auto view = std::make_shared<KXProductWebView>(frame);
    std::weak_ptr<KXProductWebView> weak = view;
    auto tap = ui::TapGestureRecognizer::create();
    tap->delegate = std::weak_ptr<ui::GestureRecognizerDelegate>(view);
    tap->addAction([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->dismiss();
    });
    view->webView->addGestureRecognizer(tap);
    return view;
}

KXProductWebView::KXProductWebView(const gfx::Rect& frame) : ui::View(frame) {
    testId = "productWeb";
    setBackgroundColor(gfx::Color::white());
    setClipsToBounds(true);
    // Sized to the screen, not to the frame: the clipped view uncovers more of the page as it
    // grows.
    webView = ui::WebView::create(MainScreen::bounds());
    webView->scalesPageToFit = true;
    addSubview(webView);
}

void KXProductWebView::setHtmlStr(const std::string& html) {
    if (html == htmlStr_) return;
    htmlStr_ = html;
    webView->loadHTMLString(html);
}

void KXProductWebView::showWithAnimation(bool animated) {
    if (!superview())
        if (auto w = MainScreen::keyWindow()) w->addSubview(self<View>());
    const gfx::Rect screen = MainScreen::bounds();
    if (!animated) {
        setCenter({screen.midX(), screen.midY()});
        return;
    }
    auto weak = weakSelf<KXProductWebView>();
    ui::View::animate(0.3, [weak, screen] {
        if (auto s = weak.lock()) {
            // dismiss() leaves the alpha at 0, so showing the view again has to raise it.
            s->setAlpha(1);
            s->setFrame(screen);
        }
    });
}

void KXProductWebView::dismiss() {
    if (!superview()) return;
    const double w = MainScreen::bounds().width();
    auto weak = weakSelf<KXProductWebView>();
    ui::View::animate(
        0.3,
        [weak, w] {
            if (auto s = weak.lock()) {
                s->setAlpha(0);
                s->setFrame({0, 0, w, w * 300 / 320});
            }
        },
        [weak](bool) {
            if (auto s = weak.lock()) s->removeFromSuperview();
        });
}
