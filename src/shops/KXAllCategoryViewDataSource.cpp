/*
 * Answers the row counts and cells for the shop list's drop-down tables from the lists held here.
 * filterType is tested first, and only in category mode does it matter which table asks; one that
 * is not the first-level table is served as the second-level one.
 */
#include "shops/KXAllCategoryViewDataSource.h"

#include "HttpKit/Shops/KXQRCodeGetShopCategory.h"
#include "platform/ui/Label.h"
#include "shops/KXMerchantCategoryCell.h"

const std::vector<std::string>& KXAllCategoryViewDataSource::sortItems() const {
    static const std::vector<std::string> kSortItems{"智能排序", "最新发布", "离我最近"};
    return kSortItems;
}

int KXAllCategoryViewDataSource::numberOfRowsInSection(ui::TableView& table, int) {
    if (filterType == 1) return static_cast<int>(sortItems().size());
    // The extra row is the "全部分类" entry: five categories give six rows, and row 3 shows
    // categoryItems[2].
    if (allCategorySelectTableView.lock().get() == &table) return static_cast<int>(categoryItems.size()) + 1;
    return secondLevelItems ? static_cast<int>(secondLevelItems->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KXAllCategoryViewDataSource::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXMerchantCategoryCell>(table.dequeueReusableCell("filter"));
    if (!cell) cell = KXMerchantCategoryCell::create("filter");
    // Both texts start empty and are set on every path, so a reused cell keeps nothing from its
    // last row.
    std::string name, count;
    size_t row = ip.row < 0 ? 0 : static_cast<size_t>(ip.row);
    if (filterType == 1) {
        if (row < sortItems().size()) name = sortItems()[row];
    } else if (allCategorySelectTableView.lock().get() == &table) {
        if (row == 0)
            name = "全部分类";
        else if (row - 1 < categoryItems.size())
            name = categoryItems[row - 1]->category_name.value_or("");
    } else if (secondLevelItems && row < secondLevelItems->size()) {
        const auto& entry = (*secondLevelItems)[row];
        // Row 0 takes a fixed name, but its count still comes from the entry in that place.
        name = row == 0 ? std::string("全部") : entry->category_name.value_or("");
        count = entry->merchantNumber.value_or("");
    }
    cell->textLabel()->setText(name);
    cell->merchantCountLabel->setText(count);
    return cell;
}
