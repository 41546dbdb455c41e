/*
 * Draws one flower order as a table row and carries out its buttons. create builds the cell and
 * wires the buttons; setOrderListInfo fills the texts, showStatus chooses the buttons, and
 * layoutSubviews has placeBlocks set the parts whose position depends on the text heights.
 * Cancelling and deleting both ask in an alert first. The cell sends the cancel request itself but
 * leaves deletion and reloading to the list controller, which it holds weakly. Vertical positions
 * count from org_y, which makes room for the name line of an enterprise row.
 */
#include "flower/KXFlowerOrderListCell.h"

#include "core/KXUserInfo.h"
#include "flower/FlowerCashier.h"
#include "flower/KXFlowerOrderListViewController.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "payment/KXPaymentViewController.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

// alertViewClickedButtonAtIndex tests for the delete tag alone and takes any other as a
// cancellation, so a third alert would need a branch of its own there.
constexpr int kDeleteAlertTag = 10, kCancelAlertTag = 11;

// The width scales from 300 points on a 320-point screen: at 375 points it is about 351.6.
std::shared_ptr<ui::Label> rowLabel(double y, double h, gfx::Color color = gfx::Color::darkGray()) {
    double w = MainScreen::bounds().width();
    auto l = ui::Label::create(gfx::Rect{10, y, w * 300 / 320, h});
    l->setFont(gfx::Font::system(12));
    l->setTextColor(color);
    l->setBackgroundColor(std::nullopt);
    return l;
}

std::shared_ptr<ui::Button> rowButton(const std::string& title, const char* normal, const char* press) {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setTitleForState(title, ui::ControlStateBit::Normal);
    b->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    b->titleLabel()->setFont(gfx::Font::system(14));
    // The caps of 4 keep the image's edges undistorted when it is stretched to the button's size.
    b->setBackgroundImageForState(gfx::imageNamed(normal).stretchable(4, 4), ui::ControlStateBit::Normal);
    b->setBackgroundImageForState(gfx::imageNamed(press).stretchable(4, 4), ui::ControlStateBit::Highlighted);
    return b;
}

}  // namespace

