#pragma once
#include <optional>
#include <string>

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/View.h"

namespace ui {

// Read-only text, vertically centred in its bounds. Measuring (sizeThatFits)
// and drawing use the same text layout.
class Label : public View {
    FND_CREATE(Label)
public:
    explicit Label(const gfx::Rect& frame = {});
    ~Label() override;

    const std::string& text() const { return text_; }
    virtual void setText(const std::string& text);
    const std::optional<gfx::AttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(std::optional<gfx::AttributedString> text);
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font);
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);
    std::optional<gfx::Color> highlightedTextColor;
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment a);
    // 0: as many lines as fit.
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int n);
    gfx::LineBreakMode lineBreakMode() const { return breakMode_; }
    void setLineBreakMode(gfx::LineBreakMode m);
    // Extra points between lines.
    void setLineSpacing(double s);
    bool highlighted = false;
    bool enabled = true;
    // One-line text that is too wide shrinks, down to minimumScaleFactor and never below
    // kSmallestShrunkSize.
    bool adjustsFontSizeToFitWidth = false;
    double minimumScaleFactor = 0.5;
    static constexpr double kSmallestShrunkSize = 9;
    // Width used by sizeToFit for several lines (0: current width).
    double preferredMaxLayoutWidth = 0;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    // The layout used to draw within width (0: unlimited).
    gfx::TextLayout textLayout(double width, double height = 0) const;
    // Where the text is drawn in bounds space: the bounds' width, the text's
    // height, centred vertically (it may reach past a short frame).
    gfx::Rect textRect() const;
    // The drawn lines' full line boxes in bounds space (alignment applied).
    gfx::Rect drawnTextRect() const;
    // Whether the text is drawn shortened: "…" or lines that do not fit.
    bool isTextCut() const;
    // Set where a text is meant to end in "…" when it is too long (a name in a
    // row); the drawn-text check then accepts it shortened.
    bool truncatesOnPurpose = false;

    // At most how many characters the label can show within width and height (0: unbounded).
    size_t showableCharacters(double width, double height) const;

private:
    void changed();
    // The layout a frame draws, kept with what it was laid out from: a frame measures and draws a
    // label's text without laying it out again while none of that changed.
    struct DrawnLayout {
        std::string text;
        std::optional<gfx::AttributedString> attributed;
        gfx::Font font;
        gfx::Color color;
        gfx::TextAlignment alignment;
        int lines;
        gfx::LineBreakMode breakMode;
        double lineSpacing, minimumScaleFactor, width, height;
        bool adjusts;
        gfx::TextLayout layout;
    };
    const gfx::TextLayout& drawnLayout(double width, double height) const;
    gfx::Color drawnColor() const;
    mutable std::optional<DrawnLayout> drawn_;
    std::string text_;
    std::optional<gfx::AttributedString> attributed_;
    gfx::Font font_ = gfx::Font::system(17);
    gfx::Color textColor_ = gfx::Color::black();
    gfx::TextAlignment alignment_ = gfx::TextAlignment::Left;
    int lines_ = 1;
    gfx::LineBreakMode breakMode_ = gfx::LineBreakMode::TruncateTail;
    double lineSpacing_ = 0;
};

}  // namespace ui
