#pragma once
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Hotel/KXHotelImageRequest.h"
#include "HttpKit/Hotel/KXHotelInfoDetail.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class KXHotelDetailSummaryCellDelegate {
public:
    virtual ~KXHotelDetailSummaryCellDelegate() = default;
    virtual void checkHotelPictures() {}
    virtual void checkHotelRating() {}
};

// The hotel's picture with its count, name, star and score.
class KXHotelDetailSummaryCell : public KXBaseLineCell {
public:
    KXHotelDetailSummaryCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::weak_ptr<KXHotelDetailSummaryCellDelegate> delegate;
    std::shared_ptr<ui::Label> hotelNameLab, hotelTypeLab, hotelScoreLab, hotelReviewLab, hotelPicTotaLab;
    std::shared_ptr<ui::Button> iconBtn;
    std::shared_ptr<ui::Button> reviewBtn;  // "查看点评" beside the score: the hotel's reviews

    const std::shared_ptr<KXHotelInfoDetail>& hotelInfo() const { return hotelInfo_; }
    void setHotelInfo(std::shared_ptr<KXHotelInfoDetail> info);
    void setPicList(const std::vector<KXHotelPictureInfo>& list);
    void checkPictures();
    void checkUserRating();
    void layoutSubviews() override;

    // "4.50" shows as "4.5分".
    static std::string scoreText(const std::string& score);

private:
    void loadPicture(const std::string& url);
    std::shared_ptr<KXHotelInfoDetail> hotelInfo_;
    std::vector<std::string> picIds_;
    std::string loadingUrl_;
    bool picListSet_ = false;
};

// The address and hotel-details rows: icon, text, blue detail and arrow.
class KXHotelDetailAddressCell : public KXBaseLineCell {
public:
    KXHotelDetailAddressCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::shared_ptr<ui::ImageView> iconView, accessaryView;
    void layoutSubviews() override;
};

class KXAdvanceBookingDelegate;

// A room type: picture, name, area and bed; the arrow turns while its plans are shown.
class KXHotelRoomTypeCell : public KXBaseLineCell {
public:
    KXHotelRoomTypeCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::shared_ptr<KXHotelSKU> roomInfo;
    std::shared_ptr<ui::Label> nameLab, descLab;
    std::shared_ptr<ui::ImageView> iconView, arrowView, lineView;
    std::weak_ptr<KXAdvanceBookingDelegate> delegate;
    void setRoomInfo(std::shared_ptr<KXHotelSKU> plan);
    void setExpanded(bool expanded);
    bool expanded() const { return expanded_; }
    void advanceBooking();
    void layoutSubviews() override;

private:
    bool expanded_ = false;
};

// One rate plan: name, supplier badge, nightly price, cash coupons and the prepay or reserve mark.
class KXHotelDetailRoomSubCell : public ui::TableViewCell {
public:
    KXHotelDetailRoomSubCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::shared_ptr<KXHotelSKU> plan;
    std::shared_ptr<ui::Label> titleLabel, priceLabel, pointLabel;
    std::shared_ptr<ui::ImageView> icon, lineView;
    std::shared_ptr<ui::Button> checkBtn;
    void setPlan(std::shared_ptr<KXHotelSKU> p);
    void layoutSubviews() override;
    // "¥359" for 358.6, "¥暂无价格" without a price.
    static std::string priceText(double averageFee);
};
