/*
 * Turns a flat list into product rows. A fresh build and a later append both end in
 * separationWithArray, which only adds to the end of matchObjects, so rows already there keep
 * their index.
 */
#include "mall/product/KXMallProductManager.h"

std::shared_ptr<KXMallProductManager> KXMallProductManager::initWithMatchObjs(
    const std::vector<std::shared_ptr<fnd::Object>>& objs) {
    auto m = create();
    m->separationWithArray(objs, 0);
    return m;
}

void KXMallProductManager::separationWithArray(const std::vector<std::shared_ptr<fnd::Object>>& objs, size_t from) {
    for (size_t i = from; i < objs.size(); i += 2) {
        std::vector<std::shared_ptr<fnd::Object>> row{objs[i]};
        if (i + 1 < objs.size()) row.push_back(objs[i + 1]);
        matchObjects.push_back(std::make_shared<KXMallProductCellData>(std::move(row)));
    }
}

void KXMallProductManager::addMatchObjs(const std::vector<std::shared_ptr<fnd::Object>>& objs) {
    size_t used = 0;
    if (!matchObjects.empty()) {
        // With one product in the last row and three new ones, objs[0] fills it, used becomes 1
        // and the other two share a new row.
        auto& last = matchObjects.back();
        while (last->count() < 2 && used < objs.size()) last->addObject(objs[used++]);
    }
    separationWithArray(objs, used);
}

std::shared_ptr<KXMallProductCellData> KXMallProductManager::objectAtIndex(size_t index) const {
    return index < matchObjects.size() ? matchObjects[index] : nullptr;
}
