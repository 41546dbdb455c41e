#pragma once
#include <memory>
#include <string>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace ui {
class WebView;
}

// The product's description page over the whole window, opened from the detail's picture strip: it
// grows from the strip's frame to the screen, and a tap on the page shrinks it away again.
class KXProductWebView : public ui::View, public ui::GestureRecognizerDelegate {
public:
    static std::shared_ptr<KXProductWebView> initWithFrame(const gfx::Rect& frame);
    explicit KXProductWebView(const gfx::Rect& frame);

    const std::string& htmlStr() const { return htmlStr_; }
    // Loads the page only when the text is another one.
    void setHtmlStr(const std::string& html);
    // Puts the view on the key window; animated, it grows to the whole screen.
    void showWithAnimation(bool animated);
    void dismiss();

    // The page takes the tap and its own gestures together.
    bool gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) override {
        return true;
    }

    std::shared_ptr<ui::WebView> webView;

private:
    std::string htmlStr_;
};