// The name label and org_y are fixed here from enterprise, so a cell can't change to the other
// kind later. With org_y at 20 the order number starts at y 30 instead of 10.
KXFlowerOrderListCell::KXFlowerOrderListCell(bool enterprise, const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier), enterpriseRow(enterprise) {
    setBackgroundColor(std::nullopt);
    contentView()->setBackgroundColor(gfx::Color::white());
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    double w = MainScreen::bounds().width();
    org_y = enterprise ? 20 : 0;
    auto add = [this](const std::shared_ptr<ui::View>& v) {
        contentView()->addSubview(v);
        return v;
    };
    // Stays null in an ordinary row, which is why setOrderListInfo tests it before use.
    if (enterprise) add(order_name_Label = rowLabel(10, 16));
    add(order_sn = rowLabel(org_y + 10, 16));
    add(order_amout = rowLabel(org_y + 30, 16));
    add(order_time = rowLabel(org_y + 50, 16, gfx::Color::darkGray()));
    add(order_status = rowLabel(org_y + 70, 16));
    add(messageLabel = rowLabel(org_y + 90, 20));
    // The message and the address each take the lines 100 points hold: a longer one ends in "…".
    messageLabel->setNumberOfLines(0);
    messageLabel->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    messageLabel->truncatesOnPurpose = true;
    add(addressLabel = rowLabel(org_y + 110, 20));
    addressLabel->setNumberOfLines(0);
    // The row is as high as the whole line (area, street, receiver and number) needs, so it takes every
    // line it measured; the mobile number at its end wraps whole onto the next line.
    addressLabel->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    addressLabel->truncatesOnPurpose = true;
    bottomLine = ui::ImageView::create(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    add(bottomLine);
    lineView2 = ui::ImageView::create(gfx::imageNamed("line_cell_top").stretchable(2, 0));
    add(lineView2);
    flowerImage = ui::ImageView::create(gfx::Rect{10, 0, 100, 100});
    add(flowerImage);
    flowerNameLab = ui::Label::create();
    flowerNameLab->setFont(gfx::Font::system(15));
    flowerNameLab->setTextColor(gfx::Color::rgb255(16, 16, 16));
    add(flowerNameLab);
    flowerPriceLab = ui::Label::create();
    flowerPriceLab->setFont(gfx::Font::system(14));
    flowerPriceLab->setTextColor(gfx::Color::white());
    flowerPriceLab->setTextAlignment(gfx::TextAlignment::Center);
    flowerPriceLab->setBackgroundColor(gfx::Color::rgb255(237, 86, 101));
    add(flowerPriceLab);
    flowerDescLab = ui::Label::create();
    flowerDescLab->setFont(gfx::Font::system(10));
    flowerDescLab->setTextColor(gfx::Color::rgb255(116, 114, 114));
    flowerDescLab->setNumberOfLines(0);
    add(flowerDescLab);
    flowerPointLab = ui::Label::create();
    flowerPointLab->setFont(gfx::Font::system(8));
    flowerPointLab->setTextColor(gfx::Color::rgb255(47, 46, 46));
    flowerPointLab->setBackgroundColor(gfx::Color::rgb255(246, 248, 242));
    add(flowerPointLab);
    payBtn = rowButton("去支付", "store_buttom_shopping2_normal", "store_buttom_shopping2_press");
    // This frame and that of cancelBtn are provisional: showStatus works out the real height from
    // the order's texts before it shows them.
    payBtn->setFrame({26, org_y + 265, w * 120 / 320, 30});
    payBtn->setHidden(true);
    add(payBtn);
    cancelBtn = rowButton("取消订单", "store_buttom_shopping1_normal", "store_buttom_shopping1_press");
    cancelBtn->setFrame({w - w * 146 / 320, org_y + 265, w * 120 / 320, 30});
    cancelBtn->setHidden(true);
    add(cancelBtn);
    delBtn = rowButton("删除订单", "store_buttom_shopping2_normal", "store_buttom_shopping2_press");
    // Not moved later, since it stands beside lines of fixed position: on a 320-point screen it
    // spans x 230 to 310, starting at org_y + 54.
    delBtn->setFrame({w - w * 90 / 320, org_y + 54, w * 80 / 320, 30});
    add(delBtn);
}

// The wiring is done here because the constructor can't yet obtain a weak pointer to the cell; one
// exists once make_shared has returned. A cell made through the constructor alone has buttons that
// do nothing.
std::shared_ptr<KXFlowerOrderListCell> KXFlowerOrderListCell::create(bool enterprise) {
    auto cell = std::make_shared<KXFlowerOrderListCell>(enterprise);
    std::weak_ptr<KXFlowerOrderListCell> weak = cell;
    auto wire = [&](const std::shared_ptr<ui::Button>& b, void (KXFlowerOrderListCell::*action)()) {
        // The cell owns its buttons, so a strong pointer in the handler would keep the cell alive
        // for good.
        b->addTarget(
            weak,
            [weak, action](ui::Control&) {
                if (auto self = weak.lock()) ((*self).*action)();
            },
            ui::ControlEvent::TouchUpInside);
    };
    wire(cell->payBtn, &KXFlowerOrderListCell::payEvent);
    wire(cell->cancelBtn, &KXFlowerOrderListCell::cancel);
    wire(cell->delBtn, &KXFlowerOrderListCell::deleteOrder);
    return cell;
}

KXFlowerOrderListCell::~KXFlowerOrderListCell() {
    if (cancelOrderRequest) cancelOrderRequest->cancel();
}

void KXFlowerOrderListCell::setOrderListInfo(const std::shared_ptr<KXFlowerOrderSummary>& order) {
    if (!order) return;
    // The texts are refilled just for a different order object, while the buyer's name, the status
    // and the buttons below are refreshed on each call. That lets cancelResult change the status
    // inside the order and have the row show it through the same pointer.
    if (order != orderListInfo) {
        orderListInfo = order;
        // May be null, in which case the quantity reads 0 and the flower's part of the row is
        // cleared.
        auto line = order->shownItem();
        order_sn->setText("订单编号: " + order->orderCode.value_or(""));
        order_amout->setText("订单总价: ¥" + order->payAmount().plainText() + "+赠送:" +
                             std::to_string(fnd::longLongValue(order->orderTbAmount.value_or(""))) + "现金券    总数:" +
                             std::to_string(line ? fnd::longLongValue(line->quantity.value_or("")) : 0));
        std::string when = order->shippingTime.value_or("");
        // Keeps what stands before the first space, so "day time" gives "day". Without a space
        // find returns npos and substr keeps the whole text.
        order_time->setText("送花时间: " + when.substr(0, when.find(' ')));
        messageLabel->setText("祝福语: " + order->remark);
        addressLabel->setText("收货地址: " + (order->address ? order->address->addressDesc() : std::string()));
        if (line) {
            ui::ImageLoader::shared().setImage(flowerImage, line->pictureBigUrl.value_or(""),
                                               gfx::imageNamed("loading"));
            flowerNameLab->setText(line->productName.value_or(""));
            flowerPriceLab->setText("¥" + Money::leading(line->price).plainText());
            flowerDescLab->setText(line->productDesc.value_or(""));
            flowerPointLab->setText("赠送现金券:" + std::to_string(fnd::longLongValue(line->points.value_or(""))));
        } else {
            // A recycled row would otherwise go on showing the flower of the order it held before.
            flowerImage->setImage(gfx::imageNamed("loading"));
            for (const auto& l : {flowerNameLab, flowerPriceLab, flowerDescLab, flowerPointLab}) l->setText("");
        }
    }
    if (enterpriseRow && order_name_Label) {
        std::string nick = order->buyerNick.value_or("");
        // A nick from the server takes precedence; the fallback, meaning "current account", is
        // used just when the nick is empty and isEnterprise reads as 0.
        if (fnd::longLongValue(order->isEnterprise.value_or("")) == 0 && nick.empty()) nick = "当前账号";
        order_name_Label->setText("下单人：" + nick);
    }
    showStatus();
    setNeedsLayout();
}

void KXFlowerOrderListCell::showStatus() {
    int64_t status = orderListInfo->statusCode();
    order_status->setText(flowerorder::statusLine(status));
    // All three buttons start hidden, so a recycled row can't keep one that belonged to its
    // earlier order.
    payBtn->setHidden(true);
    cancelBtn->setHidden(true);
    delBtn->setHidden(true);
    double w = MainScreen::bounds().width();
    if (status == flowerorder::kNotPaid) {
        // An unpaid order of any other type code gets neither the pay nor the cancel button.
        if (orderListInfo->orderTypeCode() == 0) {
            // Puts the buttons under the flower's part of the row. With org_y 0, a message height
            // of 20 and an address height of 30, y is 275, while placeBlocks ends the points label
            // at 266. A change to the offsets there has to be carried over to the 225 here.
            double y = org_y + orderListInfo->userMessageHeight() + 225 + orderListInfo->addressHeight();
            payBtn->setFrame({26, y, w * 120 / 320, 30});
            cancelBtn->setFrame({w - w * 146 / 320, y, w * 120 / 320, 30});
            payBtn->setHidden(false);
            cancelBtn->setHidden(false);
        }
    } else if (status >= flowerorder::kCompleted && status <= flowerorder::kReturned) {
        // Any code between the two constants counts as finished, and an enterprise row doesn't
        // offer deletion even then.
        delBtn->setHidden(enterpriseRow);
    }
}

void KXFlowerOrderListCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = bounds().width();
    // Depends on the row's final height, which isn't known in the constructor.
    bottomLine->setFrame({0, bounds().height() - 1, w, 1});
    placeBlocks();
}

