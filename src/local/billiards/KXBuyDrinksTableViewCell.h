#pragma once
#include <memory>
#include <string>

#include "HttpKit/Local/KXBilliardsCity.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// The two-column row of the billiards screens: a title on the left, a value on the right.
class KXBuyDrinksTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseId = "BuyDrinksID";
    explicit KXBuyDrinksTableViewCell(std::string reuseIdentifier = kReuseId);
    static std::shared_ptr<KXBuyDrinksTableViewCell> create() { return std::make_shared<KXBuyDrinksTableViewCell>(); }
    // A reused row of the table, or a new one.
    static std::shared_ptr<KXBuyDrinksTableViewCell> initBuyDrinksTableView(ui::TableView& tableView);

    std::shared_ptr<KXBilliardsCity> billCity;
    std::shared_ptr<ui::Label> left, right;

    // Fills the row from a pay-way item, the first time only.
    void setBillCity(const std::shared_ptr<KXBilliardsCity>& item);
    // Both texts in one colour.
    void show(const std::string& title, const std::string& value, const gfx::Color& color);
    void layoutSubviews() override;
};
