/*
 * Declares a product card controller and the delegate it reports to. One goodsId drives the card;
 * the product goes in goodsDetail, and the controller owns its two requests and its views through
 * shared pointers. It also implements the SKU cell's delegate and the gesture recognizer's
 * delegate, so the picked SKU and the touch decision both arrive here.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Cart/KXMallAddShoppingCarReq.h"
#include "HttpKit/Product/KXMallGoodDetailRequest.h"
#include "HttpKit/Product/KXMallGoodsDetail.h"
#include "mall/product/KXProductParamInfoCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

// What the product card tells the reader; each operation is optional.
class KXQrcodeResultViewControllerDelegate {
public:
    // Virtual, so that a reader destroyed through a pointer to this base runs its own destructor
    // as well.
    virtual ~KXQrcodeResultViewControllerDelegate() = default;
    virtual void resultViewControllerDidDismiss() {}
    virtual void resultViewControllerDidCheckDetail(const std::string& goodsId) {}
    virtual void resultViewControllerDidAddCart() {}
};

// The card of a scanned mall product over the whole window: picture, name, price, stock, the SKU
// choice, "加入购物车" and "更多图文详情".
class KXQrcodeResultViewController : public ui::ViewController,
                                     public KXProductParamInfoCellDelegate,
                                     public ui::GestureRecognizerDelegate {
    FND_CREATE(KXQrcodeResultViewController)
public:
    KXQrcodeResultViewController();
    ~KXQrcodeResultViewController() override;

    // Empty until set, which keeps "no product given" apart from an id that is an empty string.
    std::optional<std::string> goodsId;
    // Held weakly, so the card does not keep its reader alive; it has to be locked and tested
    // before each call, since the reader may be gone by then.
    std::weak_ptr<KXQrcodeResultViewControllerDelegate> delegate;
    std::shared_ptr<KXMallGoodsDetail> goodsDetail;
    int64_t quantity = 0;
    bool isLoading = false;
    std::shared_ptr<KXMallGoodDetailRequest> getGoodDetailReq;
    std::shared_ptr<KXMallAddShoppingCarReq> addShopCarReq;

    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::View> bottom;
    std::shared_ptr<ui::ImageView> productImage;
    std::shared_ptr<ui::Label> productNameLab, productPriceLab, productPointLab, stockLab;
    std::shared_ptr<KXProductParamInfoCell> productParamCell;
    std::shared_ptr<ui::Button> addCartBtn, detailBtn;

    // Only stores the id and starts no request; loading the product is a separate call to
    // getGoodsDetailInfo.
    void setGoodsId(std::optional<std::string> id) { goodsId = std::move(id); }
    void setDelegate(std::weak_ptr<KXQrcodeResultViewControllerDelegate> d) { delegate = std::move(d); }

    void loadView() override;
    void viewDidLoad() override;
    void showInView();
    void dismissInView();
    void getGoodsDetailInfo();
    void updateViewWithProductDetail();
    void setContentShow(bool show);
    void addProductToShopCar();
    void updateAddShopCarResult(bool success, const std::optional<fnd::Error>& error);
    void detailAction();
    void didSelectProductSKU(const std::shared_ptr<KXProductSKU>& sku) override;
    void tapAction();
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& g, const ui::Touch& touch) override;

private:
    void tellDismissed();
};
