#pragma once
#include "platform/ui/ScrollView.h"

// A scroll view whose pan the navigation controller's drag-back runs together with while the view
// stands at its left edge (the product detail's picture strip is one).
class DragBackScrollView : public ui::ScrollView {
    FND_CREATE(DragBackScrollView)
public:
    using ui::ScrollView::ScrollView;
};
