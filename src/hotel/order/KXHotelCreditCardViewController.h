#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Hotel/KXHotelInfoDetail.h"
#include "HttpKit/Hotel/KXHotelOrderRequest.h"
#include "HttpKit/Hotel/KXHotelSKU.h"
#include "HttpKit/Traveller/KXPassengers.h"
#include "core/Money.h"
#include "hotel/KXHotelViewBaseController.h"
#include "kit/widgets/KXMonthPickerView.h"
#include "payment/card/KXBankViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

// "担保": a booking the hotel holds by credit card. The member enters one card; the page checks it,
// encrypts every card field and places the order itself. Success ends in an alert that returns
// to the hotel list; the card fields are never stored.
class KXHotelCreditCardViewController : public KXHotelViewBaseController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public ui::TextFieldDelegate,
                                        public KXMonthPickerViewDelegate,
                                        public KXBankViewControllerDelegate {
    FND_CREATE(KXHotelCreditCardViewController)
public:
    KXHotelCreditCardViewController();
    ~KXHotelCreditCardViewController() override;

    // The booking, handed over by the booking form.
    std::shared_ptr<KXHotelInfoDetail> hotelInfo;
    std::shared_ptr<KXHotelSKU> roomInfo;
    std::string checkInDate, checkOutDate;
    int64_t quantity = 1;
    Money price;                        // the total the booking form showed
    Money guaranteeAmount;              // what the card holds (the first night); the total when not told
    std::function<void()> orderPlaced;  // told once the order is placed
    std::string contact, phoneNumber;
    std::vector<std::shared_ptr<KXPassengers>> hotelGuest;
    std::string spacialContent;
    std::string arrivalTime, lastArrivalTime;
    int64_t spendPattern = 1;

    // The card.
    std::shared_ptr<KXCreditCardInfo> creditInfo;
    std::optional<std::string> cardNumber, cardValidDate, cardCode, cardUserName, holderMobile, IDCards;

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXMonthPickerView> datePicker;
    std::shared_ptr<KXHotelOrderRequest> orderRequest;
    bool isLoading = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;

    void hotelGuarantee();
    void guaranteeFinisthed(const std::optional<fnd::Error>& error);
    void checkInfo(int tag);
    void selectCardVaildDate();

    void didSelectDate(fnd::Date date) override;
    void didSelectBankInfo(const std::shared_ptr<KXCreditCardInfo>& info) override;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    int numberOfRowsInSection(ui::TableView&, int) override { return 7; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double heightForFooterInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    // The text of the first entry that fails its check, or nothing.
    std::optional<std::string> invalidEntry() const;

private:
    std::shared_ptr<ui::View> makeFooter(double width);
    std::optional<std::string>* entryOfTag(int tag);
};
