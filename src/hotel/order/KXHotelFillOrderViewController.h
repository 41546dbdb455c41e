#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Hotel/KXHotelInfoDetail.h"
#include "HttpKit/Hotel/KXHotelInvoiceModel.h"
#include "HttpKit/Hotel/KXHotelOrderCancelRequest.h"
#include "HttpKit/Hotel/KXHotelOrderDetailRequest.h"
#include "HttpKit/Hotel/KXHotelOrderRequest.h"
#include "HttpKit/Hotel/KXHotelSKU.h"
#include "HttpKit/Hotel/KXHotelValidRequest.h"
#include "core/KXUserInfo.h"
#include "core/Money.h"
#include "hotel/KXHotelViewBaseController.h"
#include "hotel/order/KXHotelOrderFormCells.h"
#include "hotel/order/KXSpecialRequestViewController.h"
#include "kit/widgets/KXPickerToolView.h"
#include "platform/ui/TableView.h"
#include "traveller/KXPassengerDelegate.h"

// The booking of one rate of one hotel for one stay: rooms, one guest per room from the member's
// travellers, the contact, the latest arrival, an enterprise member's spend type, a special request
// and, for the partner's prepaid rates, an invoice. Every change of rooms, arrival or invoice asks the
// server again for stock, total and guarantee; the order button goes on to the card guarantee or
// places the order (then the cashier for a prepaid order awaiting payment, else the submitted page).
class KXHotelFillOrderViewController : public KXHotelViewBaseController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public KXHotelFillUserInfoCellDelegate,
                                       public KXPassengerDelegate,
                                       public KXPickerToolViewDelegate,
                                       public KXSpecialRequestViewControllerDelegale {
    FND_CREATE(KXHotelFillOrderViewController)
public:
    KXHotelFillOrderViewController();
    ~KXHotelFillOrderViewController() override;

    // Set by the opener.
    std::shared_ptr<KXHotelInfoDetail> hotelInfo;
    std::shared_ptr<KXHotelSKU> roomInfo;
    std::string checkInDate, checkOutDate;
    bool isPrePay = false;  // the opener's word; the form reads the rate's own flag

    // The form.
    int64_t quantity = 1;
    std::vector<std::shared_ptr<KXPassengers>> hotelGuest;
    std::string contact, phone, email;
    std::optional<std::string> lastArrivalTime;
    std::string arrivalTimeShow;
    std::vector<std::string> times{"18:00之前", "22:00之前", "23:59之前", "凌晨06:00之前"};
    int64_t spendPattern = 1;  // 1 not chosen, 2 personal, 3 the enterprise's
    std::string spacialContent;
    std::shared_ptr<KXHotelInvoiceModel> invoiceModel;
    Money amountBeforeTax;
    Money guaranteeAmount;  // what the card holds, as the last check gave it
    std::string orderSpecial;
    bool guarantee = false;
    bool isEdit = false;
    bool isOrdering = false;

    // Where the last stock check stands: the total and the guarantee are known only after a success.
    enum class StockState { Checking, Valid, Failed };
    StockState stockState = StockState::Checking;
    bool orderAfterCheck = false;  // the order button was pressed while a check was in flight
    // The order this form placed and the booking it was placed for: a further press opens it again
    // while the form still shows that booking, and replaces it (cancelled first) once it does not.
    std::shared_ptr<KXHotelOrderBase> placedOrder;
    std::string placedBooking;
    bool orderOutcomeUnknown = false;  // the server took the order without naming it
    bool guaranteedPlaced = false;     // the card page placed this booking

    std::shared_ptr<KXHotelValidRequest> orderVaildRequest;
    std::shared_ptr<KXHotelOrderRequest> orderRequest;
    std::shared_ptr<KXHotelOrderDetailRequest> placedReadRequest;
    std::shared_ptr<KXHotelOrderCancelRequest> placedCancelRequest;
    std::shared_ptr<KXPickerToolView> pickerView, spPickerView;
    std::shared_ptr<KXHotelFillOrderFooterView> tableFooterView;
    std::shared_ptr<KXHotelPaymentFootView> paymentView;
    std::shared_ptr<ui::TableView> tableView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    void backToRootViewController() override;

    std::shared_ptr<KXUserInfo> userInfo();
    bool isEnterpriseMember();
    bool rateIsPrePay() const;
    bool showsInvoiceRow() const;
    const std::string& arrivalTime() const;
    void initDefLateArrivalTime();
    void updatePriceInfo();
    void orderHotel();

    // Stock and guarantee.
    void verifyOrderVaild();
    void updateRoomSaleStatusWithReponse(const std::shared_ptr<KXHotelValidResponse>& reply,
                                         const std::optional<fnd::Error>& error);
    // Submission.
    void submitOrder();
    void showOrderResult(const std::shared_ptr<KXHotelOrderBase>& order, const std::optional<fnd::Error>& error);
    // Everything of the booking an order is placed from, as one text.
    std::string bookingShown();
    // The placed order read again: forgotten once it closed or was cancelled, else to the cashier
    // with what is still due while the form shows its booking, or replaced once the form changed.
    void readPlacedOrder();
    // The placed order cancelled (what went towards it given back), then the form's booking placed.
    void replacePlacedOrder();

    // Rows.
    void showRoomPicker();
    void showArrivalPicker();
    void showSpendPicker();
    void openSpecialRequest();
    void openInvoice();
    void openTravellers();
    void applyPickedContact(const std::string& name, const std::optional<std::string>& organization,
                            const std::vector<std::string>& phones);

    // Callbacks.
    void displayAllContacts() override;
    void cellBecomeFirstResponder(ui::TableViewCell& cell) override;
    void didSelectHotelPassenger() override;
    void didNameInputComplete(ui::TableViewCell& cell) override;
    void didSelectPassengers(const std::vector<std::shared_ptr<KXPassengers>>& list) override;
    void selectComplete(KXPickerToolView& sheet) override;
    void specialInputComplete(const std::string& text) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    double heightForFooterInSection(ui::TableView&, int) override { return 10; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    // Row numbers of section 2.
    int spendRow();  // -1 for members who are not enterprise members
    int specialRow();
    int invoiceRow();  // -1 without the invoice row

private:
    void setOrderTitle(const std::string& title);
    void resignContactFields();
    std::shared_ptr<KXUserInfo> userInfo_;
};
