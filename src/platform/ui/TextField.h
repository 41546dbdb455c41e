#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Font.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInput.h"

namespace ui {

class TextField;
class Button;

// Optional answers and notices of a text field; the should... ones veto.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // range in UTF-16 units of the current text.
    virtual bool textFieldShouldChangeCharactersInRange(TextField&, TextRange range, const std::string& replacement) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

// One line of editable text. Typing goes through insertText/deleteBackward
// (overridable), asks the delegate first and sends EditingChanged; becoming
// first responder shows the keyboard and sends EditingDidBegin.
class TextField : public Control, public TextInput {
    FND_CREATE(TextField)
public:
    explicit TextField(const gfx::Rect& frame = {});

    const std::string& text() const { return text_; }
    // Programmatic: no delegate question, no event; the caret goes to the end.
    void setText(const std::string& text);
    std::string placeholder;
    gfx::Color placeholderColor = gfx::Color::whiteLevel(0.7);
    void setPlaceholder(const std::string& p) {
        placeholder = p;
        setNeedsDisplay();
    }
    gfx::Font font = gfx::Font::system(17);
    gfx::Color textColor = gfx::Color::black();
    gfx::TextAlignment textAlignment = gfx::TextAlignment::Left;
    std::weak_ptr<TextFieldDelegate> delegate;
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    bool secureTextEntry = false;
    bool clearsOnBeginEditing = false;
    bool enablesReturnKeyAutomatically = false;
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle s);
    TextFieldViewMode clearButtonMode = TextFieldViewMode::Never;
    std::shared_ptr<View> leftView, rightView;
    TextFieldViewMode leftViewMode = TextFieldViewMode::Never;
    TextFieldViewMode rightViewMode = TextFieldViewMode::Never;
    // Extra room around the text inside the bounds.
    gfx::EdgeInsets textInsets{0, 0, 0, 0};
    // Lines the text (or placeholder) may wrap to while the field is not being edited (0: as many as
    // its height holds, the last ending in "…" when more is left); the field being edited shows one
    // line that slides under it.
    int numberOfLines = 1;

    bool isEditing() const { return editing_; }

    // TextInput.
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    bool hasText() const override { return !text_.empty(); }
    void returnKey() override;
    TextRange selectedRange() const override { return selection_; }
    void setSelectedRange(TextRange r) override;
    void setMarkedText(const std::string& text) override;
    void unmarkText() override;
    bool hasMarkedText() const override { return marked_.has_value(); }
    // Clears through the delegate, as the clear button does.
    void clear();

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    void touchesEnded(const Touches& touches, const Event& event) override;
    void layoutSubviews() override;
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    // The text (or its dots when secure) as drawn.
    std::string displayText() const;
    // The font the text is drawn in: a secure field's dots take the Latin font's bullet, about half
    // an em wide, where the Chinese system font's is a whole em.
    gfx::Font displayFont() const;
    gfx::Rect textRect() const;
    // The text or placeholder as drawn, and its line box in bounds space
    // (the drawing is clipped to textRect()).
    gfx::TextLayout shownLayout() const;
    gfx::Rect drawnTextRect() const;
    const std::shared_ptr<Button>& clearButton() const { return clearButton_; }

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    // Replaces range with replacement after asking the delegate; true when done.
    bool replace(TextRange range, const std::string& replacement);

private:
    static bool shows(TextFieldViewMode m, bool editing);
    std::string text_;
    TextRange selection_;
    std::optional<TextRange> marked_;
    bool editing_ = false;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    std::shared_ptr<Button> clearButton_;
};

}  // namespace ui
