#pragma once
#include <cstdint>
#include <memory>

#include "HttpKit/Order/KXMallChildOrder.h"
#include "mall/order/KXMallOrderHandleCellDelegate.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui
class KXMallOrderSummary;

// The order detail's action bar: logistics, after-sale, comment and confirm receipt by status.
class KXMallOrderDetailHandleView : public ui::View {
public:
    explicit KXMallOrderDetailHandleView(const gfx::Rect& frame = {});
    static std::shared_ptr<KXMallOrderDetailHandleView> create(const gfx::Rect& frame);
    std::shared_ptr<KXMallChildOrder> orderInfo;
    // The order handed to the delegate: the child order as the summary record the actions take.
    std::shared_ptr<KXMallOrderSummary> actionOrder;
    std::weak_ptr<KXMallOrderHandleCellDelegate> delegate;
    std::shared_ptr<ui::Button> leftBtn, middleBtn, rightBtn;
    std::shared_ptr<ui::ImageView> backgroundImage;
    int64_t status = -1;  // what the bar was last laid out for

    // Lays the bar out for the order's status; the status laid out last changes nothing.
    void setOrderInfo(const std::shared_ptr<KXMallChildOrder>& order);
    void handleAction(ui::Button& sender);
};
