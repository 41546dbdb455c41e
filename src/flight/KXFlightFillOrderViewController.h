/*
 * Holds the order form's data, its widgets and its running requests in one object, which is also
 * its own table source and the receiver of callbacks from its cells, pickers and text fields.
 * Input from all of these can therefore reach the same fields without a separate model. Amounts
 * are kept as Money values apart from the labels that show them, so a changed amount shows only
 * once its label is written again. The table has a fixed number of sections, while the rows in
 * them are counted on request.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Flight/KXFlightBookingChecks.h"
#include "HttpKit/Flight/KXFlightDetailInfo.h"
#include "HttpKit/Flight/KXFlightListSummary.h"
#include "HttpKit/Flight/KXFlightOrderRequest.h"
#include "HttpKit/Flight/KXFlightRTRules.h"
#include "address/DeliverAdreeDelegate.h"
#include "core/KXUserInfo.h"
#include "core/Money.h"
#include "flight/KXFlightBaseViewController.h"
#include "flight/KXFlightOrderFormCells.h"
#include "flight/KXFlightPassengerCell.h"
#include "kit/widgets/KXPickerToolView.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "traveller/KXPassengerDelegate.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The booking of one cabin of one flight: passengers from the member's travellers, a contact phone,
// an enterprise member's spend type and the voucher's delivery; the bottom bar keeps the total, and
// the submit button places the ticket order for the cashier (or, for a partner-issued cabin, goes
// on to the partner's payment choice).
class KXFlightFillOrderViewController : public KXFlightBaseViewController,
                                        public KXPassengerDelegate,
                                        public KXPickerToolViewDelegate,
                                        public KXFlightOrderCabinInfoCellDelegate,
                                        public KXFlightPassengerCellDelegate,
                                        public DeliverAdreeDelegate,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public ui::TextFieldDelegate {
    FND_CREATE(KXFlightFillOrderViewController)
public:
    KXFlightFillOrderViewController();
    ~KXFlightFillOrderViewController() override;

    // The constructor takes no arguments, so the flight and the cabin are handed over through
    // these fields. The pointers are shared: a change made to one of these objects is seen by
    // whoever else holds it.
    std::shared_ptr<KXFlightListSummary> flightSummary;
    std::shared_ptr<KXFlightSKU> orgCabin;
    std::shared_ptr<KXFlightDetailInfo> flight;

    // The entries are shared objects too, so an edit made through another pointer to the same
    // passenger shows here without replacing the entry.
    std::vector<std::shared_ptr<KXPassengers>> passengers;
    std::string phoneNumber;
    // Starts at 1 rather than 0, so an untouched choice has a value of its own; test for 1 to find
    // it, not for zero.
    int64_t spendPattern = 1;  // 1 not chosen, 2 personal, 3 the enterprise's
    bool needInvoice = false, showNeedInvoice = false;
    // Null while no address has been set, so it needs a check before it is read.
    std::shared_ptr<KXAddressInfo> address;
    bool isExpand = false;
    bool isOrder = false;
    std::shared_ptr<KXFlightRTRules> rules;
    std::shared_ptr<KXFlightSKUStock> childStockInfo;
    // Both start at 2000 cents, that is 20.00, and not at zero. A sum that reads them before they
    // are assigned counts 20.00, so zero can't serve as the sign that no price has arrived.
    Money journeyPrice = Money::fromCents(2000), journeyPoint = Money::fromCents(2000);
    double prevContentOffsetY = 0;
    // The requests are members so that each object outlives the method that starts it. Assigning a
    // new one drops this form's hold on the one before.
    std::shared_ptr<KXFlightStockReqeust> stockRequest;
    std::shared_ptr<KXFlightGetJourneyPriceReq> journeyPriceReq;
    std::shared_ptr<KXFlightOrderRequest> orderRequest;
    bool stockChecking = false;

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::TextField> phoneTextFeild;
    // The third of these is a label in spite of its name; the amount itself is kept in
    // totalReturn.
    std::shared_ptr<ui::Label> priceLab, pointLab, returnAmount;
    std::shared_ptr<ui::Button> orderBtn, contactBtn;
    std::shared_ptr<KXPickerToolView> pickerView, spPickerView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<KXUserInfo> userInfo();
    bool isEnterpriseMember();
    bool partnerIssued() const;
    void getCabinRules();
    void getChildrenTicketInfo();
    bool checkPassengersCountOver();
    void addNewPassenger();
    void selectFromAddressBook();
    void openPassenger(size_t index);
    void showSpendPicker();

    // Price and submission.
    void updatePriceInfo();
    void getJourneyPrice();
    std::string fareText(const std::shared_ptr<KXPassengers>& p);
    void orderFlight();
    // The order is a pointer and the error is optional, so either can be absent; look at both
    // before using the order.
    void orderFlightResult(const std::shared_ptr<KXFlightOrder>& order, const std::optional<fnd::Error>& error);

    // What the bottom bar shows.
    Money totalPrice, totalPoints, totalReturn;

    // The callbacks from here on are marked override, so a signature changed in one of the
    // delegate interfaces stops the build instead of leaving a method that is never called.
    void didSelectPassengers(const std::vector<std::shared_ptr<KXPassengers>>& list) override;
    void didUpdateWithPassenger(const std::shared_ptr<KXPassengers>& p) override;
    void deletePassengerCellForIndexPath(const ui::IndexPath& ip) override;
    void childUpdateBuyTicketType(const std::shared_ptr<KXPassengers>& p) override;
    void cellExpand(bool expanded) override;
    // The form holds two pickers of this type and has one callback for them, so the sheet passed
    // in is what tells which of them has finished.
    void selectComplete(KXPickerToolView& sheet) override;
    void getAdress(const std::shared_ptr<KXAddressInfo>& info) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    // Row count, cell, height and selection must agree on the same row layout for each section.
    // When a row is added or made conditional, change them together, or a tap or a height lands on
    // the wrong row.
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override;
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    int enterpriseRows();
    int addressRows();
    bool childPricesMissing();
    std::shared_ptr<ui::TableViewCell> invoiceCell(ui::TableView& table, const std::string& title,
                                                   const std::string& detail, bool arrow);
    bool dragging_ = false;
    std::shared_ptr<KXUserInfo> userInfo_;
};
