/*
 * Reads an older product detail's option choice from a JSON value, then answers which dimension is
 * chosen and how tall its button rows are. Parsing resets the choice and the kept results first,
 * so an object can be filled again. The height is worked out on demand from the parsed dimensions.
 */
#include "HttpKit/Product/KXMallGoodSpec.h"

#include "HttpKit/Product/KXMallGoodsDetail.h"
#include "HttpKit/Product/OlderDetailReading.h"

void KXMallGoodSpec::initWithDataInfo(const fnd::Value& info) {
    specDesc = olderdetail::text(info, "name");
    itemDesc = olderdetail::text(info, "name2");
    items.clear();
    selectIndex = 0;
    quantity = 1;
    currSelectSpecId.reset();
    associated_.reset();
    itemsHeight_.reset();
    if (info.is_object())
        if (auto list = info.find("items"); list != info.end() && list->is_array())
            for (const auto& entry : *list) {
                auto dimension = KXProductParamDetailInfo::create();
                dimension->initWithDataInfo(entry);
                // The position is stored in the dimension because associatedApec matches index
                // against selectIndex rather than subscripting the list.
                dimension->index = static_cast<int64_t>(items.size());
                items.push_back(dimension);
            }
    for (const auto& dimension : items)
        if (fnd::longLongValue(dimension->spec_id.value_or("")) >= 1) {
            currSelectSpecId = dimension->spec_id;
            return;
        }
    // selectIndex is still 0 here, so the fallback takes the first dimension and the id of that
    // dimension's own selected value.
    if (items.empty() || selectIndex < 0 || selectIndex >= static_cast<int64_t>(items.size())) return;
    const auto& chosen = items[static_cast<size_t>(selectIndex)];
    if (chosen->selectIndex >= 0 && chosen->selectIndex < static_cast<int64_t>(chosen->items.size()))
        currSelectSpecId = chosen->items[static_cast<size_t>(chosen->selectIndex)]->spec_id;
}

std::shared_ptr<KXProductParamDetailInfo> KXMallGoodSpec::associatedApec() {
    for (const auto& dimension : items)
        if (dimension->index == selectIndex) {
            associated_ = dimension;
            return dimension;
        }
    return associated_;
}

double KXMallGoodSpec::itemsHeight() {
    if (itemsHeight_) return *itemsHeight_;
    // Without either title the height stays 20; one line of names plus one of values gives 20 + 36
    // + 36 = 92.
    double height = 20;
    if (fnd::hasLength(specDesc) || fnd::hasLength(itemDesc)) {
        std::vector<std::string> names;
        for (const auto& dimension : items) names.push_back(dimension->name.value_or(""));
        height += skuOptionGroupHeight(names);
        if (auto chosen = associatedApec(); chosen && !chosen->items.empty()) {
            std::vector<std::string> values;
            for (const auto& value : chosen->items) values.push_back(value->name.value_or(""));
            height += skuOptionGroupHeight(values);
        }
    }
    itemsHeight_ = height;
    return height;
}
