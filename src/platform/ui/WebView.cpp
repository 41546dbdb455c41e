#include "platform/ui/WebView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include <cairo.h>
#include <pango/pango.h>

#include "platform/ca/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"
#include "platform/ui/WebTextMeasure.h"
#include "platform/ui/WebTiles.h"

namespace ui {

namespace {
// ASCII letters only, as std::tolower in the "C" locale (tags and attributes are ASCII).
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

char lowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `s` holds the lower-case ASCII `needle` at `at`, in any case.
bool hasAt(std::string_view s, size_t at, std::string_view needle) {
    if (at > s.size() || s.size() - at < needle.size()) return false;
    for (size_t k = 0; k < needle.size(); ++k)
        if (lowerChar(s[at + k]) != needle[k]) return false;
    return true;
}

// Where the lower-case ASCII `needle` first stands in `s` from `from`, in any case (a long page is
// searched where it stands, not lowered whole first). The needle holds a character that is no
// letter; the search runs from one of those to the next.
size_t findAnyCase(std::string_view s, std::string_view needle, size_t from) {
    size_t anchor = 0;
    while (anchor < needle.size() && needle[anchor] >= 'a' && needle[anchor] <= 'z') ++anchor;
    if (anchor == needle.size()) {
        for (size_t at = from; at < s.size(); ++at)
            if (hasAt(s, at, needle)) return at;
        return std::string_view::npos;
    }
    for (size_t at = s.find(needle[anchor], from + anchor); at != std::string_view::npos;
         at = s.find(needle[anchor], at + 1))
        if (hasAt(s, at - anchor, needle)) return at - anchor;
    return std::string_view::npos;
}

// Whether two absolute URLs share scheme, host and port (the scheme's own port when none is written).
bool sameOrigin(const std::string& a, const std::string& b) {
    auto ua = fnd::Url::parse(a), ub = fnd::Url::parse(b);
    if (!ua || !ub || ua->host.empty()) return false;
    auto port = [](const fnd::Url& u) {
        if (u.port) return u.port;
        const std::string scheme = lower(u.scheme);
        return scheme == "https" ? 443 : scheme == "http" ? 80 : 0;
    };
    return lower(ua->scheme) == lower(ub->scheme) && lower(ua->host) == lower(ub->host) && port(*ua) == port(*ub);
}

// A link's href as written in its tag ("&amp;" read as "&"); empty when it has none.
std::string hrefOf(std::string_view tag) {
    for (size_t at = findAnyCase(tag, "href", 0); at != std::string_view::npos; at = findAnyCase(tag, "href", at + 4)) {
        // An attribute of its own, not the end of another's name.
        if (at > 0 && tag[at - 1] != ' ' && tag[at - 1] != '\t' && tag[at - 1] != '\n') continue;
        size_t i = at + 4;
        while (i < tag.size() && tag[i] == ' ') ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && tag[i] == ' ') ++i;
        if (i >= tag.size()) return {};
        size_t end;
        if (tag[i] == '"' || tag[i] == '\'') {
            end = tag.find(tag[i], i + 1);
            ++i;
        } else {
            end = tag.find_first_of(" \t\n>", i);
        }
        std::string href(tag.substr(i, (end == std::string_view::npos ? tag.size() : end) - i));
        for (size_t amp = 0; (amp = href.find("&amp;", amp)) != std::string::npos; ++amp) href.replace(amp, 5, "&");
        return href;
    }
    return {};
}

struct TextLink {
    size_t start = 0, end = 0;
    std::string href;
};

// The text between tags, without scripts and styles: a block element (paragraph, heading, list
// item, table row, line break) starts a new line, table cells are spaced, and runs of blanks
// collapse to one. The text of each link with an href is noted in `links`.
std::string visibleText(const std::string& html, std::vector<TextLink>& links) {
    links.clear();
    std::optional<TextLink> open;
    auto closeLink = [&](const std::string& out) {
        if (!open) return;
        size_t start = open->start, end = std::min(out.size(), open->end);
        while (start < end && (out[start] == ' ' || out[start] == '\n')) ++start;
        while (end > start && (out[end - 1] == ' ' || out[end - 1] == '\n')) --end;
        if (end > start) links.push_back({start, end, std::move(open->href)});
        open.reset();
    };
    static constexpr const char* kBlocks[] = {"br",  "p",  "/p",  "div", "/div", "li",    "/li",   "tr",
                                              "/tr", "h1", "/h1", "h2",  "/h2",  "h3",    "/h3",   "h4",
                                              "/h4", "ul", "/ul", "ol",  "/ol",  "table", "/table"};
    std::string out;
    auto newline = [&out] {
        while (!out.empty() && out.back() == ' ') out.pop_back();
        if (!out.empty() && out.back() != '\n') out += '\n';
    };
    auto blank = [&out] {
        if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
    };
    auto isBlank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    out.reserve(html.size());
    size_t i = 0;
    while (i < html.size()) {
        char c = html[i];
        if (c != '<') {
            if (isBlank(c)) {
                blank();
                ++i;
                continue;
            }
            // A stretch of text up to the next blank or tag, appended at once.
            size_t j = i + 1;
            while (j < html.size() && html[j] != '<' && !isBlank(html[j])) ++j;
            out.append(html, i, j - i);
            i = j;
            continue;
        }
        bool skipped = false;
        for (const char* skip : {"<script", "<style", "<title"}) {
            if (hasAt(html, i, skip)) {
                std::string close = std::string("</") + (skip + 1);
                size_t end = findAnyCase(html, close, i);
                i = end == std::string::npos ? html.size() : end;
                skipped = true;
                break;
            }
        }
        size_t gt = html.find('>', i);
        if (!skipped) {
            size_t nameEnd = html.find_first_of(" />\t\n", i + 2);
            std::string name =
                lower(html.substr(i + 1, (nameEnd == std::string::npos ? html.size() : nameEnd) - i - 1));
            bool block = false;
            for (const char* b : kBlocks) block = block || name == b;
            if (name == "/a" || name == "a") {
                if (open) open->end = out.size();
                closeLink(out);
            }
            if (block)
                newline();
            else if (name == "td" || name == "th")
                out += out.empty() || out.back() == '\n' ? "" : "  ";
            else
                blank();
            if (name == "a") {
                std::string href =
                    hrefOf(std::string_view(html).substr(i, (gt == std::string::npos ? html.size() : gt) - i));
                if (!href.empty()) open = TextLink{out.size(), std::string::npos, std::move(href)};
            }
        }
        i = gt == std::string::npos ? html.size() : gt + 1;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
    closeLink(out);
    return out;
}
}  // namespace

WebView::WebView(const gfx::Rect& frame) : ScrollView(frame) {
    setBackgroundColor(gfx::Color::white());
    layer()->opaqueDrawingRect = [this](gfx::Context& ctx) { return tileCover(ctx); };
}

WebView::~WebView() {
    layer()->opaqueDrawingRect = nullptr;
    if (task_) task_->cancel();
    cancelRefresh();
    cancelGiveUp();
}

void WebView::loadRequest(const std::string& url) { navigate(url, WebNavigationType::Other, true); }

void WebView::clickLink(const std::string& url) { navigate(url, WebNavigationType::LinkClicked, true); }

void WebView::navigate(const std::string& url, WebNavigationType type, bool record) {
    auto keep = self<WebView>();
    if (auto d = delegate_.lock(); d && !d->webViewShouldStartLoad(*this, url, type)) return;
    // A link of another scheme (a phone number, an app's own) is the delegate's to take; this view
    // loads only web pages.
    if (type == WebNavigationType::LinkClicked && !hasAt(url, 0, "http://") && !hasAt(url, 0, "https://")) return;
    stopLoading();
    cancelRefresh();
    url_ = url;
    if (record) {
        history_.resize(static_cast<size_t>(index_ + 1));
        history_.push_back(url);
        index_ = static_cast<int>(history_.size()) - 1;
    }
    loading_ = true;
    showFailure(false);
    if (auto d = delegate_.lock()) d->webViewDidStartLoad(*this);
    net::HttpRequest req;
    req.url = url;
    req.timeout = net::contentTimeout();
    std::weak_ptr<WebView> weak = keep;
    // Timed on the loop's clock as well as by the transfer, so the member waits the same whatever
    // keeps the time.
    giveUp_ = fnd::Timer::scheduled(req.timeout, false, [weak](fnd::Timer&) {
        auto me = weak.lock();
        if (!me || !me->loading_ || !me->task_) return;
        me->task_->cancel();
        me->failLoad(fnd::Error{net::kNetworkErrorDomain, net::kTimedOutCode});
    });
    task_ = net::HttpClient::shared().start(
        req,
        [weak](const net::HttpResponse& r) {
            auto me = weak.lock();
            if (!me) return;
            if (r.status >= 400)
                me->failLoad(fnd::Error{"网页加载失败", r.status});
            else
                me->finishLoad(r.body);
        },
        [weak](const fnd::Error& e) {
            if (auto me = weak.lock()) me->failLoad(e);
        });
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseUrl) {
    auto keep = self<WebView>();
    std::string url = baseUrl.empty() ? "about:blank" : baseUrl;
    if (auto d = delegate_.lock(); d && !d->webViewShouldStartLoad(*this, url, WebNavigationType::Other)) return;
    stopLoading();
    url_ = url;
    loading_ = true;
    showFailure(false);
    if (auto d = delegate_.lock()) d->webViewDidStartLoad(*this);
    std::weak_ptr<WebView> weak = keep;
    // A page loads in a later turn, as a real one would.
    fnd::RunLoop::main().post([weak, html]() mutable {
        if (auto me = weak.lock(); me && me->loading_) me->finishLoad(std::move(html));
    });
}

void WebView::finishLoad(std::string html) {
    auto keep = self<WebView>();
    task_.reset();
    cancelGiveUp();
    html_ = std::move(html);
    piecesStale_ = true;
    inView_.clear();
    tiles_.clear();
    loading_ = false;
    showFailure(false);
    // A new page shows from its top and scrolls as far as its text goes.
    updateContentSize();
    setContentOffset({0, 0});
    setNeedsDisplay();
    if (auto d = delegate_.lock()) d->webViewDidFinishLoad(*this);
    scheduleRefresh(html_);
}

void WebView::cancelGiveUp() {
    if (giveUp_) giveUp_->invalidate();
    giveUp_.reset();
}

void WebView::cancelRefresh() {
    if (refresh_) refresh_->invalidate();
    refresh_.reset();
}

void WebView::scheduleRefresh(const std::string& html) {
    size_t at = findAnyCase(html, "http-equiv=\"refresh\"", 0);
    if (at == std::string::npos) return;
    size_t tagStart = html.rfind('<', at), tagEnd = html.find('>', at);
    if (tagStart == std::string::npos || tagEnd == std::string::npos) return;
    size_t content = findAnyCase(html, "content=\"", tagStart);
    if (content == std::string::npos || content > tagEnd) return;
    content += 9;
    size_t close = html.find('"', content);
    if (close == std::string::npos || close > tagEnd) return;
    std::string value = html.substr(content, close - content);
    double seconds = fnd::doubleValue(value);
    size_t urlAt = lower(value).find("url=");
    if (urlAt == std::string::npos || seconds < 0) return;
    std::string target = value.substr(urlAt + 4);
    while (!target.empty() && (target.front() == ' ' || target.front() == '\'')) target.erase(target.begin());
    while (!target.empty() && (target.back() == ' ' || target.back() == '\'')) target.pop_back();
    if (target.empty()) return;
    if (target.front() == '/') {
        auto base = fnd::Url::parse(url_);
        if (!base) return;
        target = base->scheme + "://" + base->host + (base->port ? ":" + std::to_string(base->port) : "") + target;
    } else if (target.find("://") == std::string::npos) {
        return;
    }
    // A page sends the member on only within its own site; leaving it takes the member's tap.
    if (!sameOrigin(url_, target)) return;
    std::weak_ptr<WebView> weak = self<WebView>();
    refresh_ = fnd::Timer::scheduled(seconds, false, [weak, target](fnd::Timer&) {
        if (auto me = weak.lock()) {
            me->refresh_.reset();
            me->navigate(target, WebNavigationType::Other, true);
        }
    });
}

void WebView::failLoad(const fnd::Error& e) {
    auto keep = self<WebView>();
    task_.reset();
    cancelGiveUp();
    loading_ = false;
    // The member is told, and can try again, whatever the screen around does.
    showFailure(true);
    if (auto d = delegate_.lock()) d->webViewDidFailLoad(*this, e);
}

bool WebView::isShowingFailure() const { return failure_ && !failure_->isHidden(); }

void WebView::showFailure(bool shown) {
    if (!shown) {
        if (failure_) failure_->setHidden(true);
        return;
    }
    if (!failure_) {
        failure_ = View::create();
        failure_->setBackgroundColor(gfx::Color::white());
        failure_->testId = "web.failure";
        auto label = Label::create();
        label->setText("网页加载失败");
        label->setFont(gfx::Font::system(15));
        label->setTextColor(gfx::Color::rgb255(102, 102, 102));
        label->setTextAlignment(gfx::TextAlignment::Center);
        failure_->addSubview(label);
        auto again = Button::createWithType(ButtonType::Custom);
        again->setTitleForState(std::string("重新加载"), ControlStateBit::Normal);
        again->setTitleColorForState(gfx::Color::rgb255(51, 51, 51), ControlStateBit::Normal);
        again->titleLabel()->setFont(gfx::Font::system(15));
        again->setBorder(1, gfx::Color::rgb255(204, 204, 204));
        again->setCornerRadius(4);
        again->testId = "web.reload";
        std::weak_ptr<WebView> weak = self<WebView>();
        again->addAction(ControlEvent::TouchUpInside, [weak](Control&) {
            if (auto me = weak.lock()) me->reload();
        });
        failure_->addSubview(again);
        addSubview(failure_);
    }
    failure_->setHidden(false);
    bringSubviewToFront(failure_.get());
    setNeedsLayout();
}

void WebView::updateContentSize() { setContentSize({bounds().width(), contentHeight()}); }

void WebView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // Set again when the width changes; a size a screen gives the view itself stays till then.
    if (bounds().width() != contentSize().width) updateContentSize();
    if (!failure_) return;
    // Over what the view shows, wherever its content has scrolled.
    const gfx::Rect b = bounds();
    failure_->setFrame(b);
    const auto& parts = failure_->subviews();
    const double middle = std::max(60.0, b.height() * 0.4);
    parts[0]->setFrame({16, middle - 30, std::max(0.0, b.width() - 32), 22});
    parts[1]->setFrame({(b.width() - 120) / 2, middle + 6, 120, 36});
}

