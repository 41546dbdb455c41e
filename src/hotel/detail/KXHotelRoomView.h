#pragma once
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Hotel/KXHotelSKU.h"
#include "kit/loading/KXBaseLineCell.h"
#include "kit/widgets/KXPopUpView.h"
#include "platform/ui/ScrollView.h"

namespace ui {
class Button;
class ImageView;
class Label;
class PageControl;
}  // namespace ui

// Told which rate plan the member chose to book.
class KXAdvanceBookingDelegate {
public:
    virtual ~KXAdvanceBookingDelegate() = default;
    virtual void advanceBookingRoom(const std::shared_ptr<KXHotelSKU>& plan) = 0;
};

// One fact row of the room pop-up: "info" text and "icon" image name.
struct KXHotelRoomFact {
    std::string info, icon;
};

// The full-screen pop-up of one rate plan: name, room picture, the room's facts, the nightly price
// with the cash coupons given, and the book button.
class KXHotelRoomView : public KXPopUpView {
public:
    static std::shared_ptr<KXHotelRoomView> initWithRoomInfo(std::shared_ptr<KXHotelSKU> plan);
    explicit KXHotelRoomView(const gfx::Rect& frame);

    std::shared_ptr<KXHotelSKU> roomSKU;
    std::weak_ptr<KXAdvanceBookingDelegate> delegate;

    // The fact rows of a plan, in order, only those that apply.
    static std::vector<KXHotelRoomFact> factsOf(const KXHotelSKU& plan);
    // "收费wifi" / "免费wifi", a blank when that is set, then the wired network.
    static std::string networkText(int64_t wifi, int64_t broadBand);

    void dismissView();
    void advanceBooking();

    std::shared_ptr<ui::Button> closeButton, bookButton;
    std::shared_ptr<ui::Label> titleLabel, priceLabel, pointLabel, totalLabel;
    std::shared_ptr<ui::ImageView> pictureView;
    std::shared_ptr<ui::View> bottomBar;
    std::vector<std::shared_ptr<ui::Label>> factLabels;

private:
    void build();
};

// A paging strip of pictures with dots under it when there is more than one.
class KXHotelRoomPictureView : public ui::View, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<KXHotelRoomPictureView> initWithFrame(const gfx::Rect& frame,
                                                                 const std::vector<std::string>& pictures);
    explicit KXHotelRoomPictureView(const gfx::Rect& frame);

    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::PageControl> pageControl;
    std::vector<std::shared_ptr<ui::ImageView>> imageViews;

    void pageControlClicked();
    void scrollViewDidScroll(ui::ScrollView& scroll) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scroll) override;
};

// A row with an icon and one or two lines of text.
class KXHotelRoomInfoCell : public KXBaseLineCell {
public:
    explicit KXHotelRoomInfoCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Value1,
                                 std::string reuseIdentifier = "");
    std::shared_ptr<ui::ImageView> iconView;
    void layoutSubviews() override;
};
