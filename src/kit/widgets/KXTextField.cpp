/*
 * Keeps a field's text in blocks of four while it is edited. With autoSpace on, insertText() and
 * deleteBackward() work out the edit on a UTF-16 copy, ask the delegate, and pass the raw result
 * to applyGrouped(), which regroups it and puts the caret back. The caret is carried across as a
 * count of non-blank characters, since blanks move when the text is regrouped.
 */
#include "kit/widgets/KXTextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/KeyboardNotifications.h"

namespace {

size_t nonBlankBefore(const std::u16string& s, size_t pos) {
    size_t n = 0;
    for (size_t i = 0; i < pos && i < s.size(); ++i)
        if (s[i] != u' ') ++n;
    return n;
}

// The position just after the first `count` non-blank characters.
size_t positionAfterNonBlank(const std::u16string& s, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Tested before counting, so a caret after four characters of "1234 5" lands at 4, in
        // front of the blank.
        if (seen == count) return i;
        if (s[i] != u' ') ++seen;
    }
    return s.size();
}

}  // namespace

std::string KXTextField::grouped(const std::string& text) {
    std::u16string u = fnd::toU16(text);
    std::u16string rest;
    for (char16_t c : u)
        if (c != u' ') rest.push_back(c);
    // The step is 5 because each inserted blank shifts the rest: "123456789" gets blanks at 4 and
    // 9 and becomes "1234 5678 9". Eight characters get no trailing blank.
    if (rest.size() > 4)
        for (size_t pos = 4; pos < rest.size(); pos += 5) rest.insert(pos, 1, u' ');
    return fnd::fromU16(rest);
}

void KXTextField::setText(const std::string& text) {
    if (autoSpace && fnd::u16len(text) > 1)
        ui::TextField::setText(grouped(text));
    else
        ui::TextField::setText(text);
}

void KXTextField::applyGrouped(const std::u16string& raw, size_t before, bool notify) {
    ui::TextField::setText(grouped(fnd::fromU16(raw)));
    std::u16string shown = fnd::toU16(text());
    setSelectedRange({positionAfterNonBlank(shown, before), 0});
    if (!notify) return;
    sendActionsForControlEvents(ui::ControlEvent::EditingChanged);
    fnd::NotificationCenter::defaultCenter().post(ui::kTextFieldTextDidChangeNotification, self<KXTextField>());
}

void KXTextField::insertText(const std::string& inserted) {
    // Marked text is still being composed by an input method, so it must not be regrouped.
    if (!autoSpace || inserted.empty() || text().empty() || inserted == "\n" || hasMarkedText()) {
        ui::TextField::insertText(inserted);
        return;
    }
    // The delegate or a listener may release the field during the calls below.
    auto keep = self<KXTextField>();
    std::u16string u = fnd::toU16(text());
    ui::TextRange r = selectedRange().clamped(u.size());
    if (auto d = delegate.lock(); d && !d->textFieldShouldChangeCharactersInRange(*this, r, inserted)) return;
    std::u16string add = fnd::toU16(inserted);
    size_t before = nonBlankBefore(u, r.location) + nonBlankBefore(add, add.size());
    u.replace(r.location, r.length, add);
    applyGrouped(u, before, true);
}

void KXTextField::deleteBackward() {
    if (!autoSpace || hasMarkedText()) {
        ui::TextField::deleteBackward();
        return;
    }
    auto keep = self<KXTextField>();
    std::u16string u = fnd::toU16(text());
    ui::TextRange r = selectedRange().clamped(u.size());
    if (r.length == 0) {
        if (r.location == 0) return;
        // A blank the grouping put there goes with the character before it.
        size_t start = r.location - 1;
        while (start > 0 && u[start] == u' ') --start;
        if (u[start] == u' ') return;
        // With the caret just after the blank in "1234 5", the range is {3, 2}: the 4 and the
        // blank go, leaving "1235" with the caret at 3.
        r = {start, r.location - start};
    }
    if (auto d = delegate.lock(); d && !d->textFieldShouldChangeCharactersInRange(*this, r, "")) return;
    size_t before = nonBlankBefore(u, r.location);
    u.erase(r.location, r.length);
    applyGrouped(u, before, true);
}
