/*
 * Turns a dictionary, a store or a category into one home entry with a numeric jump type and a
 * TypeInfo for the jump's parameters. Each initialiser puts a fresh TypeInfo in itemInfo, while
 * fields its source does not supply keep what they had.
 */
#include "mall/home/KXMallHomeItemsInfo.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/Mall/KXMallCategoryInfo.h"
#include "HttpKit/Mall/KXMallCategorySummary.h"
#include "HttpKit/Product/KXMallStoreInfo.h"

int32_t KXMallHomeItemsInfo::typeOfText(const std::string& text) {
    static const char* const names[] = {
        "search",     "url",       "goods",        "cate_id",    "flower_detail",       "flower_list",
        "air_detail", "air_list",  "hotel_detail", "hotel_list", "activity_goods_list", "activity_list",
        "new_weekly", "hot_sales", "show_hand"};
    // The number is the place in the table plus one: "goods" at index 2 gives 3. A text put in the
    // middle would renumber those after it, and the bound 15 has to match the table.
    for (int32_t i = 0; i < 15; ++i)
        if (text == names[i]) return i + 1;
    return 0;
}

void KXMallHomeItemsInfo::initWithDataInfo(const fnd::Value& info) {
    title = httpkit::textAt(info, "title");
    desc = httpkit::textAt(info, "description");
    image = httpkit::textAt(info, "image");
    auto t = httpkit::textAt(info, "type");
    type = t ? typeOfText(*t) : 0;
    itemInfo = TypeInfo::create();
    // When params is not a dictionary, itemInfo stays a newly created object with nothing read
    // into it.
    const fnd::Value* params = fnd::child(info, "params");
    if (fnd::isDictionary(params)) itemInfo->initWithDataInfo(*params);
}

void KXMallHomeItemsInfo::initWithStoreInfo(const KXMallStoreInfo& store) {
    type = 1;
    title = store.store_name;
    desc = store.desc;
    itemInfo = TypeInfo::create();
    itemInfo->store_id = store.store_id;
}

void KXMallHomeItemsInfo::initWithCategoryInfo(const KXMallCategoryInfo& category) {
    type = 1;
    title = category.cate_name;
    desc = category.brief;
    itemInfo = TypeInfo::create();
    itemInfo->cate_id = category.cate_id;
}

void KXMallHomeItemsInfo::initWithCategorySummary(const KXMallCategorySummary& category) {
    type = 1;
    title = category.cate_name;
    itemInfo = TypeInfo::create();
    itemInfo->cate_id = category.cate_id;
}
