#pragma once
#include "kit/DragBackScrollView.h"

// The product detail's picture scroll view; the navigation controller lets
// its drag-back run together with this view's pan at the left edge. It refuses
// to scroll left of its content's start, so the drag-back takes over there.
class KXProductDetailContentView : public DragBackScrollView {
    FND_CREATE(KXProductDetailContentView)
public:
    using DragBackScrollView::DragBackScrollView;

    // YES after the last offset was refused for pointing left of the content's start.
    bool sendTouchMsgToResponder = false;
    void setContentOffset(gfx::Point offset) override {
        if (offset.x < 0) {
            sendTouchMsgToResponder = true;
            return;
        }
        sendTouchMsgToResponder = false;
        DragBackScrollView::setContentOffset(offset);
    }
};
