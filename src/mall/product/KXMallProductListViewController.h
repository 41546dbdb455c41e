#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Mall/KXActivityGoodsRequest.h"
#include "HttpKit/Mall/KXMallMoreGoodsRequest.h"
#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "kit/PlaceholderScreen.h"

// The product list screen; stands in until the product list lands.
class KXMallProductListViewController : public PlaceholderScreen {
    FND_CREATE(KXMallProductListViewController)
public:
    KXMallProductListViewController() : PlaceholderScreen("商品列表") {}
    std::shared_ptr<KXMallSearchGoodsRequest> getSearchDataReq;
    std::shared_ptr<KXActivityGoodsRequest> getActiveDataReq;
    std::shared_ptr<KXMallMoreGoodsRequest> getMoreGoodsReq;
    std::optional<std::string> curSearchCategoryId;
    bool showRecommendGoods = false;
    int64_t style = 0;

protected:
    std::string openedWith() const override {
        std::string out;
        if (getSearchDataReq)
            out += "searchType=" + getSearchDataReq->searchType.value_or("") + "\n" +
                   getSearchDataReq->paramStr.value_or("") + "\n" +
                   (getSearchDataReq->storeId ? "storeId=" + *getSearchDataReq->storeId + "\n" : std::string());
        if (getActiveDataReq) out += "activity " + getActiveDataReq->paramStr.value_or("") + "\n";
        if (getMoreGoodsReq) out += "boardCode=" + getMoreGoodsReq->boardCode.value_or("") + "\n";
        if (showRecommendGoods) out += "showRecommendGoods\n";
        if (style) out += "style=" + std::to_string(style) + "\n";
        if (!out.empty()) out.pop_back();
        return out;
    }
};
