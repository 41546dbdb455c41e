/*
 * Collects the entries of one row, dropping null ones, and answers null past the end, so callers
 * can ask for a second entry unchecked.
 */
#include "mall/product/KXMallProductCellData.h"

void KXMallProductCellData::addObject(const std::shared_ptr<fnd::Object>& obj) {
    if (obj) rowDatas.push_back(obj);
}

void KXMallProductCellData::addObjectFromArray(const std::vector<std::shared_ptr<fnd::Object>>& objs) {
    for (const auto& o : objs) addObject(o);
}

std::shared_ptr<fnd::Object> KXMallProductCellData::objectAtRow(size_t row) const {
    return row < rowDatas.size() ? rowDatas[row] : nullptr;
}
