#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"
#include "payment/KXPayWaysCellDelegate.h"

namespace ui {
class Button;
}

// One offered pay way: the service's picture and name and a radio button.
class KXPayWaysCell : public KXBaseLineCell {
public:
    explicit KXPayWaysCell(std::string reuseIdentifier = "hotelNameCell");
    static std::shared_ptr<KXPayWaysCell> create(std::string reuseIdentifier = "hotelNameCell") {
        return std::make_shared<KXPayWaysCell>(std::move(reuseIdentifier));
    }

    std::shared_ptr<ui::Button> rightBtn;
    bool isSelected = false;
    std::weak_ptr<KXPayWaysCellDelegate> delegate;

    void setIsSelected(bool selected);
    // The picture and name of a channel code: "ZFB…" wallet service, "ZGYL…" bank card,
    // "WX…" WeChat, "wap" the flight partner; any other code shows neither.
    void showChannel(const std::string& code);

    void layoutSubviews() override;
};
