#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Mall/KXActivityGoodsRequest.h"
#include "kit/PlaceholderScreen.h"

// The flower list of an activity or a category; stands in until the flower shop lands.
class KXFlowerSubListViewController : public PlaceholderScreen {
    FND_CREATE(KXFlowerSubListViewController)
public:
    KXFlowerSubListViewController() : PlaceholderScreen("鲜花列表") {}
    std::shared_ptr<KXActivityGoodsRequest> getActiveDataReq;
    std::optional<std::string> categoryID, categoryName;

protected:
    std::string openedWith() const override {
        if (getActiveDataReq) return "activity " + getActiveDataReq->reqParam.value_or("");
        return "categoryID=" + categoryID.value_or("") + "\ncategoryName=" + categoryName.value_or("");
    }
};
