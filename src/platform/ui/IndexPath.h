#pragma once
#include <compare>
#include <cstddef>

namespace ui {

// A row (or item) within a section of a table or collection.
struct IndexPath {
    int section = 0;
    int row = 0;
    int item() const { return row; }
    static IndexPath make(int row, int section) { return IndexPath{section, row}; }
    auto operator<=>(const IndexPath&) const = default;
};

}  // namespace ui