void WebView::touchesBegan(const Touches& touches, const Event& event) {
    pressedLink_.reset();
    if (touches.size() == 1) pressedLink_ = linkAtPoint(touches.front()->locationInView(this));
    if (!pressedLink_) ScrollView::touchesBegan(touches, event);
}

void WebView::touchesMoved(const Touches& touches, const Event& event) {
    if (!pressedLink_) ScrollView::touchesMoved(touches, event);
}

void WebView::touchesEnded(const Touches& touches, const Event& event) {
    if (!pressedLink_) {
        ScrollView::touchesEnded(touches, event);
        return;
    }
    // Followed when the finger leaves the link it pressed, as a browser does.
    std::string pressed = std::move(*pressedLink_);
    pressedLink_.reset();
    if (touches.size() == 1 && linkAtPoint(touches.front()->locationInView(this)) == pressed) clickLink(pressed);
}

void WebView::touchesCancelled(const Touches& touches, const Event& event) {
    if (!pressedLink_) ScrollView::touchesCancelled(touches, event);
    pressedLink_.reset();
}

void WebView::reload() {
    if (!url_.empty() && url_ != "about:blank") navigate(url_, WebNavigationType::Reload, false);
}

void WebView::stopLoading() {
    if (task_) task_->cancel();
    task_.reset();
    cancelGiveUp();
    loading_ = false;
}

