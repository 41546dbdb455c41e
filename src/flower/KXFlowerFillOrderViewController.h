#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "HttpKit/Flower/KXFlowerCityInfo.h"
#include "HttpKit/Flower/KXFlowerDetailInfo.h"
#include "HttpKit/Flower/KXFlowerFinishOrderRequest.h"
#include "HttpKit/Flower/KXFlowerGetOrderInfoRequest.h"
#include "HttpKit/Flower/KXFlowerOrderRequests.h"
#include "core/KXUserInfo.h"
#include "flower/KXFlowerFillMessageViewController.h"
#include "flower/KXFlowerFullBuyerViewController.h"
#include "flower/KXFlowerSetAddressViewController.h"
#include "flower/KXFolwerViewBaseController.h"
#include "kit/ScreenResult.h"
#include "kit/loading/KXBaseLineCell.h"
#include "kit/widgets/KXPickerToolView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The delivery-day row: caption on the left, the day on the right.
class KXFolwerDeliveryDateCell : public KXBaseLineCell {
public:
    explicit KXFolwerDeliveryDateCell(const std::string& reuseIdentifier = "deliveryDateCellId");
    void layoutSubviews() override;
};

// A receiver or sender row: two captions and two values, the second wrapping.
class KXFlowerTranInfoCell : public KXBaseLineCell {
public:
    explicit KXFlowerTranInfoCell(const std::string& reuseIdentifier = "orderSettingCellId");
    const std::shared_ptr<ui::Label>& nameLabel();
    const std::shared_ptr<ui::Label>& descLabel();
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> nameLabel_, descLabel_;
};

// "填写订单": the flower order form. Delivery day, receiver, sender, card message and, for an
// enterprise member, who pays; "提交订单" creates the order and the cashier takes it from there.
// Pressed again (back from the cashier), it reads the order it placed: while that order awaits
// payment and the form is as it was, the cashier opens again for what is still due; once the order
// closed or the form changed, a new order is placed (an open order of a changed form cancelled first).
class KXFlowerFillOrderViewController : public KXFolwerViewBaseController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public KXFlowerFillMessageViewControllerDelegate,
                                        public KXFlowerFullBuyerDelegate,
                                        public KXFolwerSetAdressDelegate,
                                        public KXPickerToolViewDelegate,
                                        public ui::AlertViewDelegate {
    FND_CREATE(KXFlowerFillOrderViewController)
public:
    KXFlowerFillOrderViewController();
    ~KXFlowerFillOrderViewController() override;

    std::shared_ptr<KXFlowerDetailInfo> flowerDetailInfo;
    int64_t buyTotal = 0;
    std::string deliveryDate, message;
    std::shared_ptr<KXFlowerAddressInfo> recvAddress;
    bool needSig = false;
    // The message page's "署名" as the member last left it.
    bool signatureChoice = true;
    std::string sendUserName, sendUserMobile;
    std::shared_ptr<KXFlowerOrderInfo> orderInfo;
    int64_t spendPattern = 0;  // 0 not chosen, 2 personal, 3 enterprise
    std::shared_ptr<KXPickerToolView> spPickerView;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> submitButton;
    std::shared_ptr<KXFlowerFinishOrderRequest> orderRequest;
    std::shared_ptr<KXFlowerGetOrderInfoRequest> placedReadRequest;
    std::shared_ptr<KXFlowerCancelOrderRequest> placedCancelRequest;
    // A submission, or a read or cancel of the placed order, is on its way.
    bool submitting = false;
    // The entries orderInfo was placed for, as formShown() wrote them.
    std::string placedForm;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    const std::shared_ptr<KXUserInfo>& userInfo();
    bool isEnterpriseMember();
    void initDefDate();
    void selectDeliveryDate();
    void didSelectStartDate(const std::string& day, const std::string& week);
    void completeFlowerOrderEvent();
    // The form's entries as one text: a change to any of them is a different order.
    std::string formShown();
    void flowerOrderFinished(const std::shared_ptr<KXFlowerFinishOrderResponse>& reply);
    void goToCashier();
    void showOrders();
    const std::shared_ptr<KXPickerToolView>& pickerView();

    void didFinishedMessage(const std::string& text, bool sig) override;
    void didSelectedBuyerName(const std::string& name, const std::string& mobile) override;
    void didSelectAdressInfo(const std::shared_ptr<KXFlowerAddressInfo>& info) override;
    void selectComplete(KXPickerToolView& sheet) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 30; }
    double heightForFooterInSection(ui::TableView&, int) override { return 10; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void reloadRow(int section, int row);
    void placeOrder();
    void readPlacedOrder();
    void replacePlacedOrder();
    void forgetPlacedOrder();
    void setSubmitting(bool busy);
    std::string pendingForm_;  // the entries of the submission on its way
    std::shared_ptr<KXUserInfo> userInfo_;
};
