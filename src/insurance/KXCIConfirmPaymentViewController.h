/*
 * Declares a screen that is its own table's data source and delegate, with a fixed layout of one
 * section and two rows. The opener sets the session and the order before pushing it. The table and
 * the button are made in viewDidLoad and the request on the first tap, so they are null until
 * then.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "HttpKit/Insurance/KXCIGetPaymentURLRequest.h"
#include "HttpKit/Insurance/KXCIOrderDetail.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
}

// "支付": the order's number, product, amount and cash coupons, and the way to the insurer's payment
// page. `pageFrom` 1 when the order list opened it, 0 after the order was just created.
class KXCIConfirmPaymentViewController : public KXMallViewBaseController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
    FND_CREATE(KXCIConfirmPaymentViewController)
public:
    KXCIConfirmPaymentViewController();
    ~KXCIConfirmPaymentViewController() override;

    std::string sessionid;
    std::shared_ptr<KXCIOrderDetail> order;
    int64_t pageFrom = 0;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> payBtn;
    std::shared_ptr<KXCIGetPaymentURLRequest> paymentRequest;
    // True while the payment address is being asked for; payAction returns at once when it is set.
    bool asking = false;

    void loadView() override;
    void viewDidLoad() override;
    void payAction();

    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // Row 0 is the caption and row 1 the order details, the same split cellForRowAtIndexPath
    // makes.
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override { return ip.row == 0 ? 44 : 150; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 5; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
};
