/*
 * Declares the city screen's controller, which feeds two tables, one with sections and one with
 * search results, and answers the search bar. Its city data outlives its views: the view members
 * may be emptied on a memory warning and created again by loadView and viewDidLoad, while the
 * keys, lists and id lookup remain.
 */
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hotel/KXHotelCityInfo.h"
#include "hotel/KXHotelViewBaseController.h"
#include "hotel/search/CityPinyinSearch.h"
#include "hotel/search/KXCitySelectDelegate.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

class KXHotelCityListRequest;
class KXSectionIndexView;
namespace ui {
class Button;
}

// The hotel city picker: the city file's cities in letter sections with the hot cities first, an
// index at the right edge and a search by name or pinyin. Opening it asks for a newer city list.
class KXHotelCitySelectViewController : public KXHotelViewBaseController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public ui::SearchBarDelegate {
    FND_CREATE(KXHotelCitySelectViewController)
public:
    // Serves both as the section's title and as its key in cityList.
    static constexpr const char* kHotKey = "热门";

    KXHotelCitySelectViewController();
    ~KXHotelCitySelectViewController() override;

    // Weak, so the picker does not keep its listener alive; if that is gone, a choice just closes
    // the screen.
    std::weak_ptr<KXCitySelectDelegate> delegate;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::TableView> resultsTableView;
    std::shared_ptr<ui::SearchBar> searchBar;
    std::shared_ptr<ui::View> indexBar;
    // Rows of resultsTableView, replaced on each search with text.
    std::vector<std::shared_ptr<KXHotelCityInfo>> searchResults;
    // Section titles in display order. cityList is a map with an order of its own, so the order on
    // screen comes from here.
    std::vector<std::string> cityKeys;
    std::map<std::string, std::vector<std::shared_ptr<KXHotelCityInfo>>> cityList;
    // Resolves the numeric ids that pinyinSearch_ returns; filled from the same cities as that
    // index.
    std::map<int64_t, std::shared_ptr<KXHotelCityInfo>> cityIdDic;
    std::shared_ptr<KXHotelCityListRequest> updateRequest;
    // The big letter display. Empty after a memory warning dropped the views, which viewDidLoad
    // uses to recognise a rebuild.
    std::shared_ptr<KXSectionIndexView> indexView;
    bool loading = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;

    void loadCityData();
    // Reads the stored cities again and refreshes list and strip; works without a view too.
    void didUpdatedCityData();
    // Sets searchResults but does not reload the table; the caller does that.
    void filterWithSearchString(const std::string& text);

    int numberOfSectionsInTableView(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& table) override;
    int sectionForSectionIndexTitle(ui::TableView& table, const std::string& title, int index) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    double heightForHeaderInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void scrollViewDidEndDragging(ui::ScrollView& scroll, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scroll) override;

    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchBarCancelButtonClicked(ui::SearchBar& bar) override;

private:
    void indexTouched(ui::Button& button);
    void indexReleased(ui::Button& button);
    void rebuildIndexBar();
    // Returns null for a position outside the table's current data.
    std::shared_ptr<KXHotelCityInfo> cityAt(ui::TableView& table, const ui::IndexPath& ip);
    CityPinyinSearch pinyinSearch_;
};
