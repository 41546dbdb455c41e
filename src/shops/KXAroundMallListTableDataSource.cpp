/*
 * Turns a list of shops into table cells, one shop to a section, so the section number and not the
 * row is the index into items. A reused cell is filled again from the shop at its section.
 */
#include "shops/KXAroundMallListTableDataSource.h"

#include "shops/KXAroundShopListCell.h"

std::shared_ptr<KXQRCodeShop> KXAroundMallListTableDataSource::itemAtIndexPath(const ui::IndexPath& ip) const {
    // Gives null for a section outside the list, so callers must test the result.
    if (ip.section < 0 || ip.section >= static_cast<int>(items.size())) return nullptr;
    return items[static_cast<size_t>(ip.section)];
}

std::shared_ptr<ui::TableViewCell> KXAroundMallListTableDataSource::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& ip) {
    auto cell =
        std::dynamic_pointer_cast<KXAroundShopListCell>(table.dequeueReusableCell(KXAroundShopListCell::kIdentifier));
    if (!cell) cell = KXAroundShopListCell::create();
    cell->setWithShop(itemAtIndexPath(ip));
    return cell;
}
