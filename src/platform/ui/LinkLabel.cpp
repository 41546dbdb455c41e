/*
 * Turns a small HTML subset into attributed text and reports taps on its links. parse() scans the
 * string once, keeping the current bold depth, font colors and link as state, and stamps that
 * state on each piece of text it appends. Taps, link lookup and link rectangles then work on the
 * resulting runs, with textOrigin() converting between the view's space and the layout's.
 */
#include "platform/ui/LinkLabel.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Text.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

namespace {
std::string decodeEntities(std::string s) {
    // The ampersand entity comes last so that nothing is decoded twice: "&amp;lt;" ends as the
    // text "&lt;", not as "<".
    static const std::pair<const char*, const char*> entities[] = {{"&nbsp;", " "},  {"&lt;", "<"},  {"&gt;", ">"},
                                                                   {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (auto& [from, to] : entities) s = fnd::replaceAll(s, from, to);
    return s;
}

std::string attribute(const std::string& tag, const std::string& name) {
    // Only the search uses the lowered copy; the value is cut from the original tag, so a URL
    // keeps its case. This needs toLower to keep the length, and callers to pass a lower-case
    // name.
    std::string low = fnd::toLower(tag);
    size_t at = low.find(name + "=");
    if (at == std::string::npos) return {};
    size_t start = at + name.size() + 1;
    if (start >= tag.size()) return {};
    char q = tag[start];
    if (q == '"' || q == '\'') {
        size_t end = tag.find(q, start + 1);
        // A value whose closing quote is missing runs to the end of the tag.
        return end == std::string::npos ? tag.substr(start + 1) : tag.substr(start + 1, end - start - 1);
    }
    size_t end = tag.find_first_of(" >", start);
    return tag.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
}  // namespace

gfx::AttributedString LinkLabel::parse(const std::string& html, const gfx::Font& font, const gfx::Color& color,
                                       const gfx::Color& linkColor, bool underline) {
    gfx::AttributedString out("", font, color);
    // A stack, so that closing an inner font tag brings back the color of the outer one.
    std::vector<gfx::Color> colors;
    int bold = 0;
    std::optional<std::string> link;
    size_t i = 0;
    auto emit = [&](const std::string& text) {
        if (text.empty()) return;
        gfx::TextAttributes a;
        if (bold > 0) a.font = font.withWeight(gfx::FontWeight::Bold);
        if (!colors.empty()) a.color = colors.back();
        // Comes after the font color on purpose: inside a link, linkColor wins.
        if (link) {
            a.link = *link;
            a.color = linkColor;
            a.underline = underline;
        }
        out.append(decodeEntities(text), a);
    };
    while (i < html.size()) {
        size_t lt = html.find('<', i);
        emit(html.substr(i, lt == std::string::npos ? std::string::npos : lt - i));
        if (lt == std::string::npos) break;
        size_t gt = html.find('>', lt);
        if (gt == std::string::npos) {
            // A "<" that is never closed is shown as text together with everything after it, so "a
            // < b" survives.
            emit(html.substr(lt));
            break;
        }
        std::string tag = html.substr(lt + 1, gt - lt - 1);
        std::string name = fnd::toLower(fnd::trim(tag.substr(0, tag.find(' '))));
        bool heading = name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
        bool headingEnd = name.size() == 3 && name[0] == '/' && name[1] == 'h' && name[2] >= '1' && name[2] <= '6';
        if (name == "br" || name == "br/")
            emit("\n");
        else if (heading)
            ++bold;
        else if (headingEnd) {
            // Held at zero, so a stray closing tag does not cancel the next opening one.
            bold = std::max(0, bold - 1);
            emit("\n");
        } else if (name == "/p" || name == "/div" || name == "/li")
            emit("\n");
        else if (name == "b" || name == "strong")
            ++bold;
        else if (name == "/b" || name == "/strong")
            bold = std::max(0, bold - 1);
        else if (name == "font")
            colors.push_back(gfx::Color::fromHex(attribute(tag, "color")));
        else if (name == "/font" && !colors.empty())
            colors.pop_back();
        else if (name == "a")
            link = attribute(tag, "href");
        else if (name == "/a")
            link.reset();
        i = gt + 1;
    }
    return out;
}

LinkLabel::LinkLabel(const gfx::Rect& frame) : Label(frame) {
    // The Label constructor has just turned interaction off; without this no tap would arrive.
    userInteractionEnabled = true;
    setNumberOfLines(0);
}

void LinkLabel::didMoveToSuperview() {
    // Runs again on each move to another superview, but the recognizer is added once.
    if (tap_) return;
    std::weak_ptr<LinkLabel> weak = self<LinkLabel>();
    tap_ = TapGestureRecognizer::create([weak](GestureRecognizer& g) {
        auto me = weak.lock();
        if (!me || g.state() != GestureState::Ended) return;
        if (auto url = me->linkAtPoint(g.locationInView(me.get())); url && me->onLinkTap) me->onLinkTap(*url);
    });
    addGestureRecognizer(tap_);
}

void LinkLabel::setHTML(const std::string& html) {
    html_ = html;
    // Font and colors are fixed into the runs here. Changing linkColor or underlinesLinks later
    // has no effect until setHTML() is called again.
    setAttributedText(parse(html, font(), textColor(), linkColor, underlinesLinks));
}

std::vector<std::string> LinkLabel::links() const {
    std::vector<std::string> out;
    if (!attributedText()) return out;
    // Bold or colored parts split one link into several runs, so repeated URLs are skipped; the
    // order is that of first appearance.
    for (auto& r : attributedText()->runs)
        if (r.attributes.link && std::find(out.begin(), out.end(), *r.attributes.link) == out.end())
            out.push_back(*r.attributes.link);
    return out;
}

gfx::Point LinkLabel::textOrigin() const {
    gfx::Rect b = bounds();
    gfx::Size s = textLayout(b.width(), b.height()).size();
    // Centers the text vertically: 20 points of text in a 40-point label start 10 down. The min
    // keeps the offset from going negative.
    return {b.x(), b.y() + (b.height() - std::min(s.height, b.height())) / 2};
}

std::optional<gfx::Rect> LinkLabel::rectForLink(const std::string& url) const {
    if (!attributedText()) return std::nullopt;
    for (auto& r : attributedText()->runs) {
        if (!r.attributes.link || *r.attributes.link != url) continue;
        gfx::Rect b = bounds();
        gfx::Rect c = textLayout(b.width(), b.height()).rectForIndex(r.location);
        gfx::Point o = textOrigin();
        return c.offset(o.x, o.y);
    }
    return std::nullopt;
}

std::optional<std::string> LinkLabel::linkAtPoint(gfx::Point p) const {
    gfx::Rect b = bounds();
    gfx::Point o = textOrigin();
    return textLayout(b.width(), b.height()).linkAt(p - o);
}

}  // namespace ui
