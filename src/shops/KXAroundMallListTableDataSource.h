/*
 * Holds the shops gathered so far and answers the table's questions about them. The owner changes
 * items directly and must reload the table afterwards.
 */
#pragma once
#include <memory>
#include <vector>

#include "platform/ui/TableView.h"

class KXQRCodeShop;

// The partner shops of the list, one section each.
class KXAroundMallListTableDataSource : public ui::TableViewDataSource {
public:
    static std::shared_ptr<KXAroundMallListTableDataSource> create() {
        return std::make_shared<KXAroundMallListTableDataSource>();
    }
    // Pages are appended in the order they arrive.
    std::vector<std::shared_ptr<KXQRCodeShop>> items;

    void cleanData() { items.clear(); }
    std::shared_ptr<KXQRCodeShop> itemAtIndexPath(const ui::IndexPath& ip) const;

    int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(items.size()); }
    // The shop count is in the sections, so each has a single row.
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
};