void WebView::goBack() {
    if (!canGoBack()) return;
    --index_;
    navigate(history_[static_cast<size_t>(index_)], WebNavigationType::BackForward, false);
}

void WebView::goForward() {
    if (!canGoForward()) return;
    ++index_;
    navigate(history_[static_cast<size_t>(index_)], WebNavigationType::BackForward, false);
}

std::string WebView::title() const {
    std::string low = lower(html_);
    size_t open = low.find("<title");
    if (open == std::string::npos) return {};
    size_t start = low.find('>', open);
    size_t end = low.find("</title>", open);
    if (start == std::string::npos || end == std::string::npos || end < start) return {};
    return html_.substr(start + 1, end - start - 1);
}

std::string WebView::evaluateScript(const std::string& script) {
    evaluated_.push_back(script);
    if (script == "document.title") return title();
    auto it = answers_.find(script);
    if (it != answers_.end()) return it->second;
    // The page's height as this view lays it out (answered in whole points, as a browser does).
    if (script == "document.body.offsetHeight;" || script == "document.body.offsetHeight")
        return std::to_string(static_cast<long long>(std::ceil(contentHeight())));
    return {};
}

double WebView::contentHeight() const {
    if (html_.empty()) return 0;
    layOutPieces();
    return std::ceil(textHeight_ - 1e-6) + 16;
}

