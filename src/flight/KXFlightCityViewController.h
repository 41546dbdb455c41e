/*
 * Declares a list screen that acts as data source and delegate of its tables and as delegate of
 * its search bar, showing flight cities or countries according to dataSoucreType. Records are
 * grouped under section keys, with a separate list for search matches. One request asks for the
 * list version and another for the list itself, and a choice goes out through a weakly held
 * delegate.
 */
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Flight/KXFlightCity.h"
#include "HttpKit/Flight/KXFlightCityListRequest.h"
#include "HttpKit/Flight/KXFlightCityVersionRequest.h"
#include "flight/CityNameSearch.h"
#include "flight/KXFlightBaseViewController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

// A forward declaration is enough while this header only holds a shared_ptr to the type; code that
// creates or uses one needs the full definition.
class KXSectionIndexView;

// Both calls have default bodies, so an implementer overrides only what it needs. One that leaves
// didSelectCity alone still answers true below, and the choice is dropped without a sign.
class KXFlightCityViewControllerDelegate {
public:
    // Virtual, so that destroying an implementer through this base type also runs its own
    // destructor.
    virtual ~KXFlightCityViewControllerDelegate() = default;
    // A KXFlightCity in flight-city mode, a KXCountryInfo in country mode.
    virtual void didSelectCity(const std::shared_ptr<KXCountryInfo>& city) {}
    // Whether the delegate takes a choice at all; a picker whose delegate does not stays open.
    virtual bool respondsToDidSelectCity() const { return true; }
};

// "选择城市": the flight cities (kept in a local file, refreshed when the service's list version
// is newer) or the countries, with "热门" first, a letter index and a pinyin search.
class KXFlightCityViewController : public KXFlightBaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::SearchBarDelegate {
    FND_CREATE(KXFlightCityViewController)
public:
    static constexpr const char* kVersionKey = "kFlightCityListVersion";

    KXFlightCityViewController();
    ~KXFlightCityViewController() override;

    int32_t dataSoucreType = 1;  // 1 flight cities, 2 countries
    // Weak, so the picker does not keep its delegate alive. It has to be locked at the time of use
    // and may be gone by then.
    std::weak_ptr<KXFlightCityViewControllerDelegate> delegate;
    // A map walks its keys in byte order, where the UTF-8 text "热门" would come after "A" to "Z".
    // This vector can hold a different section order, with "热门" first.
    std::vector<std::string> cityKeys;
    std::map<std::string, std::vector<std::shared_ptr<KXCountryInfo>>> cityList;
    std::map<int64_t, std::shared_ptr<KXCountryInfo>> cityIdDic;
    std::vector<std::shared_ptr<KXCountryInfo>> searchResults;
    std::shared_ptr<KXFlightCityVersionRequest> versionRequest;
    std::shared_ptr<KXFlightCityListRequest> cityListRequest;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::TableView> resultsTableView;
    std::shared_ptr<ui::SearchBar> searchBar;
    std::shared_ptr<KXSectionIndexView> indexView;
    std::shared_ptr<ui::View> indexBar;  // the section titles down the right edge
    CityNameSearch nameSearch;
    bool loadingVersion = false;
    bool loadingList = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;

    void loadCityData();
    void fetchCityList(double version);
    void updateWithCityList(const std::vector<std::shared_ptr<KXCountryInfo>>& list);

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override;
    int sectionForSectionIndexTitle(ui::TableView&, const std::string& title, int index) override;
    // The same height for both tables, whatever the section or row.
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    double heightForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView&) override;

    void searchBarTextDidBeginEditing(ui::SearchBar&) override;
    void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override;
    void searchBarCancelButtonClicked(ui::SearchBar&) override;

private:
    // Takes the table along with the path, since the same section and row can stand for different
    // records in the full list and in the search results.
    std::shared_ptr<KXCountryInfo> recordAt(ui::TableView& table, const ui::IndexPath& ip) const;
    void showFileCities();
    void rebuildIndexBar();
    void jumpToSection(int index);
};
