#include "platform/ui/Label.h"

#include <algorithm>

#include "platform/ca/Layer.h"
#include "platform/gfx/Context.h"

namespace ui {

Label::Label(const gfx::Rect& frame) : View(frame) {
    userInteractionEnabled = false;
    // Like the phone's labels: a frame shorter than the line does not cut the glyphs.
    layer()->drawsOutsideBounds = true;
    // Where the glyphs can land, so a window's frame repaints no more than the line around them.
    layer()->inkExtent = [this] {
        if (text_.empty()) return bounds();
        double size = font_.size;
        if (attributed_)
            for (const auto& run : attributed_->runs)
                if (run.attributes.font) size = std::max(size, run.attributes.font->size);
        double margin = std::max(2.0, size / 2);
        return textRect().unionWith(drawnTextRect()).unionWith(bounds()).inset(-margin, -margin);
    };
}

Label::~Label() { layer()->inkExtent = nullptr; }

void Label::changed() {
    setNeedsDisplay();
    setNeedsLayout();
}

void Label::setText(const std::string& text) {
    text_ = text;
    attributed_.reset();
    changed();
}

void Label::setAttributedText(std::optional<gfx::AttributedString> text) {
    attributed_ = std::move(text);
    text_ = attributed_ ? attributed_->text : std::string();
    changed();
}

void Label::setFont(const gfx::Font& f) {
    font_ = f;
    changed();
}

void Label::setTextColor(const gfx::Color& c) {
    textColor_ = c;
    changed();
}

void Label::setTextAlignment(gfx::TextAlignment a) {
    alignment_ = a;
    changed();
}

void Label::setNumberOfLines(int n) {
    lines_ = n;
    changed();
}

void Label::setLineBreakMode(gfx::LineBreakMode m) {
    breakMode_ = m;
    changed();
}

void Label::setLineSpacing(double s) {
    lineSpacing_ = s;
    changed();
}

namespace {

// No glyph is narrower than this part of its font's size (the narrowest marks and blanks).
constexpr double kNarrowestGlyph = 0.1;
// The most lines a label with no line limit and no height lays out (tens of thousands of points,
// more than a view can be drawn).
constexpr int kMostLines = 2000;
// The most characters one line without a width can show.
constexpr size_t kMostOnALine = 4096;

// The start of a text, whole characters, at most `characters` of them.
std::string firstCharacters(const std::string& text, size_t characters) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen++ == characters) return text.substr(0, i);
    }
    return text;
}

}  // namespace

size_t Label::showableCharacters(double width, double height) const {
    double narrowest = std::max(1.0, font_.size * kNarrowestGlyph);
    if (attributed_)
        for (const auto& run : attributed_->runs)
            if (run.attributes.font)
                narrowest = std::min(narrowest, std::max(1.0, run.attributes.font->size * kNarrowestGlyph));
    if (adjustsFontSizeToFitWidth) narrowest = std::max(0.5, narrowest * std::clamp(minimumScaleFactor, 0.05, 1.0));
    size_t perLine = width > 0 ? static_cast<size_t>(width / narrowest) + 1 : kMostOnALine;
    size_t lines = lines_ > 0 ? static_cast<size_t>(lines_) : kMostLines;
    if (lines_ != 1 && height > 0) {
        double lineHeight = std::max(1.0, font_.size * 0.9);
        lines = std::min(lines, static_cast<size_t>(height / lineHeight) + 2);
    }
    // One more than can show, so a text cut here still ends in "…" where it is too long.
    return perLine * lines + 1;
}

gfx::Color Label::drawnColor() const {
    gfx::Color color = textColor_;
    if (highlighted && highlightedTextColor) color = *highlightedTextColor;
    if (!enabled) color = color.withAlpha(color.a * 0.45);
    return color;
}

gfx::TextLayout Label::textLayout(double width, double height) const {
    gfx::TextLayout layout;
    const gfx::Color color = drawnColor();
    // Only what the label can show is laid out: a reply's megabytes of text cost no more than a line.
    const size_t showable = showableCharacters(width, height);
    if (attributed_) {
        gfx::AttributedString a = *attributed_;
        if (highlighted && highlightedTextColor) a.color = color;
        if (a.runs.empty() && a.text.size() > showable) a.text = firstCharacters(a.text, showable);
        layout.setAttributedText(std::move(a));
    } else {
        layout.setAttributedText(
            gfx::AttributedString(text_.size() > showable ? firstCharacters(text_, showable) : text_, font_, color));
    }
    layout.setAlignment(alignment_);
    layout.setNumberOfLines(lines_);
    layout.setLineSpacing(lineSpacing_);
    layout.setLineBreakMode(breakMode_);
    layout.setSingleLine(lines_ == 1 && width <= 0);
    if (width > 0) layout.setMaxWidth(width);
    if (height > 0 && lines_ != 1) layout.setMaxHeight(height);
    if (adjustsFontSizeToFitWidth && lines_ == 1 && width > 0 && !attributed_) {
        gfx::TextLayout probe(text_.size() > showable ? firstCharacters(text_, showable) : text_, font_, color);
        probe.setSingleLine(true);
        double natural = probe.exactSize().width;
        if (natural > width) {
            double scale = std::max(minimumScaleFactor, width / natural);
            // Shrinking stops where a member could no longer read it.
            double size = std::max(std::floor(font_.size * scale * 2) / 2, std::min(font_.size, kSmallestShrunkSize));
            layout.setFont(font_.withSize(size));
        }
    }
    return layout;
}

const gfx::TextLayout& Label::drawnLayout(double width, double height) const {
    const gfx::Color color = drawnColor();
    const DrawnLayout* d = drawn_ ? &*drawn_ : nullptr;
    if (d && d->width == width && d->height == height && d->color == color && d->text == text_ &&
        d->attributed == attributed_ && d->font == font_ && d->alignment == alignment_ && d->lines == lines_ &&
        d->breakMode == breakMode_ && d->lineSpacing == lineSpacing_ && d->adjusts == adjustsFontSizeToFitWidth &&
        d->minimumScaleFactor == minimumScaleFactor)
        return d->layout;
    drawn_.emplace(DrawnLayout{text_, attributed_, font_, color, alignment_, lines_, breakMode_, lineSpacing_,
                               minimumScaleFactor, width, height, adjustsFontSizeToFitWidth,
                               textLayout(width, height)});
    return drawn_->layout;
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
    if (text_.empty()) return {0, 0};
    double width = lines_ == 1 ? 0 : (size.width > 0 ? size.width : preferredMaxLayoutWidth);
    return textLayout(width).size();
}

gfx::Rect Label::textRect() const {
    gfx::Rect b = bounds();
    double h = drawnLayout(b.width(), b.height()).size().height;
    // Centred vertically, reaching past a frame shorter than the text.
    return {b.x(), b.y() + (b.height() - h) / 2, b.width(), h};
}

gfx::Rect Label::drawnTextRect() const {
    if (text_.empty()) return {};
    gfx::Rect r = textRect();
    const gfx::TextLayout& layout = drawnLayout(r.width(), bounds().height());
    gfx::Size e = layout.exactSize();
    return {r.x() + layout.inkOffsetX(), r.y(), e.width, e.height};
}

bool Label::isTextCut() const {
    if (text_.empty()) return false;
    gfx::Rect b = bounds();
    return drawnLayout(b.width(), b.height()).isTruncated();
}

void Label::draw(gfx::Context& ctx, const gfx::Rect&) {
    if (text_.empty()) return;
    gfx::Rect r = textRect();
    drawnLayout(r.width(), bounds().height()).draw(ctx, r.origin);
}

}  // namespace ui
