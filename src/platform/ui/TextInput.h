#pragma once
#include <string>

#include "platform/ui/TextRange.h"

namespace ui {

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad
};
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };

// What the keyboard talks to: the first responder when it edits text.
// Insertions go through the input's delegate, which may veto them.
class TextInput {
public:
    virtual ~TextInput() = default;
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    virtual bool hasText() const = 0;
    // The return key (a line break for multi-line inputs).
    virtual void returnKey() = 0;
    virtual TextRange selectedRange() const = 0;
    virtual void setSelectedRange(TextRange r) = 0;
    // Composition (pinyin input): the marked text is part of the text but
    // not yet committed.
    virtual void setMarkedText(const std::string& text) = 0;
    virtual void unmarkText() = 0;
    virtual bool hasMarkedText() const = 0;
};

}  // namespace ui
