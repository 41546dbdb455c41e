#pragma once
#include <memory>
#include <string>

#include "hotel/KXHotelViewBaseController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

class KXHotelCondition;

// The keyword of a hotel search typed into a search bar, and two rows that lead to the commercial
// areas and the districts of the condition's city. Works on the caller's condition in place.
class KXKeywordSettingViewController : public KXHotelViewBaseController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ui::SearchBarDelegate {
    FND_CREATE(KXKeywordSettingViewController)
public:
    KXKeywordSettingViewController();

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::SearchBar> searchBar;
    std::shared_ptr<KXHotelCondition> condition;  // shared with the caller

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Every change of the text is the condition's keyword, an empty one included.
    void filterWithSearchString(const std::string& text);

    void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override;
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;

    int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
};
