#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Local/CityListRequest.h"
#include "HttpKit/Local/GetHotCityRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// "选择城市": the merchant host's cities by initial letter, the hot cities as buttons, the city
// last left on top ("最近访问城市"), an index bar and a search. The chosen name goes to the
// callback and the picker closes.
class SelectCityViewController : public KXMallViewBaseController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::SearchBarDelegate {
    FND_CREATE(SelectCityViewController)
public:
    static constexpr const char* kRecentlyCityKey = "RecentlyCityKey";
    static constexpr const char* kCity2Key = "city2";
    static constexpr const char* kRecentKey = "近";
    static constexpr const char* kHotKey = "热";
    static constexpr const char* kEmptyResultText = "暂无该城市，请重新输入城市";

    SelectCityViewController();
    ~SelectCityViewController() override;

    std::optional<std::string> currentCity;
    std::function<void(const std::string&)> callback;
    std::optional<std::string> recentlyCity;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::SearchBar> mySearchBar;
    std::shared_ptr<ui::TableView> searchResultsTableView;  // over the city table while searching
    std::shared_ptr<ui::Label> emptyResultLabel;
    std::shared_ptr<ui::ImageView> imageV;  // the no-city picture, made at the first search
    std::shared_ptr<ui::View> indexBar;
    std::vector<std::string> items;
    std::vector<std::string> cityKeys;
    std::vector<std::vector<std::string>> citys;
    std::vector<std::string> hotCitys;
    std::vector<std::string> searchResults;
    std::shared_ptr<CityListRequest> request;
    std::shared_ptr<GetHotCityRequest> hotCityRequest;  // nothing fills it

    void loadView() override;
    void viewDidLoad() override;
    void backToRootViewController() override;
    void chooseCity(const std::string& name);
    // The hot section's index: 1 after a recent city, else 0.
    int hotSection() const { return recentlyCity ? 1 : 0; }
    void indexTouched(ui::Button& button);
    void filterContentForSearchText(const std::string& text);

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    double heightForFooterInSection(ui::TableView&, int) override { return 0.000001; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override;

    void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override;
    void searchBarCancelButtonClicked(ui::SearchBar&) override;

private:
    void cityListReply(const fnd::Value& data);
    void rebuildIndexBar();
};
