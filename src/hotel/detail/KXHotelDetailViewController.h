#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Hotel/KXHotelListSummary.h"
#include "hotel/KXHotelCityInfo.h"
#include "kit/PlaceholderScreen.h"

// The hotel detail; stands in until its feature lands, showing what it was opened with.
class KXHotelDetailViewController : public PlaceholderScreen {
    FND_CREATE(KXHotelDetailViewController)
public:
    KXHotelDetailViewController() : PlaceholderScreen("酒店详情") {}

    std::shared_ptr<KXHotelListSummary> hotleSummary;
    std::shared_ptr<KXHotelCityInfo> hotleCity;
    std::string checkInDate, checkOutDate;
    void setHotleSummary(std::shared_ptr<KXHotelListSummary> s) { hotleSummary = std::move(s); }
    void setHotleCity(std::shared_ptr<KXHotelCityInfo> c) { hotleCity = std::move(c); }
    void setCheckInDate(const std::string& d) { checkInDate = d; }
    void setCheckOutDate(const std::string& d) { checkOutDate = d; }

protected:
    std::string openedWith() const override {
        std::string out;
        if (hotleSummary) out += "productId=" + hotleSummary->productId.value_or("") + "\n";
        if (hotleCity) out += "cityId=" + hotleCity->cityId + "\n";
        return out + "checkInDate=" + checkInDate + "\ncheckOutDate=" + checkOutDate;
    }
};
