#pragma once
#include "platform/ui/View.h"

// What the comparison panel shows when no platform has the product.
class KXComparePriceNullView : public ui::View {
public:
    explicit KXComparePriceNullView(const gfx::Rect& frame);
};
