#pragma once
#include <memory>

#include "HttpKit/User/KXAddressInfo.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
}

// The delivery address row of the order confirmation: "收货信息：", then region, street, and
// receiver with phone; only the title without an address.
class KXMallOrderAddressCell : public KXBaseLineCell {
public:
    explicit KXMallOrderAddressCell(const std::string& reuseIdentifier);
    std::shared_ptr<KXAddressInfo> adressInfo;
    std::shared_ptr<ui::Label> titleLab, regionLab, streetLab, receiverLab;
    void setAdressInfo(const std::shared_ptr<KXAddressInfo>& info);
    // 114 points, or taller when the address needs more lines; 44 without one.
    static double heightFor(const std::shared_ptr<KXAddressInfo>& info, double tableWidth);
    void layoutSubviews() override;
};
