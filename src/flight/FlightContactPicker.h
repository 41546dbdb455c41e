#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flight/KXFlightBaseViewController.h"
#include "platform/ui/TableView.h"

// The phone's contacts with a number, one row each (name, first number): the stand-in for the
// system's contact picker, showing phone numbers only. A tap hands the person's first number back and
// closes the picker; going back hands nothing.
class FlightContactPicker : public KXFlightBaseViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
    FND_CREATE(FlightContactPicker)
public:
    FlightContactPicker();
    std::function<void(const std::string& phone)> onPick;
    std::shared_ptr<ui::TableView> tableView;
    std::vector<std::pair<std::string, std::string>> people;  // name, first number

    void loadView() override;
    void viewDidLoad() override;
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(people.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
};
