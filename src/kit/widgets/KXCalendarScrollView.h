#pragma once
#include "platform/ui/ScrollView.h"

// The range calendar's scroll view: touches go on to the calendar (its
// superview) so a tap on a day marks it, while drags still scroll.
class KXCalendarScrollView : public ui::ScrollView {
    FND_CREATE(KXCalendarScrollView)
public:
    using ui::ScrollView::ScrollView;

    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::Touches& touches, const ui::Event& event) override;
};
