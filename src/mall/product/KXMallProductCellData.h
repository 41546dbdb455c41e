#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/foundation/Object.h"

// A row of product cells: one or two entries (the last row of a list may hold one).
class KXMallProductCellData : public fnd::Object {
    FND_CREATE(KXMallProductCellData)
public:
    KXMallProductCellData() = default;
    // Keeps its own copy of the list.
    explicit KXMallProductCellData(std::vector<std::shared_ptr<fnd::Object>> rowObjs) : rowDatas(std::move(rowObjs)) {}

    std::vector<std::shared_ptr<fnd::Object>> rowDatas;

    // Empty arguments are ignored.
    void addObject(const std::shared_ptr<fnd::Object>& obj);
    void addObjectFromArray(const std::vector<std::shared_ptr<fnd::Object>>& objs);
    // The entry at the row, or nothing past the end.
    std::shared_ptr<fnd::Object> objectAtRow(size_t row) const;
    size_t count() const { return rowDatas.size(); }
};
