#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Hotel/KXHotelDelOrderRequest.h"
#include "HttpKit/Hotel/KXHotelOrderCancelRequest.h"
#include "HttpKit/Hotel/KXHotelOrderDetailRequest.h"
#include "core/KXUserInfo.h"
#include "hotel/KXHotelViewBaseController.h"
#include "kit/widgets/KXMineInfoServiceCell.h"
#include "platform/ui/TableView.h"

class KXHotelPaymentFootView;

// One hotel order read fresh from the server: the order, the hotel, the guests and customer
// service. From here the member reopens the hotel, shows it on the map, calls it or the hotline,
// chats with customer service, pays a prepaid order awaiting payment, cancels an open order or
// deletes a closed one.
class KXHotelOrderDetailViewController : public KXHotelViewBaseController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public KXMineINfoServiceCellDelegate {
    FND_CREATE(KXHotelOrderDetailViewController)
public:
    KXHotelOrderDetailViewController();
    ~KXHotelOrderDetailViewController() override;

    // The opener's record (the list's own row, or the head of an order just placed).
    std::shared_ptr<KXHotelOrderBase> hotelOrder;
    std::shared_ptr<KXHotelOrderDetail> orderDetail;

    std::shared_ptr<KXHotelOrderDetailRequest> orderRequest;
    std::shared_ptr<KXHotelOrderCancelRequest> cancelRequest;
    std::shared_ptr<KXHotelDelOrderRequest> delOrderRequest;
    std::shared_ptr<KXHotelPaymentFootView> paymentView;
    std::shared_ptr<ui::TableView> tableView;
    bool handling = false;  // a cancel or delete is in flight

    void loadView() override;
    void viewDidLoad() override;

    const std::shared_ptr<KXUserInfo>& userInfo();
    bool enterprise();
    bool showsActionRow();
    const KXHotelOrderItemPO* orderItemPO() const;
    const KXHotelGuestPO* guestPO() const;
    const KXDeliveryAddressPO* deliveryAddressPO() const;
    std::string stayText() const;

    void loadOrderDetail();
    void updateTableviewWithOrderInfo(const std::shared_ptr<KXHotelOrderDetail>& detail);
    void updateToolView();
    void hotelPayment();
    void handleOrder();
    void cancelHotelOrder();
    void deleteHotelOrder();

    void openHotel();
    void openMap();
    void callHotel();
    void callCustomnerService();
    void connectOnlineCustomnerService();
    void didClickPhone() override { callCustomnerService(); }
    void didClickQQ() override { connectOnlineCustomnerService(); }

    int numberOfSectionsInTableView(ui::TableView&) override { return 4; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 5; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    std::shared_ptr<KXUserInfo> userInfo_;
};

// What of a hotel's telephone text may be dialled: its leading number (digits, "-" and "+"),
// blanks dropped; nothing when it starts with anything else.
std::string hotelDialableNumber(const std::string& telephone);
