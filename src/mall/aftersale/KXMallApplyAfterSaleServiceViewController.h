#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/AfterSale/KXApplyAfterSaleServiceReq.h"
#include "HttpKit/AfterSale/KXMallAfterSaleInfo.h"
#include "HttpKit/Order/KXMallOrderItem.h"
#include "HttpKit/User/KXAddressInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/GWPhotoBrowserViewController.h"
#include "mall/aftersale/KXMallApplyAfterSaleFooterView.h"
#include "mall/aftersale/KXMallApplyAfterSaleHeaderView.h"
#include "mall/aftersale/KXMallGetEvidencePictureCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

// The after-sale application form for one order line ("申请售后服务"), or the modification of a
// filed case ("修改售后服务"): kind, quantity, description, one to five photos and the contact.
class KXMallApplyAfterSaleServiceViewController : public KXMallViewBaseController,
                                                  public ui::TableViewDataSource,
                                                  public ui::TableViewDelegate,
                                                  public KXMallApplyAfterSaleHeaderViewDelegate,
                                                  public KXMallApplyAfterSaleFooterViewDelegate,
                                                  public KXMallGetEvidencePictureCellDelegate,
                                                  public KXAfterSaleDeletePhotoDelegate {
    FND_CREATE(KXMallApplyAfterSaleServiceViewController)
public:
    ~KXMallApplyAfterSaleServiceViewController() override;

    std::shared_ptr<KXMallOrderItem> returnGoodsInfo;
    std::optional<std::string> orderCode;
    std::shared_ptr<KXAddressInfo> addressInfo;
    bool isChange = false;
    std::shared_ptr<KXMallAfterSaleInfo> saleInfo;
    std::function<void()> updateCallback, applyCallback;
    std::shared_ptr<ui::TableView> tableView;
    std::vector<std::shared_ptr<ui::Button>> picData;
    std::shared_ptr<std::vector<gfx::Image>> picOriginalData = std::make_shared<std::vector<gfx::Image>>();
    std::shared_ptr<KXMallApplyAfterSaleHeaderView> headerView;
    std::shared_ptr<KXMallApplyAfterSaleFooterView> footerView;
    std::shared_ptr<ui::Button> submitButton;

    int64_t operationType = -1;
    unsigned quantity = 1;
    std::string problemDescription, contactName, contactMobile, regionText, streetText;
    std::shared_ptr<KXApplyAfterSaleServiceReq> request;
    bool isSubmitting = false;
    bool submitted = false;  // filed: the form only waits to leave, and files nothing more

    void setAddressInfo(const std::shared_ptr<KXAddressInfo>& info);
    // Modify mode: the case's pictures load into the grid.
    void setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void commitAfterSaleInfo();
    void updateWithResponse(const RequestResult& result, const std::optional<fnd::Error>& error);
    static gfx::Image imageThumbNailImageWith(const gfx::Image& picture);
    // Appends a picked picture (and its thumbnail button).
    void addPicture(const gfx::Image& picture);

    void chooseAfteSaleWithType(int64_t kind) override { operationType = kind; }
    void applyAfterSaleQuantity(unsigned q) override { quantity = q; }
    void applyAfterSaleProblemDescription(const std::string& text) override { problemDescription = text; }
    void beginContentOffSet() override;
    void informationOfReceiver(const std::string& text, int tag, const std::shared_ptr<KXAddressInfo>& info) override;
    void getPicFromCamera() override;
    void getPicFromPhotoAlbum() override;
    void jumpToBrowserFromIndex(unsigned index) override;
    void updatePicData(std::vector<gfx::Image>& photos) override;

    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override {
        table.deselectRowAtIndexPath(ip, true);
    }
    void scrollViewWillBeginDragging(ui::ScrollView&) override { view()->endEditing(true); }

    // What an earlier proof's slot holds: its id, and whether its picture has arrived (until then
    // the slot shows a placeholder that must never replace the real picture on the server).
    struct Slot {
        std::optional<std::string> proofId;
        bool loaded = true;
        const void* picture = nullptr;
    };
    std::vector<Slot> slots;                   // parallel to picOriginalData
    std::vector<std::string> removedProofIds;  // earlier proofs the member deleted

private:
    void openPicker(int source);
    std::shared_ptr<ui::Button> addPhotoButton();
    std::shared_ptr<ui::Button> thumbButton(const gfx::Image& picture);
    void rebuildPicData();
};
