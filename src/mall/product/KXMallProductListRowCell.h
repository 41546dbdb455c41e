#pragma once
#include <memory>

#include "kit/loading/KXBaseLineCell.h"
#include "mall/home/KXMallProductListCellDelegate.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class KXProductListSummary;
class KXMallHomeItem;

// One product per row: picture, name, price in money plus cash coupons, and a video button.
class KXMallProductListRowCell : public KXBaseLineCell {
public:
    explicit KXMallProductListRowCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                      std::string reuseIdentifier = "");
    static std::shared_ptr<KXMallProductListRowCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMallProductListRowCell>(ui::TableViewCellStyle::Default, std::move(reuseIdentifier));
    }

    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    const std::shared_ptr<fnd::Object>& item() const { return item_; }
    // A list entry or a home item; other objects leave the row as it was.
    void setItem(const std::shared_ptr<fnd::Object>& item);
    void setWithProductListSummaryData(KXProductListSummary& data);
    void setWithHomeItem(const KXMallHomeItem& data);
    void videoAction();

    std::shared_ptr<ui::ImageView> img;
    std::shared_ptr<ui::Label> title, price;
    std::shared_ptr<ui::Button> video;

    void layoutSubviews() override;

private:
    void showPrice(const std::string& money, int64_t points);
    std::shared_ptr<fnd::Object> item_;
};
