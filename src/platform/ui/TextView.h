/*
 * Declares a scrolling text input and the delegate that can veto its edits. The view keeps the
 * plain string as the text that ranges refer to, with an optional rich version that is used for
 * layout while present. The keyboard drives it through the TextInput methods, and the responder
 * methods start and end editing. Selection and composition are both kept as UTF-16 ranges of the
 * plain string.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"

namespace ui {

class TextView;

// The should... methods allow by default, so a delegate overrides just what it cares about. Scroll
// notices reach the same object, as it is also a ScrollViewDelegate.
class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    // range in UTF-16 units; the return key arrives as "\n".
    virtual bool textViewShouldChangeTextInRange(TextView&, TextRange range, const std::string& text) { return true; }
    virtual void textViewDidChange(TextView&) {}
    virtual void textViewDidChangeSelection(TextView&) {}
};

// Several lines of (editable) text that scroll when they outgrow the view.
class TextView : public ScrollView, public TextInput {
    FND_CREATE(TextView)
public:
    explicit TextView(const gfx::Rect& frame = {});

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    // Rich text to show (its font and colour are the defaults); setText drops it.
    const std::optional<gfx::AttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(std::optional<gfx::AttributedString> text);
    // Plain fields: assigning one does not measure the text again; that waits for the next setText
    // or layout pass.
    gfx::Font font = gfx::Font::system(12);
    gfx::Color textColor = gfx::Color::black();
    gfx::TextAlignment textAlignment = gfx::TextAlignment::Left;
    gfx::EdgeInsets textContainerInset{8, 5, 8, 5};
    // When false the view cannot become first responder, so a tap does not start editing.
    bool editable = true;
    bool selectable = true;
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    void setDelegate(const std::weak_ptr<TextViewDelegate>& d) {
        delegate_ = d;
        // Both references are weak, so the caller must keep the delegate alive.
        ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
    }
    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    bool isEditing() const { return editing_; }

    void insertText(const std::string& text) override;
    void deleteBackward() override;
    bool hasText() const override { return !text_.empty(); }
    // Takes the same path as typing, so the delegate may refuse the line break, and a composition
    // is replaced by it.
    void returnKey() override { insertText("\n"); }
    TextRange selectedRange() const override { return selection_; }
    void setSelectedRange(TextRange r) override;
    void setMarkedText(const std::string& text) override;
    void unmarkText() override;
    bool hasMarkedText() const override { return marked_.has_value(); }

    bool canBecomeFirstResponder() const override { return editable; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    gfx::TextLayout textLayout() const;
    // Its text, scrolled through when it outgrows the view; cut where it cannot scroll.
    std::vector<PaintedText> paintedTexts() const override;

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    // False when the delegate refused; the text is then untouched.
    bool replace(TextRange range, const std::string& text);
    void updateContentSize();
    std::string text_;
    // When set, textLayout uses it in place of text_, font and textColor; an accepted edit drops
    // it.
    std::optional<gfx::AttributedString> attributed_;
    // A length of 0 is a caret.
    TextRange selection_;
    // The part of text_ still being composed; empty when there is no composition.
    std::optional<TextRange> marked_;
    bool editing_ = false;
    std::weak_ptr<TextViewDelegate> delegate_;
};

}  // namespace ui
