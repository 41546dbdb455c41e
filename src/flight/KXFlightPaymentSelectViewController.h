/*
 * Keeps the data of one flight purchase together with the order made from it, and serves as data
 * source and delegate of its own two-row table. The purchase fields are inputs that the class
 * reads but does not change, so they must be filled before a row is tapped. The order, its request
 * and the busy flag are working state, written as the order is placed.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Flight/KXFlightDetailInfo.h"
#include "HttpKit/Flight/KXFlightOrder.h"
#include "HttpKit/Flight/KXFlightOrderRequest.h"
#include "HttpKit/Traveller/KXPassengers.h"
#include "HttpKit/User/KXAddressInfo.h"
#include "core/Money.h"
#include "flight/KXFlightBaseViewController.h"
#include "payment/FlightWapPayDelegate.h"
#include "platform/ui/TableView.h"

// "支付方式" of a partner-issued cabin: by credit card, or on the partner's web page. The order
// is placed once on this screen and kept: both ways then pay that one order.
class KXFlightPaymentSelectViewController : public KXFlightBaseViewController,
                                            public FlightWapPayDelegate,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate {
    FND_CREATE(KXFlightPaymentSelectViewController)
public:
    ~KXFlightPaymentSelectViewController() override;

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXFlightSKU> cabin;
    std::shared_ptr<KXFlightDetailInfo> flight;
    std::vector<std::shared_ptr<KXPassengers>> passengers;
    // Null means no journey document is asked for with the order.
    std::shared_ptr<KXAddressInfo> invoiceAdds;
    // The value 3 adds the user's enterprise id to the order request.
    int64_t spendPattern = 1;
    std::string phoneNumber;
    Money totalPrice;
    // Null until a reply with a usable order code arrives; this class does not clear it
    // afterwards.
    std::shared_ptr<KXFlightOrder> order;
    // Held beyond orderFlight so that the destructor can cancel it.
    std::shared_ptr<KXFlightOrderRequest> orderRequest;
    bool ordering = false;

    void loadView() override;
    void viewDidLoad() override;

    void payByCard();
    void wapPayment();
    void orderFlight();
    void orderFlightResult(const std::shared_ptr<KXFlightOrder>& placed, const std::optional<fnd::Error>& error);
    void didPaymentResult(bool success) override;

    // Row 0 is the card and row 1 the web page; a third row would be drawn and handled as the web
    // page.
    int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    // Must equal the height of the view built in viewForHeaderInSection.
    double heightForHeaderInSection(ui::TableView&, int) override { return 45; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
};
