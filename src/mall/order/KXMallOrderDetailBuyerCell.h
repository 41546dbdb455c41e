#pragma once
#include <memory>
#include <string>

#include "HttpKit/User/KXAddressInfo.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The order detail's delivery address: receiver, mobile and the address on the envelope picture.
class KXMallOrderDetailBuyerCell : public KXBaseLineCell {
public:
    explicit KXMallOrderDetailBuyerCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMallOrderDetailBuyerCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMallOrderDetailBuyerCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<KXAddressInfo> adressInfo;
    std::shared_ptr<ui::ImageView> backgroundImage, receiverIcon, addressIcon;
    // The receiver's caption "收货人：  " and name: a long name wraps beside the caption, not under it.
    std::shared_ptr<ui::Label> receiverCaptionLab, receiverLab, mobileLab, captionLab, addressLab;
    // Refills only for a different record.
    void setAdressInfo(const std::shared_ptr<KXAddressInfo>& address);
    // width / 320 × 90, or taller when the address needs more lines.
    static double heightFor(const std::shared_ptr<KXAddressInfo>& address);
    void layoutSubviews() override;
};
