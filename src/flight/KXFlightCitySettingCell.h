#pragma once
#include <memory>

#include "HttpKit/Flight/KXFlightCity.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class KXFlightCitySettingCellDelegate {
public:
    virtual ~KXFlightCitySettingCellDelegate() = default;
    virtual void setflightOrgCity() {}
    virtual void setflightDstCity() {}
    virtual void transformflightCity() {}
};

// The city row: departure half, exchange button, arrival half. The name shown on the left is
// always the departure, whichever label shows it after exchanges.
class KXFlightCitySettingCell : public KXBaseLineCell {
public:
    explicit KXFlightCitySettingCell(std::string reuseIdentifier);
    static std::shared_ptr<KXFlightCitySettingCell> create(std::string reuseIdentifier) {
        return std::make_shared<KXFlightCitySettingCell>(std::move(reuseIdentifier));
    }

    std::weak_ptr<KXFlightCitySettingCellDelegate> delegate;
    std::shared_ptr<KXFlightCity> orgCity, dstCity;
    std::shared_ptr<ui::Label> startCity, arrCity;
    std::shared_ptr<ui::Button> orgButton, dstButton, exchangeButton;
    bool switch_ = false;  // the two name labels have traded places

    void setOrgCity(const std::shared_ptr<KXFlightCity>& city);
    void setDstCity(const std::shared_ptr<KXFlightCity>& city);
    void orgCitySetting();
    void dstCitySetting();
    void transformFilghCity();

private:
    bool exchanging_ = false;
};
