#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class WebView;
}  // namespace ui

// The product's web description over the whole window, opened from the detail's picture strip; a
// tap on its close button fades it away.
class KXProductWebView : public ui::View {
public:
    static std::shared_ptr<KXProductWebView> initWithFrame(const gfx::Rect& frame);
    explicit KXProductWebView(const gfx::Rect& frame);

    const std::string& htmlStr() const { return htmlStr_; }
    void setHtmlStr(const std::string& html);
    // Puts the view on the key window at the window's size.
    void showWithAnimation(bool animated);
    void dismiss();

    std::shared_ptr<ui::WebView> webView;
    std::shared_ptr<ui::Button> closeBtn;

private:
    std::string htmlStr_;
};
