#pragma once
#include <memory>
#include <string>

#include "HttpKit/Flight/KXFlightDetailInfo.h"
#include "HttpKit/Flight/KXFlightListSummary.h"
#include "kit/PlaceholderScreen.h"

// The flight order form; stands in until the booking screens land. It keeps what the cabin list
// hands over: the flight, the chosen cabin and the loaded detail.
class KXFlightOrderViewController : public PlaceholderScreen {
    FND_CREATE(KXFlightOrderViewController)
public:
    KXFlightOrderViewController() : PlaceholderScreen("填写订单") { navbarTheme = 2; }
    std::shared_ptr<KXFlightListSummary> flightSummary;
    std::shared_ptr<KXFlightSKU> orgCabin;
    std::shared_ptr<KXFlightDetailInfo> flight;

protected:
    std::string openedWith() const override {
        std::string text;
        if (flightSummary) text += "flightNo=" + flightSummary->flightNo.value_or("") + "\n";
        if (orgCabin) text += "productSKUId=" + orgCabin->productSKUId.value_or("") + "\n";
        if (orgCabin) text += "price=" + orgCabin->price.value_or("");
        return text;
    }
};
