#pragma once
#include <memory>

#include "HttpKit/Mall/KXActivityGoodsRequest.h"
#include "kit/PlaceholderScreen.h"

// The activity product list; stands in until the activity pages land.
class KXActivityProductListViewController : public PlaceholderScreen {
    FND_CREATE(KXActivityProductListViewController)
public:
    KXActivityProductListViewController() : PlaceholderScreen("活动商品") {}
    std::shared_ptr<KXActivityGoodsRequest> getDataReq;

protected:
    std::string openedWith() const override {
        return getDataReq ? "activity " + getDataReq->paramStr.value_or("") : std::string();
    }
};
