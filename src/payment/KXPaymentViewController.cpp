#include "payment/KXPaymentViewController.h"

#include "platform/foundation/Text.h"
#include "platform/ui/Label.h"

std::string KXPaymentViewController::handOverText() const {
    std::string text = "支付类型: " + std::to_string(type) + "\n";
    text += "订单号: " + orderCode + "\n";
    text += "订单ID: " + orderID + "\n";
    text += "应付金额: " + KXAlipayOrder::formatAmount(amountMoney) + "\n";
    if (alipayOrder) {
        text += "商品: " + alipayOrder->productName + "\n";
        text += "描述: " + alipayOrder->productDescription + "\n";
        text += "交易号: " + alipayOrder->tradeNO + "\n";
        text += "金额: " + alipayOrder->amount;
    }
    return text;
}

void KXPaymentViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    if (title().empty()) setTitle("收银台");
    auto v = view();
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    auto label = ui::Label::create(gfx::Rect{15, 20, v->bounds().width() - 30, 240});
    label->testId = "payment.handOver";
    label->setNumberOfLines(0);
    label->setFont(gfx::Font::system(14));
    label->setTextColor(gfx::Color::whiteLevel(0.2));
    label->setText(handOverText());
    label->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    v->addSubview(label);
}
