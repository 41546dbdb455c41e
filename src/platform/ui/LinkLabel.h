#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"

namespace ui {

class GestureRecognizer;

// A label showing a small subset of HTML: <a href="...">, <br>, <b>,
// <font color="#rrggbb">, headings, paragraph ends and the common entities;
// other tags are dropped. A tap on a link reports its URL.
class LinkLabel : public Label {
    FND_CREATE(LinkLabel)
public:
    explicit LinkLabel(const gfx::Rect& frame = {});

    const std::string& html() const { return html_; }
    void setHTML(const std::string& html);
    gfx::Color linkColor = gfx::Color::rgb255(0, 122, 255);
    bool underlinesLinks = true;
    std::function<void(const std::string& url)> onLinkTap;

    std::vector<std::string> links() const;
    // Where the first character of a link is drawn, in bounds space.
    std::optional<gfx::Rect> rectForLink(const std::string& url) const;
    std::optional<std::string> linkAtPoint(gfx::Point p) const;

    static gfx::AttributedString parse(const std::string& html, const gfx::Font& font, const gfx::Color& color,
                                       const gfx::Color& linkColor, bool underline);
    void didMoveToSuperview() override;

private:
    gfx::Point textOrigin() const;
    std::string html_;
    std::shared_ptr<GestureRecognizer> tap_;
};

}  // namespace ui
