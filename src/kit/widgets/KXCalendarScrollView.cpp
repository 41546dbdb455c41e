#include "kit/widgets/KXCalendarScrollView.h"

// The platform scroll view scrolls by its pan recognizer and would only pass
// these on, so handing them to the next responder once is all there is to do.
void KXCalendarScrollView::touchesBegan(const ui::Touches& touches, const ui::Event& event) {
    if (auto next = nextResponder()) next->touchesBegan(touches, event);
}

void KXCalendarScrollView::touchesEnded(const ui::Touches& touches, const ui::Event& event) {
    if (auto next = nextResponder()) next->touchesEnded(touches, event);
}

void KXCalendarScrollView::touchesCancelled(const ui::Touches& touches, const ui::Event& event) {
    if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}