namespace {
constexpr double kWebMargin = 8;
const gfx::Color kLinkColor = gfx::Color::rgb255(0, 122, 255);

// The top of a layout's last line.
double lastLineTop(const gfx::TextLayout& layout) {
    PangoLayoutIter* it = pango_layout_get_iter(layout.pangoLayout());
    while (pango_layout_iter_next_line(it)) {
    }
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(it, nullptr, &logical);
    pango_layout_iter_free(it);
    return logical.y / static_cast<double>(PANGO_SCALE);
}
}  // namespace

// A piece but the last keeps its line end: laid out alone it then breaks its lines and takes the
// height it takes inside the whole text (only a text's last line is kept from standing alone).
gfx::TextLayout WebView::pieceLayout(size_t index) const {
    const Piece& p = pieces_[index];
    std::string text = text_.substr(p.start, p.length);
    if (index + 1 < pieces_.size()) text += '\n';
    gfx::AttributedString shown(std::move(text), gfx::Font::system(14), gfx::Color::black());
    // The links over this piece, in the colour and underline a reader takes for a link.
    const size_t end = p.start + p.length;
    auto link = std::upper_bound(links_.begin(), links_.end(), p.start,
                                 [](size_t at, const LinkSpan& l) { return at < l.end; });
    for (; link != links_.end() && link->start < end; ++link) {
        const size_t from = std::max(link->start, p.start), to = std::min(link->end, end);
        if (from >= to) continue;
        gfx::TextAttributes a;
        a.color = kLinkColor;
        a.underline = true;
        a.link = link->href;
        shown.addAttributes(fnd::u16len(std::string_view(text_).substr(p.start, from - p.start)),
                            fnd::u16len(std::string_view(text_).substr(from, to - from)), a);
    }
    gfx::TextLayout layout(std::move(shown));
    layout.setMaxWidth(std::max(1.0, bounds().width() - 2 * kWebMargin));
    return layout;
}

