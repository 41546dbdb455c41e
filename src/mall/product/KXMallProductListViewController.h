#pragma once
#include <memory>
#include <string>

#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "kit/PlaceholderScreen.h"

// The product list screen; stands in until the product list lands.
class KXMallProductListViewController : public PlaceholderScreen {
    FND_CREATE(KXMallProductListViewController)
public:
    KXMallProductListViewController() : PlaceholderScreen("商品列表") {}
    std::shared_ptr<KXMallSearchGoodsRequest> getSearchDataReq;

protected:
    std::string openedWith() const override {
        if (!getSearchDataReq) return {};
        return "searchType=" + getSearchDataReq->searchType.value_or("") +
               "\nstoreId=" + getSearchDataReq->storeId.value_or("");
    }
};
