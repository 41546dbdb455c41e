#pragma once
#include <memory>
#include <string>

#include "platform/ui/TextField.h"

// A text field that can show what is typed in blocks of four characters
// separated by single blanks (card and phone numbers).
class KXTextField : public ui::TextField {
    FND_CREATE(KXTextField)
public:
    using ui::TextField::TextField;

    bool autoSpace = false;
    // Only stores the flag; the present text is not regrouped.
    void setAutoSpace(bool on) { autoSpace = on; }

    // With autoSpace: texts longer than one character are regrouped.
    void setText(const std::string& text);
    // With autoSpace the characters go where the caret is and the text is
    // regrouped around them; the caret stays after what was typed.
    void insertText(const std::string& text) override;
    void deleteBackward() override;

    // Blanks removed, then a blank after every fourth character.
    static std::string grouped(const std::string& text);

private:
    // Sets the regrouped text with the caret after `before` non-blank characters, and tells listeners.
    void applyGrouped(const std::u16string& raw, size_t before, bool notify);
};
