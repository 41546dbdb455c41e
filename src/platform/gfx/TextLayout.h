#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Rect.h"

typedef struct _PangoLayout PangoLayout;

namespace gfx {

class Context;

enum class TextAlignment { Left, Center, Right, Justified };
// Word wrap breaks at word boundaries (and inside over-long words); char
// wrap anywhere; the truncating modes wrap by word and put "…" where the
// text stops fitting; clip wraps by word and cuts off.
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

// Pango layout of a text (plain or attributed). The same object measures
// and draws, so the measured size is what is drawn. Copyable; the Pango
// layout is rebuilt lazily after a change.
class TextLayout {
public:
    TextLayout();
    explicit TextLayout(AttributedString text);
    TextLayout(std::string text, const Font& font, const Color& color = Color::black());
    TextLayout(const TextLayout& o);
    TextLayout& operator=(const TextLayout& o);
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;
    ~TextLayout();

    void setText(std::string text);
    void setAttributedText(AttributedString text);
    const AttributedString& attributedText() const { return text_; }
    const std::string& text() const { return text_.text; }
    void setFont(const Font& f);
    const Font& font() const { return text_.font; }
    void setColor(const Color& c);
    const Color& color() const { return text_.color; }
    void setAlignment(TextAlignment a);
    TextAlignment alignment() const { return alignment_; }
    void setLineBreakMode(LineBreakMode m);
    LineBreakMode lineBreakMode() const { return breakMode_; }
    // 0 or less: unlimited.
    void setMaxWidth(double w);
    double maxWidth() const { return maxWidth_; }
    void setMaxHeight(double h);
    double maxHeight() const { return maxHeight_; }
    // 0: unlimited.
    void setNumberOfLines(int n);
    int numberOfLines() const { return numberOfLines_; }
    // Extra points between lines.
    void setLineSpacing(double s);
    double lineSpacing() const { return lineSpacing_; }
    // Whether a single line ignores maxWidth (false: wraps at maxWidth).
    void setSingleLine(bool single);
    bool singleLine() const { return singleLine_; }

    // Laid-out size within the limits, rounded up to whole points.
    Size size() const;
    // Unrounded laid-out size.
    Size exactSize() const;
    int lineCount() const;
    bool isTruncated() const;
    // Distance from the top to the first line's baseline.
    double firstBaseline() const;
    // Where layout content starts horizontally within maxWidth (alignment).
    double inkOffsetX() const;
    // The box of each line shown, relative to the layout's top-left.
    std::vector<Rect> lineBoxes() const;
    // The smallest font size any of its text is set in.
    double smallestFontSize() const;

    // Draws with the layout's top-left at origin; alignment applies within
    // maxWidth when set.
    void draw(Context& ctx, Point origin) const;
    // Draws in rect: width caps lines (when no maxWidth), vertically top.
    void drawInRect(Context& ctx, const Rect& rect) const;

    // UTF-16 index at a point relative to the top-left; nullopt outside text.
    std::optional<size_t> indexAt(Point p) const;
    // The link under a point relative to the top-left.
    std::optional<std::string> linkAt(Point p) const;
    // The rectangle of the character at a UTF-16 index.
    Rect rectForIndex(size_t index) const;

    // The underlying Pango layout (valid until the next change).
    PangoLayout* pangoLayout() const;

private:
    void invalidate();
    void build() const;
    AttributedString text_;
    TextAlignment alignment_ = TextAlignment::Left;
    LineBreakMode breakMode_ = LineBreakMode::WordWrap;
    double maxWidth_ = 0;
    double maxHeight_ = 0;
    int numberOfLines_ = 0;
    double lineSpacing_ = 0;
    bool singleLine_ = false;
    struct Built;
    mutable std::unique_ptr<Built> built_;
};

// Size of text in font within maxWidth (0: one line), rounded up to points.
Size measureText(std::string_view text, const Font& font, double maxWidth = 0);

}  // namespace gfx
