#pragma once
#include <memory>
#include <string>

#include "HttpKit/Hotel/KXHotelListSummary.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One hotel of the result list: picture, name, star or type, Wi-Fi and parking icons, area and
// the lowest price.
class KXHotelListCell : public KXBaseLineCell {
public:
    static constexpr const char* kNoPrice = "暂无价格";

    KXHotelListCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    std::shared_ptr<ui::ImageView> hotelImageView, wifi, park;
    std::shared_ptr<ui::Label> hotelNameLabel, hotelStarLabel, hotelZoneLabel, hotelPriceLabel;

    const std::shared_ptr<KXHotelListSummary>& hotleSummary() const { return summary_; }
    void setHotleSummary(std::shared_ptr<KXHotelListSummary> summary);
    // "¥299.5起": the price without trailing zeros.
    static std::string priceText(const Money& price);
    void layoutSubviews() override;

private:
    std::shared_ptr<KXHotelListSummary> summary_;
};
