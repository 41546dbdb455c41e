#pragma once
#include <cstdint>
#include <memory>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
}

class KXCustomerServiceCellDelegate {
public:
    virtual ~KXCustomerServiceCellDelegate() = default;
    // 1 online service (QQ chat), 2 hotline.
    virtual void didConnectCustomerServiceWithTpye(int32_t type) {}
};

// The customer-service row at the foot of order pages: online service when
// the QQ app is installed, and the hotline.
class KXCustomerServiceCell : public KXBaseLineCell {
public:
    static constexpr int kOnlineTag = 10, kHotlineTag = 11;
    explicit KXCustomerServiceCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXCustomerServiceCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXCustomerServiceCell>(std::move(reuseIdentifier));
    }

    std::weak_ptr<KXCustomerServiceCellDelegate> delegate;
    void connectCustomerService(ui::Button& sender);
};
