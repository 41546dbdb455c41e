#pragma once
#include "platform/ui/ScrollView.h"

// The product detail's picture scroll view; the navigation controller lets
// its drag-back run together with this view's pan at the left edge.
class KXProductDetailContentView : public ui::ScrollView {
    FND_CREATE(KXProductDetailContentView)
public:
    using ui::ScrollView::ScrollView;
};
