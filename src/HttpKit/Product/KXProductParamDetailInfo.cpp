/*
 * Reads an option dimension: its own name and id through the base, then its values in reply order.
 */
#include "HttpKit/Product/KXProductParamDetailInfo.h"

void KXProductParamDetailInfo::initWithDataInfo(const fnd::Value& info) {
    KXProductParamBaseInfo::initWithDataInfo(info);
    // Reset before the early returns, so refilling never keeps old values or an old selection.
    items.clear();
    selectIndex = 0;
    if (!info.is_object()) return;
    auto list = info.find("items");
    if (list == info.end() || !list->is_array()) return;
    for (const auto& entry : *list) {
        auto value = KXProductParamBaseInfo::create();
        value->initWithDataInfo(entry);
        // The size before the push is the position, 0 for the first.
        value->index = static_cast<int64_t>(items.size());
        items.push_back(value);
    }
}