size_t WebView::pieceAt(double y) const {
    auto after =
        std::upper_bound(pieces_.begin(), pieces_.end(), y, [](double v, const Piece& p) { return v < p.top; });
    return after == pieces_.begin() ? 0 : static_cast<size_t>(after - pieces_.begin()) - 1;
}

std::vector<WebView::Link> WebView::links() const {
    layOutPieces();
    std::vector<Link> out;
    for (const auto& l : links_) out.push_back({text_.substr(l.start, l.end - l.start), l.href});
    return out;
}

std::optional<gfx::Rect> WebView::rectForLink(const std::string& text) const {
    layOutPieces();
    for (const auto& l : links_) {
        if (text_.compare(l.start, l.end - l.start, text) != 0) continue;
        auto after = std::upper_bound(pieces_.begin(), pieces_.end(), l.start,
                                      [](size_t at, const Piece& p) { return at < p.start; });
        const size_t piece = static_cast<size_t>(after - pieces_.begin()) - 1;
        const Piece& p = pieces_[piece];
        gfx::Rect r =
            pieceLayout(piece).rectForIndex(fnd::u16len(std::string_view(text_).substr(p.start, l.start - p.start)));
        return gfx::Rect{r.minX() + kWebMargin, r.minY() + kWebMargin + p.top, r.width(), r.height()};
    }
    return std::nullopt;
}

std::optional<std::string> WebView::linkAtPoint(gfx::Point at) const {
    if (html_.empty() || isShowingFailure()) return std::nullopt;
    layOutPieces();
    if (links_.empty() || pieces_.empty()) return std::nullopt;
    const size_t i = pieceAt(at.y - kWebMargin);
    auto href = pieceLayout(i).linkAt({at.x - kWebMargin, at.y - kWebMargin - pieces_[i].top});
    if (!href) return std::nullopt;
    return resolveLink(url_, *href);
}

