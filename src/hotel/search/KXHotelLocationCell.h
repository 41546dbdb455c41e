#pragma once
#include <memory>
#include <string>

#include "hotel/KXHotelViewBaseCell.h"

class KXImageButton;
namespace ui {
class Label;
class ImageView;
}  // namespace ui

class KXHotelLocationCellV2Protocol {
public:
    virtual ~KXHotelLocationCellV2Protocol() = default;
    virtual void hotelLocationCellDidClickLocateBtn() {}
    virtual void hotelLocationCellDidClickCityBtn() {}
};

// The city row of the hotel search page: the city (or the member's address) with a search icon,
// and the "我的位置" button at the right.
class KXHotelLocationCell : public KXHotelViewBaseCell {
public:
    KXHotelLocationCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    std::weak_ptr<KXHotelLocationCellV2Protocol> delegate;
    std::shared_ptr<ui::Label> locationLab;
    std::shared_ptr<KXImageButton> locateButton;
    void layoutSubviews() override;

private:
    void locateTapped();
    std::shared_ptr<ui::View> cityArea_, line_;
    std::shared_ptr<ui::ImageView> searchIcon_;
};
