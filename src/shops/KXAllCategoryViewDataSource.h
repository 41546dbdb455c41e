#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"

class KXQRCodeGetShopCategory;

// Fills the three drop-down tables of the shop list: in category mode the first-level table
// ("全部分类" and the categories) and the second-level one (the chosen category as "全部", then its
// children, with shop counts); in sort mode every table shows the three orders.
class KXAllCategoryViewDataSource : public ui::TableViewDataSource {
public:
    static std::shared_ptr<KXAllCategoryViewDataSource> create() {
        return std::make_shared<KXAllCategoryViewDataSource>();
    }

    int64_t filterType = 0;  // 0 categories, 1 orders
    std::vector<std::shared_ptr<KXQRCodeGetShopCategory>> categoryItems;
    std::optional<std::vector<std::shared_ptr<KXQRCodeGetShopCategory>>> secondLevelItems;
    // Index i is the list's sort value i.
    const std::vector<std::string>& sortItems() const;
    std::weak_ptr<ui::TableView> allCategorySelectTableView;

    void setFilterType(int64_t type) { filterType = type; }
    void setSecondLevelItems(std::optional<std::vector<std::shared_ptr<KXQRCodeGetShopCategory>>> items) {
        secondLevelItems = std::move(items);
    }
    void setAllCategorySelectTableView(const std::shared_ptr<ui::TableView>& table) {
        allCategorySelectTableView = table;
    }

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
};
