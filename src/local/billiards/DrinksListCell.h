#pragma once
#include <functional>
#include <memory>
#include <string>

#include "HttpKit/Local/goodsInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// A quantity from 0 to 100: minus button, count label, plus button. A change of value (also on
// creation and when set) shows the count and tells `changed`.
class DrinksCountStepper : public ui::View {
    FND_CREATE(DrinksCountStepper)
public:
    explicit DrinksCountStepper(const gfx::Rect& frame);
    std::shared_ptr<ui::Button> minusBtn, plusBtn;
    std::shared_ptr<ui::Label> countLabel;
    std::function<void(double value)> changed;
    double value() const { return value_; }
    void setValue(double v);
    void layoutSubviews() override;

private:
    void build();
    void place();
    double value_ = 0;
};

// The column frames the drinks rows and their header share, by the screen's height.
namespace billiards {
struct DrinkColumns {
    gfx::Rect name, listPrice, memberPrice, quantity;
};
DrinkColumns drinkColumns(double width, double height);
}  // namespace billiards

// One drink of the hall with its quantity stepper.
class DrinksListCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseId = "DrinksListCell";
    explicit DrinksListCell(std::string reuseIdentifier = kReuseId);
    static std::shared_ptr<DrinksListCell> cellWithTableView(ui::TableView& tableView);

    std::shared_ptr<ui::Label> CommodityName, OriginalPrice, VTRPrice;
    std::shared_ptr<DrinksCountStepper> countSteper;
    ui::IndexPath indexpath;
    std::function<void(const ui::IndexPath&, double quantity)> steperClick;

    void binddata(const ui::IndexPath& path, const std::shared_ptr<goodsInfo>& row);
    void setSteperClick(std::function<void(const ui::IndexPath&, double)> block) { steperClick = std::move(block); }
    void layoutSubviews() override;
};
