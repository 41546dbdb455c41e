#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Flight/KXFlightDetailInfo.h"
#include "HttpKit/Traveller/KXPassengers.h"
#include "HttpKit/User/KXAddressInfo.h"
#include "core/Money.h"
#include "kit/PlaceholderScreen.h"

// The payment choice of a partner-issued cabin; stands in until the partner's payment screens land.
// It keeps what the order form hands over.
class KXFlightPaymentSelectViewController : public PlaceholderScreen {
    FND_CREATE(KXFlightPaymentSelectViewController)
public:
    KXFlightPaymentSelectViewController() : PlaceholderScreen("选择支付方式") { navbarTheme = 2; }
    std::shared_ptr<KXFlightSKU> cabin;
    std::shared_ptr<KXFlightDetailInfo> flight;
    std::vector<std::shared_ptr<KXPassengers>> passengers;
    int64_t spendPattern = 1;
    std::string phoneNumber;
    Money totalPrice;
    std::shared_ptr<KXAddressInfo> invoiceAdds;

protected:
    std::string openedWith() const override {
        return "passengers=" + std::to_string(passengers.size()) + "\ntotalPrice=" + totalPrice.text();
    }
};
