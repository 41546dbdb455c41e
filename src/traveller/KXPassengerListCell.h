#pragma once
#include <memory>

#include "HttpKit/Traveller/KXPassengers.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

// One traveller row: a check box (picking modes), the name and an edit button whose owner adds the
// action and keeps the traveller's index in its tag.
class KXPassengerListCell : public KXBaseLineCell {
public:
    explicit KXPassengerListCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                 std::string reuseIdentifier = "");
    static std::shared_ptr<KXPassengerListCell> create(ui::TableViewCellStyle style, std::string reuseIdentifier) {
        auto cell = std::make_shared<KXPassengerListCell>(style, std::move(reuseIdentifier));
        cell->build();
        return cell;
    }

    std::shared_ptr<KXPassengers> passenger;
    std::shared_ptr<ui::Button> eidtBtn;
    std::shared_ptr<ui::ImageView> checkImage;

    void setPassenger(const std::shared_ptr<KXPassengers>& p);
    bool isCheck() const { return isCheck_; }
    void setIsCheck(bool check);
    bool showCheckBox() const { return showCheckBox_; }
    void setShowCheckBox(bool show);
    void layoutSubviews() override;

private:
    void build();
    bool isCheck_ = false, showCheckBox_ = true;
};
