#pragma once
#include <memory>
#include <string>

#include "HttpKit/Local/BusinessListInfo.h"
#include "local/common/BaseCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One merchant as a row: logo, name, offer text, category and address, and the distance with a
// pin. Laid out for the merchant list or, with smaller type, for the map's pull-up list.
class BusinesslistCell : public BaseCell {
    FND_CREATE(BusinesslistCell)
public:
    explicit BusinesslistCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                              std::string reuseIdentifier = "");

    std::shared_ptr<ui::ImageView> imageV;
    std::shared_ptr<ui::Label> nameLabel, desLabel, categoryLabel, distanceLabel;
    std::shared_ptr<ui::ImageView> addressImageV;

    // "%.2fkm", or "0km" for no distance.
    static std::string distanceText(double km);
    static std::string categoryText(const BusinessListInfo& shop);
    // The list's row height: 100, 110 or 115 by the screen's height.
    static double listRowHeight();
    static double mapRowHeight();
    // Where the text of a map row's bottom line (category, pin and distance) starts, from the row's top.
    static double mapBottomLineTextTop();

    void setWithShop(const std::shared_ptr<BusinessListInfo>& shop);
    void setWithShopToMapView(const std::shared_ptr<BusinessListInfo>& shop);
    void layoutSubviews() override;

private:
    void fill(const BusinessListInfo& shop);
    // Distance label, pin and category line, with the distance measured in that font size.
    void placeBottomLine(double distanceY, double categoryX, double rowHeight, double measureSize);
};
