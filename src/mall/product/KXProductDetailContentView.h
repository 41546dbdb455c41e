#pragma once
#include "kit/DragBackScrollView.h"

// The product detail's picture scroll view; the navigation controller lets
// its drag-back run together with this view's pan at the left edge.
class KXProductDetailContentView : public DragBackScrollView {
    FND_CREATE(KXProductDetailContentView)
public:
    using DragBackScrollView::DragBackScrollView;
};