std::optional<std::string> WebView::resolveLink(const std::string& base, const std::string& href) {
    std::string h = href;
    while (!h.empty() && (h.front() == ' ' || h.front() == '\t' || h.front() == '\n')) h.erase(h.begin());
    while (!h.empty() && (h.back() == ' ' || h.back() == '\t' || h.back() == '\n')) h.pop_back();
    // A place on the same page, or a script this view does not run: nothing loads.
    if (h.empty() || h.front() == '#' || hasAt(h, 0, "javascript:")) return std::nullopt;
    // With a scheme of its own (letters, digits, "+-." before the first ":"), as written.
    size_t colon = h.find(':');
    if (colon != std::string::npos && colon > 0 &&
        h.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.") == colon)
        return h;
    auto b = fnd::Url::parse(base);
    if (!b || b->host.empty()) return std::nullopt;
    std::string origin = b->scheme + "://" + b->host + (b->port ? ":" + std::to_string(b->port) : "");
    if (h.rfind("//", 0) == 0) return b->scheme + ":" + h;
    if (h.front() == '/') return origin + h;
    std::string path = b->path.empty() ? "/" : b->path;
    if (h.front() == '?') return origin + path + h;
    return origin + path.substr(0, path.rfind('/') + 1) + h;
}

void WebView::layOutPieces() const {
    const double width = bounds().width();
    if (!piecesStale_ && width == piecesWidth_) return;
    if (piecesStale_) {
        std::vector<TextLink> links;
        text_ = visibleText(html_, links);
        links_.clear();
        for (auto& l : links) links_.push_back({l.start, l.end, std::move(l.href)});
        pieces_.clear();
        for (size_t start = 0;;) {
            size_t end = text_.find('\n', start);
            pieces_.push_back({start, (end == std::string::npos ? text_.size() : end) - start, 0});
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    piecesStale_ = false;
    if (!measure_ || width != piecesWidth_)
        measure_ =
            std::make_unique<detail::WebTextMeasure>(gfx::Font::system(14), std::max(1.0, width - 2 * kWebMargin));
    piecesWidth_ = width;
    inView_.clear();
    tiles_.clear();
    double top = 0;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        pieces_[i].top = top;
        // A paragraph but the last takes the height its lines take (the last keeps its last line
        // from standing alone, which only a layout tells).
        if (i + 1 < pieces_.size())
            if (auto h =
                    measure_->paragraphHeight(std::string_view(text_).substr(pieces_[i].start, pieces_[i].length))) {
                top += *h;
                continue;
            }
        auto layout = pieceLayout(i);
        if (i + 1 < pieces_.size()) {
            // Where the next piece starts: the top of the empty line after the line end.
            top += lastLineTop(layout);
        } else {
            top += text_.empty() ? 0 : layout.exactSize().height;
        }
    }
    textHeight_ = top;
}

void WebView::setScriptAnswer(const std::string& script, const std::string& answer) { answers_[script] = answer; }

void WebView::registerNativeFunction(const std::string& name, NativeFunction fn) { natives_[name] = std::move(fn); }

std::optional<std::string> WebView::callNative(const std::string& name, const std::vector<std::string>& args) {
    auto it = natives_.find(name);
    if (it == natives_.end() || !it->second) return std::nullopt;
    auto fn = it->second;
    return fn(args);
}

void WebView::draw(gfx::Context& ctx, const gfx::Rect&) {
    if (html_.empty()) return;
    layOutPieces();
    if (text_.empty()) return;
    if (!drawTiles(ctx)) drawPieces(ctx, ctx.clipBounds());
}

namespace {
// Layouts kept for the next frames: more than a screenful of paragraphs.
constexpr size_t kKeptLayouts = 64;
// A tile's band of text, in points; a frame of the product screen shows five or six.
constexpr double kTileHeight = 128;
// Memory for tiles: sixteen tiles of any pixels at 320 points and twice the points (640 × 256
// pixels, 640 KB each), a screenful and about two more screens just scrolled past; of grey text,
// packed to a quarter, four times as many.
constexpr size_t kMaxTileBytes = 10 << 20;

bool whole(double v) { return std::abs(v - std::round(v)) < 1e-6; }
}  // namespace

void WebView::drawPieces(gfx::Context& ctx, const gfx::Rect& clip) const {
    // Pieces near the clip, with room for glyphs reaching past their lines.
    constexpr double kSlack = 32;
    const double from = clip.minY() - kWebMargin - kSlack, to = clip.maxY() - kWebMargin + kSlack;
    auto first =
        std::upper_bound(pieces_.begin(), pieces_.end(), from, [](double y, const Piece& p) { return y < p.top; });
    size_t i = first == pieces_.begin() ? 0 : static_cast<size_t>(first - pieces_.begin()) - 1;
    const size_t begin = i;
    for (; i < pieces_.size() && pieces_[i].top < to; ++i) {
        auto kept = inView_.find(i);
        if (kept == inView_.end()) kept = inView_.emplace(i, pieceLayout(i)).first;
        kept->second.draw(ctx, {kWebMargin, kWebMargin + pieces_[i].top});
    }
    // Let go of the layouts farthest from these.
    while (inView_.size() > kKeptLayouts) {
        auto low = inView_.begin();
        auto high = std::prev(inView_.end());
        if (begin - std::min(begin, low->first) >= high->first - std::min(high->first, i))
            inView_.erase(low);
        else
            inView_.erase(high);
    }
}

// Where tiles go this frame: the frame's pixels in view and in the clip, in device pixels.
struct WebView::TilePlan {
    cairo_matrix_t m;
    double origin = 0, shiftX = 0, shiftY = 0;
    long left = 0, top = 0, bottom = 0, firstBand = 0, lastBand = 0;
    int columns = 0, rows = 0;
    struct Area {
        long x0, y0, x1, y1;
    };
    std::vector<Area> areas;
    // The pixels written: device pixel (x, y) is at data + (y + dy) * stride + 4 * (x + dx).
    cairo_surface_t* target = nullptr;
    unsigned char* data = nullptr;
    int stride = 0;
    long dx = 0, dy = 0;
};

// Tiles stand in for drawing only where they give the very pixels drawing would: the frame maps
// points to pixels by a plain scale and shift, draws opaque (no alpha, shadow or blend) into an
// ARGB32 bitmap, the view's background is opaque and its edges and the clip's lie on whole pixels.
bool WebView::planTiles(gfx::Context& ctx, TilePlan& plan) const {
    cairo_t* cr = ctx.cairo();
    auto background = layer()->backgroundColor();
    if (!cr || !background || background->a < 1 || ctx.alpha() < 1 || ctx.hasShadow() ||
        ctx.blendMode() != gfx::BlendMode::Normal || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return false;
    cairo_matrix_t& m = plan.m;
    cairo_get_matrix(cr, &m);
    const double s = m.xx;
    if (s <= 0 || m.yy != s || m.xy != 0 || m.yx != 0 || !whole(kTileHeight * s)) return false;
    const gfx::Rect b = bounds();
    const double left = m.x0 + b.minX() * s, right = m.x0 + b.maxX() * s;
    const double viewTop = m.y0 + b.minY() * s, viewBottom = m.y0 + b.maxY() * s;
    if (!whole(left) || !whole(right) || !whole(viewTop) || !whole(viewBottom) || right - left < 1) return false;
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    double sx = 1, sy = 1, dx = 0, dy = 0;
    cairo_surface_get_device_scale(target, &sx, &sy);
    cairo_surface_get_device_offset(target, &dx, &dy);
    if (sx != 1 || sy != 1 || !whole(dx) || !whole(dy)) return false;
    plan.target = target;
    plan.data = cairo_image_surface_get_data(target);
    plan.stride = cairo_image_surface_get_stride(target);
    plan.dx = std::lround(dx);
    plan.dy = std::lround(dy);
    if (!plan.data) return false;
    // In view, in the clip and in the bitmap.
    const long vx0 = std::max(std::lround(left), -plan.dx),
               vx1 = std::min(std::lround(right), cairo_image_surface_get_width(target) - plan.dx);
    const long vy0 = std::max(std::lround(viewTop), -plan.dy),
               vy1 = std::min(std::lround(viewBottom), cairo_image_surface_get_height(target) - plan.dy);
    cairo_rectangle_list_t* clips = cairo_copy_clip_rectangle_list(cr);
    bool aligned = clips->status == CAIRO_STATUS_SUCCESS;
    plan.top = std::numeric_limits<long>::max();
    plan.bottom = std::numeric_limits<long>::min();
    for (int k = 0; aligned && k < clips->num_rectangles; ++k) {
        const cairo_rectangle_t& r = clips->rectangles[k];
        const double x0 = m.x0 + r.x * s, y0 = m.y0 + r.y * s, x1 = x0 + r.width * s, y1 = y0 + r.height * s;
        aligned = whole(x0) && whole(y0) && whole(x1) && whole(y1);
        TilePlan::Area a{std::max(std::lround(x0), vx0), std::max(std::lround(y0), vy0), std::min(std::lround(x1), vx1),
                         std::min(std::lround(y1), vy1)};
        if (!aligned || a.x1 <= a.x0 || a.y1 <= a.y0) continue;
        plan.areas.push_back(a);
        plan.top = std::min(plan.top, a.y0);
        plan.bottom = std::max(plan.bottom, a.y1);
    }
    cairo_rectangle_list_destroy(clips);
    if (!aligned) return false;
    if (plan.areas.empty()) return true;

    // Pixel rows are counted from the row of the text's origin; a band is kTileHeight * s of them.
    plan.origin = std::floor(m.y0);
    plan.left = std::lround(left);
    plan.shiftX = m.x0 - left;
    plan.shiftY = m.y0 - plan.origin;
    plan.columns = static_cast<int>(std::lround(right - left));
    plan.rows = static_cast<int>(std::lround(kTileHeight * s));
    plan.firstBand = static_cast<long>(std::floor((plan.top - plan.origin) / plan.rows));
    plan.lastBand = static_cast<long>(std::floor((plan.bottom - 1 - plan.origin) / plan.rows));
    // Every band in view must fit at once, whatever its pixels.
    const size_t worst = static_cast<size_t>(plan.columns) * static_cast<size_t>(plan.rows) * 4;
    return static_cast<size_t>(plan.lastBand - plan.firstBand + 1) * worst <= kMaxTileBytes;
}

std::optional<gfx::Rect> WebView::tileCover(gfx::Context& ctx) const {
    if (html_.empty()) return std::nullopt;
    layOutPieces();
    TilePlan plan;
    if (text_.empty() || !planTiles(ctx, plan) || plan.areas.empty()) return std::nullopt;
    const double s = plan.m.xx;
    return gfx::Rect{(static_cast<double>(plan.left) - plan.m.x0) / s, (static_cast<double>(plan.top) - plan.m.y0) / s,
                     plan.columns / s, static_cast<double>(plan.bottom - plan.top) / s};
}

bool WebView::drawTiles(gfx::Context& ctx) const {
    TilePlan plan;
    if (!planTiles(ctx, plan)) return false;
    if (plan.areas.empty()) return true;
    const gfx::Color& background = *layer()->backgroundColor();
    const double s = plan.m.xx;
    if (s != tileScale_ || plan.shiftX != tileShiftX_ || plan.shiftY != tileShiftY_ || plan.columns != tileColumns_ ||
        !(background == tileBackground_)) {
        tiles_.clear();
        tileBytes_ = 0;
        tileScale_ = s;
        tileShiftX_ = plan.shiftX;
        tileShiftY_ = plan.shiftY;
        tileColumns_ = plan.columns;
        tileBackground_ = background;
    }
    ++tileFrame_;
    const gfx::Rect b = bounds();
    const int columns = plan.columns, rows = plan.rows;
    cairo_surface_flush(plan.target);
    for (long band = plan.firstBand; band <= plan.lastBand; ++band) {
        auto tile = std::find_if(tiles_.begin(), tiles_.end(), [band](const Tile& t) { return t.band == band; });
        if (tile == tiles_.end()) {
            std::shared_ptr<cairo_surface_t> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns, rows),
                                                     cairo_surface_destroy);
            cairo_t* tc = cairo_create(surface.get());
            cairo_set_source_rgba(tc, background.r, background.g, background.b, background.a);
            cairo_paint(tc);
            const double bandTop = static_cast<double>(band) * rows;
            cairo_matrix_t tm = plan.m;
            tm.x0 = plan.shiftX;
            tm.y0 = plan.shiftY - bandTop;
            cairo_set_matrix(tc, &tm);
            {
                gfx::Context tileContext(tc, {columns / s, rows / s}, s);
                drawPieces(tileContext, {b.minX(), (bandTop - plan.shiftY) / s, b.width(), rows / s});
            }
            cairo_destroy(tc);
            auto pixels = std::make_shared<detail::WebTile>(std::move(surface));
            while (!tiles_.empty() && tileBytes_ + pixels->bytes() > kMaxTileBytes) {
                auto oldest = std::min_element(tiles_.begin(), tiles_.end(),
                                               [](const Tile& a, const Tile& c) { return a.used < c.used; });
                tileBytes_ -= oldest->pixels->bytes();
                tiles_.erase(oldest);
            }
            tileBytes_ += pixels->bytes();
            tiles_.push_back({band, std::move(pixels), 0});
            tile = std::prev(tiles_.end());
        }
        tile->used = tileFrame_;
        const long y = static_cast<long>(plan.origin) + band * rows;
        for (const TilePlan::Area& a : plan.areas) {
            const long from = std::max(y, a.y0), to = std::min(y + rows, a.y1);
            if (from >= to) continue;
            unsigned char* at = plan.data + (from + plan.dy) * plan.stride + 4 * (a.x0 + plan.dx);
            tile->pixels->copyTo(static_cast<int>(a.x0 - plan.left), static_cast<int>(a.x1 - plan.left),
                                 static_cast<int>(from - y), static_cast<int>(to - y), at, plan.stride);
        }
    }
    long x0 = std::numeric_limits<long>::max(), x1 = std::numeric_limits<long>::min();
    for (const TilePlan::Area& a : plan.areas) {
        x0 = std::min(x0, a.x0);
        x1 = std::max(x1, a.x1);
    }
    cairo_surface_mark_dirty_rectangle(plan.target, static_cast<int>(x0 + plan.dx),
                                       static_cast<int>(plan.top + plan.dy), static_cast<int>(x1 - x0),
                                       static_cast<int>(plan.bottom - plan.top));
    return true;
}

}  // namespace ui
