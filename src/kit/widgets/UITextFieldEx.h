#pragma once
#include "platform/ui/TextField.h"

// A text field with insets around its text and a one-point border that
// marks the field being edited (sign-in and registration cells).
class UITextFieldEx : public ui::TextField {
    FND_CREATE(UITextFieldEx)
public:
    using ui::TextField::TextField;

    float leftPadding = 0, rightPadding = 0, topPadding = 0, bottomPadding = 0;
    void setLeftPadding(float p) {
        leftPadding = p;
        refresh();
    }
    void setRightPadding(float p) {
        rightPadding = p;
        refresh();
    }
    void setTopPadding(float p) {
        topPadding = p;
        refresh();
    }
    void setBottomPadding(float p) {
        bottomPadding = p;
        refresh();
    }
    void setIsActive(bool active);

    // The same rectangle for showing and for editing the text.
    gfx::Rect textRectForBounds(const gfx::Rect& bounds) const;
    gfx::Rect editingRectForBounds(const gfx::Rect& bounds) const { return textRectForBounds(bounds); }
    void layoutSubviews() override;

private:
    void refresh() {
        setNeedsLayout();
        setNeedsDisplay();
    }
};
