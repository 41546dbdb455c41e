/*
 * Reads one parcel trace line and measures how tall its text will be, keeping the result for later
 * calls.
 */
#include "HttpKit/Order/KXMallExpressItem.h"

#include <algorithm>

#include "HttpKit/HttpKitSupport.h"
#include "platform/gfx/TextLayout.h"

double KXMallExpressItem::contentHeight() {
    // Only a positive height counts as kept, so setContentHeight(0) forces a new measurement.
    // Changing context does not, so reset the height afterwards.
    if (contentHeight_ > 0) return contentHeight_;
    gfx::TextLayout layout(context.value_or(""), gfx::Font::system(14));
    layout.setLineBreakMode(gfx::LineBreakMode::CharWrap);
    layout.setMaxWidth(280);
    layout.setMaxHeight(100);
    // Caps the result at 100 points, so a measured 130 is kept as 100.
    contentHeight_ = std::min(100.0, layout.size().height);
    return contentHeight_;
}

std::shared_ptr<KXMallExpressItem> KXMallExpressItem::initWithDictionary(const fnd::Value& dict) {
    auto item = create();
    if (!dict.is_object()) return item;
    item->time = httpkit::textAt(dict, "time");
    item->city = httpkit::textAt(dict, "city");
    item->status = httpkit::textAt(dict, "status");
    item->context = httpkit::textAt(dict, "context");
    return item;
}
