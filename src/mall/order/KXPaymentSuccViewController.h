#pragma once
#include <memory>
#include <string>

#include "HttpKit/User/KXAddressInfo.h"
#include "core/Money.h"
#include "kit/KXCustomNavItemViewController.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/TableView.h"

class KXShareInfoReq;
class KXMallProductManager;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// The page after a paid mall order: the parcel is on its way, the yuan the cash coupons saved, a
// button that shares the saving, and the reminder to check the parcel. Back goes to the root.
class KXPaymentSuccViewController : public KXCustomNavItemViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public KXMallProductListCellDelegate,
                                    public sdk::ShareServiceDelegate {
    FND_CREATE(KXPaymentSuccViewController)
public:
    static constexpr const char* kReminder =
        "安全提醒：尊敬的会员：商品签收前务必先核对件数和拆包检查，万一有商品破损，货不对版，数量不符请直接拒收!";
    KXPaymentSuccViewController();
    ~KXPaymentSuccViewController() override;

    // Set by the cashier.
    std::string orderCode;
    Money point;  // cash coupons used on the order: the yuan saved
    std::shared_ptr<KXAddressInfo> adressInfo;
    Money price;  // the order amount

    bool isShare = false;
    std::shared_ptr<KXShareInfoReq> getShareInfoReq;
    std::shared_ptr<KXMallProductManager> productManager;
    std::optional<std::string> goodsId;
    std::shared_ptr<ui::ImageView> guide;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Label> saveDescLab;
    std::shared_ptr<ui::Button> shareBtn;

    // "锦葵坊又帮您省了%d元，..." of the whole yuan saved.
    std::string saveText() const;
    // The share price: the coupons as a plain decimal ("120", "12.5", "35.8").
    std::string sharePrice() const;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backToRootViewController() override;
    void updateSaveInfo();
    void shareEvent() { getShareInfo(); }
    void getShareInfo();
    void dismissGuideImage();
    void checkProductDetail(const std::shared_ptr<fnd::Object>& entry) override;
    void didCloseShareSheet() override { isShare = false; }

    int numberOfRowsInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return nullptr;
    }
};
