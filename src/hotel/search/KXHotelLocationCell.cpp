/*
 * Lays out a row in two parts: a city area with label and search icon, and a locate button beyond
 * a thin vertical line. The subviews are made once with empty frames and get their places in the
 * layout pass, from the row's current size. A touch on the button goes to the delegate, while
 * touches on the city area are left to the cell itself.
 */
#include "hotel/search/KXHotelLocationCell.h"

#include "kit/KitImages.h"
#include "kit/widgets/KXImageButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXHotelLocationCell::KXHotelLocationCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXHotelViewBaseCell(style, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    cityArea_ = ui::View::create(gfx::Rect{});
    cityArea_->setBackgroundColor(gfx::Color::clear());
    // With interaction off, this view takes no touches, so a tap on the city reaches the cell as
    // an ordinary row tap.
    cityArea_->userInteractionEnabled = false;
    locationLab = ui::Label::create(gfx::Rect{});
    locationLab->setFont(gfx::Font::boldSystem(15));
    locationLab->setTextColor(gfx::Color::gray());
    locationLab->setText("深圳");
    locationLab->testId = "hotel.city";
    cityArea_->addSubview(locationLab);
    searchIcon_ = ui::ImageView::create(gfx::Rect{});
    searchIcon_->contentMode = ui::ContentMode::Center;
    searchIcon_->setImage(kitImage("i_search"));
    cityArea_->addSubview(searchIcon_);
    contentView()->addSubview(cityArea_);
    line_ = ui::View::create(gfx::Rect{});
    line_->setBackgroundColor(gfx::Color::whiteLevel(0.83));
    contentView()->addSubview(line_);
    locateButton = KXImageButton::create();
    locateButton->type = 0;
    locateButton->titleLabel()->setFont(gfx::Font::system(13));
    locateButton->setTitleForState("我的位置", ui::ControlStateBit::Normal);
    locateButton->setTitleColorForState(gfx::Color::gray(), ui::ControlStateBit::Normal);
    locateButton->setImageForState(kitImage("icon_locate2"), ui::ControlStateBit::Normal);
    locateButton->testId = "hotel.locate";
    // The button lives inside the cell, so the cell is there whenever the button is touched.
    locateButton->addTarget(
        std::weak_ptr<void>(locateButton), [this](ui::Control&) { locateTapped(); }, ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(locateButton);
}

void KXHotelLocationCell::locateTapped() {
    if (auto d = delegate.lock()) d->hotelLocationCellDidClickLocateBtn();
}

void KXHotelLocationCell::layoutSubviews() {
    KXHotelViewBaseCell::layoutSubviews();
    auto b = contentView()->bounds();
    // The button side gets a fixed 70 points and the city the rest. In a row 320 wide the area is
    // 250, the line stands at 250 and the button fills 251 to 320.
    double areaW = b.width() - 70;
    cityArea_->setFrame({0, 0, areaW, b.height()});
    gfx::Size icon = searchIcon_->image().size();
    // Without a usable image width, 16 is taken so that the label still leaves room. With an area
    // of 250 the icon then spans 231 to 247 and the label 12 to 231, so they meet without
    // overlapping.
    double iconW = icon.width > 0 ? icon.width : 16;
    searchIcon_->setFrame({areaW - 3 - iconW, 0, iconW, b.height()});
    locationLab->setFrame({12, 0, areaW - 12 - iconW - 3, b.height()});
    line_->setFrame({areaW, 8, 1, b.height() - 16});
    locateButton->setFrame({areaW + 1, 0, b.width() - areaW - 1, b.height()});
}
