#pragma once
#include <memory>

#include "HttpKit/Flower/KXFlowerOrderRequests.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/AlertView.h"

class KXFlowerOrderListViewController;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// One flower order of the list: the order, its delivery and its flower, with pay and cancel for
// an unpaid order and delete for a finished one.
class KXFlowerOrderListCell : public KXBaseLineCell, public ui::AlertViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "OrderListCell";
    KXFlowerOrderListCell(bool enterprise, const std::string& reuseIdentifier = kReuseIdentifier);
    // A row with its buttons wired.
    static std::shared_ptr<KXFlowerOrderListCell> create(bool enterprise);
    ~KXFlowerOrderListCell() override;

    std::shared_ptr<KXFlowerCancelOrderRequest> cancelOrderRequest;
    double org_y = 0;
    std::weak_ptr<KXFlowerOrderListViewController> pushViewController;
    std::shared_ptr<ui::Label> order_name_Label, order_sn, order_amout, order_time, order_status, messageLabel,
        addressLabel;
    std::shared_ptr<ui::Button> payBtn, cancelBtn, delBtn;
    std::shared_ptr<KXFlowerOrderSummary> orderListInfo;
    std::shared_ptr<ui::ImageView> flowerImage, lineView2, bottomLine;
    std::shared_ptr<ui::Label> flowerNameLab, flowerDescLab, flowerPointLab, flowerPriceLab;
    bool enterpriseRow = false;
    bool cancelling = false;

    void setOrderListInfo(const std::shared_ptr<KXFlowerOrderSummary>& order);
    void payEvent();
    void cancel();
    void deleteOrder();
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void cancelResult(const std::shared_ptr<KXFlowerOrderSummary>& order, const std::optional<fnd::Error>& error);
    void layoutSubviews() override;

private:
    void placeBlocks();
    void showStatus();
};
