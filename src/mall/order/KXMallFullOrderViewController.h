/*
 * Declares a screen that acts as data source and delegate of its own table and as the delegate of
 * the views and pickers around it. Those callbacks meet in a few shared fields: storeList holds
 * what the member edits, adressInfo the destination, and submitting and submitted decide whether
 * an order may still be sent. Overrides that change a group or the address refresh the table, and
 * the totals where money may have changed.
 */
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "HttpKit/Cart/KXMallCartShopInfo.h"
#include "HttpKit/Order/KXMallOrderSummary.h"
#include "HttpKit/Order/KXMallSubmitOrderRequest.h"
#include "HttpKit/User/KXAddressInfo.h"
#include "HttpKit/User/KXGetAdressListRequest.h"
#include "address/DeliverAdreeDelegate.h"
#include "core/Money.h"
#include "kit/KXMallViewBaseController.h"
#include "mall/order/KXExpressSelectViewController.h"
#include "mall/order/KXMallFullOrderSectionView.h"
#include "mall/order/KXMallFullOrderToolView.h"
#include "mall/order/KXMallOrderExpandSectionView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

// "确定订单": the delivery address, the chosen goods by store (foldable), each store's delivery
// option and message, the totals, and "确认", which places the order; then the cashier or the order
// list. Opened by the cart with its ticked lines and by the product detail's buy-now with one store
// group of one line.
class KXMallFullOrderViewController : public KXMallViewBaseController,
                                      public KXMallFullOrderSectionDelegate,
                                      public KXMallOrderExpandSectionViewDelegate,
                                      public DeliverAdreeDelegate,
                                      public KXMallFullOrderToolViewDelegate,
                                      public KXExpressSelectViewControllerDelegate,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ui::TextFieldDelegate {
    FND_CREATE(KXMallFullOrderViewController)
public:
    KXMallFullOrderViewController();
    ~KXMallFullOrderViewController() override;

    // The groups are shared and edited in place: fold flag, delivery option and message are
    // written into them, so another holder of the same groups sees the changes.
    std::vector<std::shared_ptr<KXMallCartShopInfo>> storeList;
    // Null until the address list answers or the member picks one.
    std::shared_ptr<KXAddressInfo> adressInfo;
    // Filled from the reply that confirms the order; goPay does nothing while it is null.
    std::shared_ptr<KXMallOrderSummary> orderGoods;
    // Store headers by table section, so keys start at 1. They are created on first request and
    // kept for the life of the screen.
    std::map<int, std::shared_ptr<KXMallFullOrderSectionView>> sectionsView;
    std::shared_ptr<ui::AlertView> goodsAdressAlert;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXMallFullOrderToolView> toolView;
    std::shared_ptr<KXMallOrderExpandSectionView> expandView;
    std::shared_ptr<KXGetAdressListRequest> addressRequest;
    std::shared_ptr<KXMallSubmitOrderRequest> submitRequest;
    // The money last worked out by calculateTotal, the same value the bottom bar received.
    Money totalQueryAmount;
    bool submitting = false;  // "确认" waits for the reply
    bool submitted = false;   // the order exists: nothing submits it again
    // Draws the red frame around the address cell; set by two reply codes and cleared when a
    // different address arrives.
    bool addressAlarm = false;

    // Only stores the list, without refreshing table or totals, so it belongs before the view is
    // loaded.
    void setStoreList(std::vector<std::shared_ptr<KXMallCartShopInfo>> list) { storeList = std::move(list); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void getAdress(const std::shared_ptr<KXAddressInfo>& info) override;
    void didSelectExperss(const std::shared_ptr<KXExpressInfo>& info) override;
    void didExpandCellWithSection(int section) override;
    void didExpandAllCell(bool expand) override;
    void didCommitOrder() override;
    void calculateTotal();
    // The store's goods amount that prices its freight: its chosen lines, without any freight.
    static Money storeGoodsAmount(const KXMallCartShopInfo& group);
    void goPay();
    void checkOrders();

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override;
    double heightForFooterInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    void answerSubmission(const RequestResult& result, const std::optional<fnd::Error>& error);
    // Swaps this screen for the next one on the navigation stack; does nothing outside a
    // navigation controller.
    void leaveFor(const std::shared_ptr<ui::ViewController>& next);
};
