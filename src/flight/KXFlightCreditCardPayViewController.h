/*
 * Declares the card payment form, which serves as its own table source, text field delegate and
 * target of three pickers. Whoever opens it fills in the trip, contact, price and, where there is
 * one, the order. Editing and picker callbacks then fill the card members, and creatitCradPayment
 * reads both groups to build its request. The requests are kept as members so that the destructor
 * can cancel them.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Flight/KXFlightCreditCardPayRequest.h"
#include "HttpKit/Flight/KXFlightDetailInfo.h"
#include "HttpKit/Flight/KXFlightOrder.h"
#include "HttpKit/Flight/KXFlightOrderRequest.h"
#include "HttpKit/Member/KXCardType.h"
#include "HttpKit/Traveller/KXPassengers.h"
#include "HttpKit/User/KXAddressInfo.h"
#include "core/Money.h"
#include "flight/KXFlightBaseViewController.h"
#include "kit/widgets/KXMonthPickerView.h"
#include "payment/card/KXBankViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "traveller/TravellerPickers.h"

namespace ui {
// Named only, so users of this header do not pull in the button's own header.
class Button;
}

// "支付": a credit card pays a partner-issued cabin. Without an order it places the ticket order
// with the card; with the order the payment choice already placed it pays that order. The card
// fields leave the device only DES-encrypted and are never stored.
class KXFlightCreditCardPayViewController : public KXFlightBaseViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public ui::TextFieldDelegate,
                                            public KXMonthPickerViewDelegate,
                                            public KXBankViewControllerDelegate,
                                            public KXTravellerPickListener {
    FND_CREATE(KXFlightCreditCardPayViewController)
public:
    KXFlightCreditCardPayViewController();
    ~KXFlightCreditCardPayViewController() override;

    std::shared_ptr<KXFlightSKU> cabin;
    std::shared_ptr<KXFlightDetailInfo> flight;
    std::vector<std::shared_ptr<KXPassengers>> passengers;
    std::shared_ptr<KXAddressInfo> invoiceAdds;
    // The form acts on the value 3 alone, which adds the member's enterprise id to a new order.
    int64_t spendPattern = 1;
    std::string phoneNumber;
    // Read once, when viewDidLoad builds the footer, so it has to be set before that.
    Money totalPrice;
    // The order the payment choice placed earlier, if any: the card pays it.
    std::shared_ptr<KXFlightOrder> order;

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXCreditCardInfo> creditInfo;
    // Held by value and preset in the constructor, so there is a certificate type from the start.
    KXCardType cardInfo;
    std::shared_ptr<KXMonthPickerView> datePicker;
    // Absent and empty both count as not filled in. cardNumber is stored without blanks, and
    // cardValidDate with its slash, as in "2027/03".
    std::optional<std::string> cardNumber, cardLastNumber, cardUserName, cardCode, cardValidDate, IDCards;
    // While true, creatitCradPayment returns at once.
    bool submitting = false;
    std::shared_ptr<KXFlightOrderRequest> orderRequest;
    std::shared_ptr<KXFlightCreditCardPayRequest> payRequest;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // The tag is the row of the tapped info button.
    void checkInfo(int tag);
    void selectCardVaildDate();
    void creatitCradPayment();
    // Pass an error to show its domain as the message, or an empty optional for success, which
    // leaves the screen once the alert is closed.
    void orderFlightResult(const std::optional<fnd::Error>& error);

    void didSelectDate(fnd::Date date) override;
    void didSelectBankInfo(const std::shared_ptr<KXCreditCardInfo>& info) override;
    void didSelectCardtype(const KXCardType& type) override;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // Must match the entries of kCardRows and of the scroll offsets in the .cpp, which are indexed
    // by row; a larger count would read past their ends.
    int numberOfRowsInSection(ui::TableView&, int) override { return 7; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

private:
    // The validation message of the first missing field, or nothing.
    std::optional<std::string> missingField() const;
    std::shared_ptr<ui::View> makeHeader(double width);
    std::shared_ptr<ui::View> makeFooter(double width);
    // The pointer is good only as long as this screen lives, and is nullptr for rows without a
    // field.
    std::optional<std::string>* fieldOfTag(int tag);
};
