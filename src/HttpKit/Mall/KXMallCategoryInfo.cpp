/*
 * Turns a category dictionary into a tree by recursion: an entry of "children" goes through
 * fromDictionary again, so a subtree is complete before its parent takes it.
 */
#include "HttpKit/Mall/KXMallCategoryInfo.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"

std::shared_ptr<KXMallCategoryInfo> KXMallCategoryInfo::fromDictionary(const fnd::Value& dict) {
    auto c = KXMallCategoryInfo::create();
    httpkit::ModelReader r(dict);
    r.text("categoryId", c->cate_id);
    r.text("categoryName", c->cate_name);
    r.text("categoryPicUrl", c->thumbnail_tetragonal);
    // The result tells the reader whether the element mapped; a null child is never stored.
    r.list("children", [&c](const fnd::Value& e) {
        auto child = fromDictionary(e);
        if (child) c->subcategories.push_back(child);
        return child != nullptr;
    });
    r.text("parent_id", c->parent_id);
    r.text("brief", c->brief);
    r.integer("categoryProductCount", c->categoryProductCount);
    // Asked after the last read, so the verdict covers them all.
    return r.ok() ? c : nullptr;
}

std::vector<std::shared_ptr<KXMallCategoryInfo>> KXMallCategoryInfo::arrayFromList(const fnd::Value& list) {
    return httpkit::recordsOf(&list, &KXMallCategoryInfo::fromDictionary);
}
