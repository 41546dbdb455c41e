/*
 * Declares a shop list screen that acts as its own table delegate and keeps its whole query as
 * members: the mode, position or city, sort order, category and page. The category and shop
 * requests, their data sources and the filter views sit beside that query. Nearly all of this
 * state is public, so code outside the class can change it between two calls of the screen's own
 * methods.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Shops/KXCityForQRCode.h"
#include "HttpKit/Shops/KXQRCodeGetShopCategoryRequest.h"
#include "HttpKit/Shops/KXQRCodeGetShopListRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"
#include "shops/KXAllCategoryView.h"
#include "shops/KXAllCategoryViewDataSource.h"
#include "shops/KXAroundMallListTableDataSource.h"
#include "shops/KXAroundMallListView.h"
#include "shops/KXO2OFilterView.h"

// A forward declaration is enough here, because the class holds only a weak_ptr to it.
class TabContainer;
namespace ui {
class Button;
}

// "合作商户": partner shops near the member (location mode) or in a chosen city (city mode), twenty
// a page, narrowed by category and ordered by one of three orders; a shop opens its detail.
class KXAroundMallListViewController : public KXMallViewBaseController, public ui::TableViewDelegate {
    FND_CREATE(KXAroundMallListViewController)
public:
    KXAroundMallListViewController();
    ~KXAroundMallListViewController() override;

    // Starts at 0, 0, which is itself a point on the map, so the numbers alone cannot tell an
    // unset value from a real one. Check hasPosition before relying on them.
    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
    };

    int64_t mallListType = 0;  // 0 location mode, 1 city mode
    int64_t pageNumber = 1;
    bool hasMore = true;
    bool isLoading = false;
    // Held as a member so the request outlives the method that creates it and other methods can
    // still reach it.
    std::shared_ptr<KXQRCodeGetShopListRequest> listRequest;
    std::shared_ptr<KXQRCodeGetShopCategoryRequest> cateRequest;
    Coordinate coor;
    // Whether coor is a position the location service gave.
    bool hasPosition = false;
    std::string cityName;
    std::shared_ptr<KXCityForQRCode> currCity;
    int64_t sort = 0;  // 0 smart ranking, 1 latest, 2 nearest
    std::shared_ptr<KXQRCodeGetShopCategory> shopcate;
    int64_t categoryIdx = 0;
    std::shared_ptr<KXAroundMallListTableDataSource> datasource;
    std::shared_ptr<KXAllCategoryViewDataSource> categoryDatasource;
    std::shared_ptr<KXO2OFilterView> filterView;
    std::shared_ptr<KXAllCategoryView> categoryView, sortView;
    std::shared_ptr<ui::Button> cityBtn;
    // Weak, so this screen does not keep its container alive; lock it and test the result before
    // each use.
    std::weak_ptr<TabContainer> baseViewController;

    std::shared_ptr<KXAroundMallListView> listView() const;

    void setWithCity(const std::shared_ptr<KXCityForQRCode>& city);
    void getAroundShopList();
    void getCityShopList();
    void reloadData();
    void reloadMoreData();
    void sendRequest();
    void sendCateRequest();
    // Both arguments are optional, so an absent list is distinct from an empty one, and the two
    // cases can be handled differently.
    void updateWithData(const std::optional<std::vector<std::shared_ptr<KXQRCodeShop>>>& shops,
                        const std::optional<fnd::Error>& error);
    void updateWithCateData(const std::optional<std::vector<std::shared_ptr<KXQRCodeGetShopCategory>>>& list,
                            const std::optional<fnd::Error>& error);
    void updateFilterView();
    void cancelRequest();
    void filterOrder(ui::Control& sender);
    void cityBtnAction();
    void nullViewAction();
    void showMemberCode();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

private:
    enum class NullAction { None, Locate, Reload };
    NullAction nullAction_ = NullAction::None;
    // Private, unlike pageNumber, so outside code cannot change it; both start at 1.
    int64_t requestedPage_ = 1;
};
