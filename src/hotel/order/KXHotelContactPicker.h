#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "hotel/KXHotelViewBaseController.h"
#include "platform/services/AddressBook.h"
#include "platform/ui/TableView.h"

// The phone's contacts with a number (name, first number), standing in for the system's contact
// picker that shows phone numbers only. A tap hands the person back and closes; back hands nothing.
class KXHotelContactPicker : public KXHotelViewBaseController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
    FND_CREATE(KXHotelContactPicker)
public:
    KXHotelContactPicker();
    std::function<void(const sdk::AddressBookPerson&)> onPick;
    std::shared_ptr<ui::TableView> tableView;
    std::vector<sdk::AddressBookPerson> people;

    void loadView() override;
    void viewDidLoad() override;
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(people.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
};
