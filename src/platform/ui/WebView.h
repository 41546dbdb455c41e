#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ScrollView.h"

namespace net {
class HttpTask;
}

namespace fnd {
class Timer;
}

namespace ui {

class WebView;
class View;
namespace detail {
class WebTextMeasure;
class WebTile;
}  // namespace detail

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

class WebViewDelegate : public ScrollViewDelegate {
public:
    virtual bool webViewShouldStartLoad(WebView&, const std::string& url, WebNavigationType) { return true; }
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void webViewDidFailLoad(WebView&, const fnd::Error&) {}
};

// A stand-in for a browser view: it fetches pages through net::HttpClient
// (or takes an HTML string), asks its delegate before every navigation and
// reports start, finish and failure. It runs no script: evaluateScript
// answers from a table the page or a test fills, and pages reach the app
// through callNative with functions the app registers. It shows the page's
// text; links are drawn as links and a tap on one follows it. A load that
// fails shows a plain error with a button that loads the page again; a page
// that does not answer within net::contentTimeout() (the setting
// "web.pageTimeoutSeconds", 15 s when unset) fails so, on the loop's clock.
class WebView : public ScrollView {
    FND_CREATE(WebView)
public:
    using NativeFunction = std::function<std::string(const std::vector<std::string>& args)>;

    explicit WebView(const gfx::Rect& frame = {});
    ~WebView() override;

    void setDelegate(const std::weak_ptr<WebViewDelegate>& d) {
        delegate_ = d;
        ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
    }
    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }

    void loadRequest(const std::string& url);
    void loadHTMLString(const std::string& html, const std::string& baseUrl = "");
    // A link in the page followed (asks the delegate as a link click).
    void clickLink(const std::string& url);
    void reload();
    void stopLoading();
    bool canGoBack() const { return index_ > 0; }
    bool canGoForward() const { return index_ + 1 < static_cast<int>(history_.size()); }
    void goBack();
    void goForward();
    bool isLoading() const { return loading_; }
    const std::string& currentURL() const { return url_; }
    const std::string& html() const { return html_; }
    // The page's <title>.
    std::string title() const;
    bool scalesPageToFit = false;

    // Script: answers registered for exact script texts, else "document.title" and the page's
    // laid-out height for "document.body.offsetHeight"; every call recorded.
    std::string evaluateScript(const std::string& script);
    void setScriptAnswer(const std::string& script, const std::string& answer);
    const std::vector<std::string>& evaluatedScripts() const { return evaluated_; }
    // Native functions the page may call.
    void registerNativeFunction(const std::string& name, NativeFunction fn);
    std::optional<std::string> callNative(const std::string& name, const std::vector<std::string>& args = {});

    // A link of the page: its text as shown and its address as written.
    struct Link {
        std::string text, href;
    };
    std::vector<Link> links() const;
    // Where the first character of the first link showing `text` is drawn, in bounds space.
    std::optional<gfx::Rect> rectForLink(const std::string& text) const;
    // The address a tap at p (bounds space) follows, made absolute against the page's address.
    std::optional<std::string> linkAtPoint(gfx::Point p) const;
    // The page's address joined with a link's href; nothing for a link that loads nothing.
    static std::optional<std::string> resolveLink(const std::string& base, const std::string& href);
    // Whether the failed-load notice covers the page.
    bool isShowingFailure() const;

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;
    void layoutSubviews() override;

    // The height the page's text takes at this view's width, margins included.
    double contentHeight() const;
    // Final: the layer is told where this drawing covers the background (see drawTiles).
    void draw(gfx::Context& ctx, const gfx::Rect& rect) final;

private:
    void navigate(const std::string& url, WebNavigationType type, bool record);
    void finishLoad(std::string html);
    void failLoad(const fnd::Error& e);
    void showFailure(bool shown);
    void updateContentSize();
    void cancelGiveUp();
    std::shared_ptr<View> failure_;
    // Gives the load up when the page takes too long.
    std::shared_ptr<fnd::Timer> giveUp_;
    std::optional<std::string> pressedLink_;
    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<net::HttpTask> task_;
    std::string url_, html_;
    bool loading_ = false;
    std::vector<std::string> history_;
    int index_ = -1;
    std::map<std::string, std::string> answers_;
    std::vector<std::string> evaluated_;
    std::map<std::string, NativeFunction> natives_;
    // A page's refresh (<meta http-equiv="refresh" content="N; url=...">): after N seconds it
    // navigates on, asking the delegate as any navigation does; only within the page's own scheme,
    // host and port.
    void scheduleRefresh(const std::string& html);
    void cancelRefresh();
    std::shared_ptr<fnd::Timer> refresh_;

    // The page's text is laid out in pieces, one a paragraph, once per text and width: a long page
    // costs its length once, and a frame lays out and draws only the pieces in view.
    struct Piece {
        size_t start = 0, length = 0;  // in text_
        double top = 0;                // from the text's top
    };
    void layOutPieces() const;
    gfx::TextLayout pieceLayout(size_t index) const;
    mutable bool piecesStale_ = true;
    mutable double piecesWidth_ = -1;
    mutable std::string text_;
    mutable std::vector<Piece> pieces_;
    // Links over text_, in order: bytes [start, end) and the href as written.
    struct LinkSpan {
        size_t start = 0, end = 0;
        std::string href;
    };
    mutable std::vector<LinkSpan> links_;
    // The piece at a height from the text's top.
    size_t pieceAt(double y) const;
    // Heights of plain paragraphs without a layout each, at piecesWidth_.
    mutable std::unique_ptr<detail::WebTextMeasure> measure_;
    mutable double textHeight_ = 0;
    // The laid-out pieces drawn last, kept (up to kKeptLayouts) for the next frames.
    void drawPieces(gfx::Context& ctx, const gfx::Rect& clip) const;
    mutable std::map<size_t, gfx::TextLayout> inView_;

    // The text drawn into tiles: bands of kTileHeight points across the view, drawn once over the
    // view's opaque background at the frame's scale and sub-pixel position and copied on later
    // frames (scrolling moves them by whole pixels), straight into the frame's pixels. At most
    // kMaxTileBytes are kept, the one drawn longest ago let go first; all go with a new text, width,
    // scale, position or background. The view's background is not filled where tiles will cover it.
    struct Tile {
        long band = 0;
        std::shared_ptr<detail::WebTile> pixels;
        unsigned long long used = 0;
    };
    struct TilePlan;
    bool planTiles(gfx::Context& ctx, TilePlan& plan) const;
    std::optional<gfx::Rect> tileCover(gfx::Context& ctx) const;
    bool drawTiles(gfx::Context& ctx) const;
    mutable std::vector<Tile> tiles_;
    mutable size_t tileBytes_ = 0;
    mutable double tileScale_ = 0, tileShiftX_ = 0, tileShiftY_ = 0;
    mutable int tileColumns_ = 0;
    mutable gfx::Color tileBackground_;
    mutable unsigned long long tileFrame_ = 0;
};

}  // namespace ui
