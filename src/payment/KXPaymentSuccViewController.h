#pragma once
#include <memory>
#include <string>

#include "HttpKit/User/KXAddressInfo.h"
#include "core/Money.h"
#include "kit/PlaceholderScreen.h"
#include "platform/ui/NavigationController.h"

// The mall payment success page. Stands in until the mall orders land: it keeps what the
// cashier hands over, and its back button returns to the root as the page's does.
class KXPaymentSuccViewController : public PlaceholderScreen {
    FND_CREATE(KXPaymentSuccViewController)
public:
    KXPaymentSuccViewController() : PlaceholderScreen("支付成功") {}
    std::string orderCode;
    Money point;  // cash coupons used on the order
    std::shared_ptr<KXAddressInfo> adressInfo;
    Money price;  // the order amount

    void backToRootViewController() override {
        if (auto nav = navigationController()) nav->popToRootViewController(true);
    }
};
