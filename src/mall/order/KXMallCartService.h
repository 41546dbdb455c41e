#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Cart/KXGetCartGoodsAmountRequest.h"
#include "HttpKit/Cart/KXGetShoppingCarRequest.h"
#include "HttpKit/Cart/KXMallCartShopDropRequest.h"
#include "HttpKit/Cart/KXMallCartShopUpdateRequest.h"
#include "HttpKit/Cart/KXPromoteSellingRequest.h"
#include "HttpKit/Product/KXMallGoodDetailRequest.h"
#include "mall/order/KXMallCartModel.h"

// The cart screen's way to the server: one operation per call, one request object per kind. A
// call cancels the request still running in its kind's slot, so only the last call's block runs
// (the product detail is the exception: an earlier one still answers). Blocks run on the main loop.
class KXMallCartService : public fnd::Object {
public:
    FND_CREATE(KXMallCartService)
    ~KXMallCartService() override;

    using ShopList = KXMallCartModel::ShopList;
    using ListBlock = std::function<void(std::optional<ShopList> stores, std::optional<fnd::Error> error)>;
    using ResultBlock = std::function<void(bool success, std::optional<std::string> message)>;
    using DetailBlock =
        std::function<void(std::shared_ptr<KXMallGoodsDetail> detail, std::optional<std::string> message)>;
    using SpareBlock = std::function<void(std::shared_ptr<KXProductSpareAmount> spare)>;
    using CountBlock = std::function<void(int64_t count)>;

    std::shared_ptr<KXGetShoppingCarRequest> shopcarListRequest;
    std::shared_ptr<KXMallCartShopUpdateRequest> updateQuantityRequest;
    std::shared_ptr<KXMallCartShopDropRequest> dropShopcarRequest;
    std::shared_ptr<KXPromoteSellingRequest> promoteRequest;  // both pricing operations share it
    std::shared_ptr<KXMallGoodDetailRequest> getGoodDetailReq;
    std::shared_ptr<KXGetCartGoodsAmountRequest> countRequest;

    // Loads the cart: its stores, or none (with the error when the load failed).
    void getProductList(ListBlock block);
    // Prices the model's ticked lines (settle type 2) and writes the answer into the model and its
    // lines. Nothing ticked: clears every promotion value and answers YES at once.
    void getSpareInfoWithProductListCallback(const std::shared_ptr<KXMallCartModel>& model, ResultBlock block);
    // Sets a line's quantity, or with a new SKU id replaces its SKU.
    void updateProductWithQuantityNewSKUCallback(const std::shared_ptr<KXMallCartProduct>& line, int64_t quantity,
                                                 const std::optional<std::string>& newSKU, ResultBlock block);
    void dropProductCallback(const std::shared_ptr<KXMallCartProduct>& line, ResultBlock block);
    // Loads the line's product for the size sheet, under the loading indicator.
    void getProductDetailCartProductCallback(const std::shared_ptr<KXMallCartProduct>& line, DetailBlock block);
    // Prices one SKU and quantity (settle type 2); an empty SKU id sends nothing and never answers.
    void getPromotionInfoWithSKUQuantityCallback(const std::optional<std::string>& skuId, int64_t quantity,
                                                 SpareBlock block);
    // Sends nothing and never answers.
    void getPromotionInfoWithProductListCallback(const KXMallCartModel::LineList& list, ResultBlock block);
    void getCartCount(CountBlock block);
    // Cancels every running request; the change, load, delete and pricing slots are emptied.
    void cancel();

private:
    static void cancelSlot(const std::shared_ptr<RWBaseRequest>& request) {
        if (request) request->cancel();
    }
};
