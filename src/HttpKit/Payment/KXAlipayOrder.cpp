#include "HttpKit/Payment/KXAlipayOrder.h"

#include "core/Constants.h"
#include "platform/foundation/Text.h"

std::string KXAlipayOrder::formatAmount(double value) { return fnd::format("%0.2f", value); }

std::shared_ptr<KXAlipayOrder> KXAlipayOrder::withMerchant() {
    auto order = create();
    order->partner = kAlipayPartner();
    order->seller = kAlipaySeller();
    return order;
}
