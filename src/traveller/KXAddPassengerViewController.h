/*
 * Declares a form screen that serves as data source and delegate for its own table, text fields
 * and picker sheets. The opener sets type, delegate and, if wanted, country before the view loads,
 * because loading reads the type for the title and fills in defaults. The picker callbacks then
 * write to the public members, and addNewPassenger() turns those members and the two text fields
 * into one request.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Flight/KXFlightCity.h"
#include "HttpKit/Member/KXCardType.h"
#include "HttpKit/Traveller/KXPassengerRequests.h"
#include "kit/KXCustomNavItemViewController.h"
#include "kit/widgets/KXDatePickerView.h"
#include "kit/widgets/KXPickerToolView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "traveller/KXPassengerDelegate.h"
#include "traveller/TravellerPickers.h"

// Creates a frequent traveller: name, certificate type and number, and for a document other than the
// resident ID card also nationality, sex and birth date. The saved traveller goes to the delegate.
class KXAddPassengerViewController : public KXCustomNavItemViewController,
                                     public KXTravellerPickListener,
                                     public KXDatePickerViewDelegate,
                                     public KXPickerToolViewDelegate,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::TextFieldDelegate {
    FND_CREATE(KXAddPassengerViewController)
public:
    KXAddPassengerViewController();
    ~KXAddPassengerViewController() override;

    // Selects the title and, together with the document code, the number of rows. The value 3 also
    // lifts the demand for a card type.
    int32_t type = 1;
    std::weak_ptr<KXPassengerDelegate> delegate;
    // When this is empty, code() returns 0.
    std::optional<KXCardType> cardType;
    // Empty until a date is picked; there is no default, so a document other than the ID card
    // cannot be saved without a choice.
    std::optional<std::string> birthday;
    std::shared_ptr<KXCountryInfo> country;
    // sexDisplay is the word shown in the row and sex the "M" or "F" that is sent; they must
    // change together.
    std::string sexDisplay, sex;
    std::shared_ptr<KXPickerToolView> pickerView;
    std::shared_ptr<KXDatePickerView> datePicker;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::TextField> nameField, numberField;
    // Made at the first save and used again by later ones.
    std::shared_ptr<KXAddPassengerRequest> addRequest;
    // True while a save is running; addNewPassenger() then returns without sending.
    bool isAdding = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void setDefData();
    int code() const;
    void addNewPassenger();

    void didSelectCardtype(const KXCardType& type) override;
    void didSelectCity(const std::shared_ptr<KXCountryInfo>& city) override;
    void didSelectDate(fnd::Date date) override;
    void selectComplete(KXPickerToolView& sheet) override;

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
};
