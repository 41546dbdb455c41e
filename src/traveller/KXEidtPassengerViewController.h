/*
 * Declares an edit form built around one shared traveller record and driven by callbacks. Card
 * type, country and date choices come back through the didSelect overrides, while typed text
 * arrives through the text field overrides. The form shares ownership of its record, widgets and
 * requests, but it refers weakly to the screen it reports to.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "HttpKit/Flight/KXFlightCity.h"
#include "HttpKit/Traveller/KXPassengerRequests.h"
#include "kit/KXCustomNavItemViewController.h"
#include "kit/widgets/KXDatePickerView.h"
#include "kit/widgets/KXPickerToolView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "traveller/KXPassengerDelegate.h"
#include "traveller/TravellerPickers.h"

namespace ui {
class Button;
}

// Changes a saved traveller (the record handed in is edited in place, so openers hand a copy) and,
// in the managing mode, deletes it. A failed save or delete says so and keeps the form.
class KXEidtPassengerViewController : public KXCustomNavItemViewController,
                                      public KXTravellerPickListener,
                                      public KXDatePickerViewDelegate,
                                      public KXPickerToolViewDelegate,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ui::TextFieldDelegate {
    FND_CREATE(KXEidtPassengerViewController)
public:
    KXEidtPassengerViewController();
    ~KXEidtPassengerViewController() override;

    // Carries the same 1 to 3 mode value as the traveller list, which copies its own `type` in
    // before pushing the form.
    int32_t type = 1;
    // Weak because the list passes itself here, so it has to be locked at each use and may already
    // be gone.
    std::weak_ptr<KXPassengerDelegate> delegate;
    // The list fills this with a copy of its row's record, so changes made here don't show in the
    // list until a saved record is reported back.
    std::shared_ptr<KXPassengers> passenger;
    std::shared_ptr<KXCountryInfo> country;
    std::string sex;  // "男" or "女"
    std::shared_ptr<KXPickerToolView> pickerView;
    std::shared_ptr<KXDatePickerView> datePicker;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::TextField> nameField, numberField;
    std::shared_ptr<ui::Button> deleteBtn;
    // Requests are members so that a pending call can still be reached after the method that sent
    // it has returned.
    std::shared_ptr<KXModifyPassengerRequest> updateRequest;
    std::shared_ptr<KXDeletePassengerRequest> deleteRequest;
    bool isSaving = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void setDefData();
    int code() const;
    void eidtPassenger();
    void deletePassenger();

    void didSelectCardtype(const KXCardType& type) override;
    void didSelectCity(const std::shared_ptr<KXCountryInfo>& city) override;
    void didSelectDate(fnd::Date date) override;
    void selectComplete(KXPickerToolView& sheet) override;

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // Every row has one fixed height, and the zero header and footer below leave no gap around the
    // section.
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    // Receives the field concerned, because one delegate object can serve both nameField and
    // numberField.
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
};
