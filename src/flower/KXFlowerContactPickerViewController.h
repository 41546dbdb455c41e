/*
 * Declares a modal list page that is its own table data source and delegate and reports its
 * outcome through two callbacks. The presenter sets the callbacks; one choice or one cancellation
 * then ends the page.
 */
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "kit/KXCustomNavItemViewController.h"
#include "platform/services/AddressBook.h"
#include "platform/ui/TableView.h"

// The phone's contacts with their numbers, for picking a receiver; stands in for the system's
// contact picker, presented over the navigation controller.
class KXFlowerContactPickerViewController : public KXCustomNavItemViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate {
    FND_CREATE(KXFlowerContactPickerViewController)
public:
    KXFlowerContactPickerViewController();
    // Either callback may be left empty: it is tested before it is called.
    std::function<void(const sdk::AddressBookPerson& person)> onPick;
    std::function<void()> onCancel;
    // Filled in viewDidLoad, so it has no rows before the view loads. Its order is the order of
    // the table's rows.
    std::vector<sdk::AddressBookPerson> people;
    std::shared_ptr<ui::TableView> tableView;

    void viewDidLoad() override;
    void backToRootViewController() override;

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(people.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
};