void KXFlowerOrderListCell::placeBlocks() {
    // A layout pass may come before the first order is set, when there are no text heights to
    // read.
    if (!orderListInfo) return;
    double w = bounds().width();
    double msgH = orderListInfo->userMessageHeight(), addrH = orderListInfo->addressHeight();
    messageLabel->setFrame({10, org_y + 90, w * 300 / 320, msgH});
    addressLabel->setFrame({10, org_y + 90 + msgH, w * 300 / 320, addrH});
    // Everything below hangs from this separator. With org_y 20, a message height of 20 and an
    // address height of 30 it lies at 170, and the picture runs from 180 to 280.
    double sep = org_y + 90 + msgH + addrH + 10;
    lineView2->setFrame({0, sep, w, 1});
    flowerImage->setFrame({10, sep + 10, 100, 100});
    double nameX = 115;
    flowerNameLab->setFrame({nameX, sep + 17.5, w - 80 - nameX, 16});
    flowerPriceLab->setFrame({w - 80, sep + 14.5, 70, 20});
    flowerDescLab->setFrame({nameX, sep + 14.5 + 20 + 5, w - 20 - nameX, 60});
    flowerPointLab->setFrame({nameX, sep + 10 + 90, w - 122.5, 16});
}

void KXFlowerOrderListCell::payEvent() {
    // The list supplies the navigation controller, so without it the cashier couldn't be pushed.
    auto list = pushViewController.lock();
    if (!list || !orderListInfo) return;
    const std::string code = orderListInfo->orderCode.value_or("");
    auto cashier = flowercashier::cashierFor(code, orderListInfo->orderId.value_or(""), orderListInfo->payAmount(),
                                             orderListInfo->amountToPay(), 1);
    // The result flag is ignored: the list loads again whatever the outcome, so the rows show the
    // server's status. The handler captures the list and not the cell, which may be gone or
    // showing another order by then.
    cashier->payCallback = [weak = pushViewController](bool) {
        if (auto l = weak.lock()) l->reloadOrderList();
    };
    if (auto nav = list->navigationController()) nav->pushViewController(cashier, true);
}

