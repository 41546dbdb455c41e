#pragma once
#include <memory>
#include <string>

#include "HttpKit/Local/BusinessdetailInfo.h"
#include "kit/PlaceholderScreen.h"

// Payment after consumption at a merchant; stands in until the local orders land.
class ConfirmPayViewController : public PlaceholderScreen {
    FND_CREATE(ConfirmPayViewController)
public:
    ConfirmPayViewController() : PlaceholderScreen("买单") {}
    std::shared_ptr<BusinessdetailInfo> businessdetailInfo;
    void setBusinessdetailInfo(std::shared_ptr<BusinessdetailInfo> info) { businessdetailInfo = std::move(info); }

protected:
    std::string openedWith() const override {
        return "MerId=" + (businessdetailInfo ? businessdetailInfo->MerId.value_or("") : std::string());
    }
};
