#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class KXGroupOrderInfo;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One group-buy order as a card: number and status, the item and its quantity, the total and the
// cash coupons given (or still to be given).
class KXMeituanOrderListCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "groupOrderListCellId";
    explicit KXMeituanOrderListCell(std::string reuseIdentifier = kIdentifier);
    static std::shared_ptr<KXMeituanOrderListCell> create(std::string reuseIdentifier = kIdentifier);

    std::shared_ptr<ui::Label> orderIDLab, statusLab, descLab, countLab, priceLab, pointLab;

    void setOrderInfo(const std::shared_ptr<KXGroupOrderInfo>& order);

private:
    void build();
};