void KXFlowerOrderListCell::cancel() {
    // The alert's own cancel button, "点错了", keeps the order; "取消订单" is the one that goes on to the
    // request.
    auto alert = ui::AlertView::createWith("提示", "你确定取消该订单吗?", weakSelf<KXFlowerOrderListCell>(),
                                           std::string("点错了"), {"取消订单"});
    alert->tag = kCancelAlertTag;
    alert->show();
}

void KXFlowerOrderListCell::deleteOrder() {
    auto alert = ui::AlertView::createWith("提示", "确定删除该订单?", weakSelf<KXFlowerOrderListCell>(),
                                           std::string("取消"), {"删除"});
    alert->tag = kDeleteAlertTag;
    alert->show();
}

void KXFlowerOrderListCell::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (index == alert.cancelButtonIndex) return;
    if (alert.tag == kDeleteAlertTag) {
        // The list holds the orders and the table, so it sends the delete request and removes the
        // section; the cell passes itself to say which order is meant.
        if (auto list = pushViewController.lock()) list->deleteOrderAndCell(self<KXFlowerOrderListCell>());
        return;
    }
    // cancelling is true while a request runs, which keeps a second confirmation from sending
    // another.
    if (cancelling || !orderListInfo) return;
    cancelOrderRequest = KXFlowerCancelOrderRequest::create();
    cancelOrderRequest->orderNo = orderListInfo->orderCode;
    auto user = KXUserInfo::getUserInfo();
    cancelOrderRequest->userID = user ? user->userId : std::nullopt;
    // The answer belongs to this order, whatever order the reused row shows by then.
    auto order = orderListInfo;
    sendBusy(
        cancelOrderRequest, self(), [this](bool busy) { cancelling = busy; },
        [this, order](const RequestResult&, const std::optional<fnd::Error>& error) { cancelResult(order, error); });
}

void KXFlowerOrderListCell::cancelResult(const std::shared_ptr<KXFlowerOrderSummary>& order,
                                         const std::optional<fnd::Error>& error) {
    // On failure the order keeps its status, and with it its buttons, so the user can try again.
    if (error) {
        ui::AlertView::createWith("提示", error->domain, {}, std::string("确定"))->show();
        return;
    }
    ui::Hud::showToast("订单已经成功取消");
    if (!order) return;
    // The status is set locally instead of being fetched again. The order object is shared with
    // the list, so reloadOrder can find it by pointer, and the reloaded row reads the new status
    // from it.
    order->status = "6";
    if (auto list = pushViewController.lock()) list->reloadOrder(order);
}
