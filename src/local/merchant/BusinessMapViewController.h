#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Local/BusinessListInfo.h"
#include "HttpKit/Local/MapMerchantRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/TabContainer.h"
#include "local/merchant/BMapView.h"
#include "platform/foundation/Error.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class ImageView;
class RefreshFooter;
class SwipeGestureRecognizer;
}  // namespace ui

// The local merchants around the member, root of the second tab ("实体店"): the member is located,
// the merchants near that point in the member's city come as pins on the map and as a short list
// under it. The pull handle and the list open the full merchant list; the pay-code button the
// member pay code.
class BusinessMapViewController : public KXMallViewBaseController,
                                  public BMapViewDelegate,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::AlertViewDelegate {
    FND_CREATE(BusinessMapViewController)
public:
    BusinessMapViewController() = default;
    ~BusinessMapViewController() override;

    static constexpr int kPageSize = 500;

    ui::MapCoordinate coor;
    int64_t pageNumber = 1;
    // Set by the not-enough-coupons notice: the next appearance selects the earn-coupons tab.
    bool isNormalLeakViewController = false;
    bool isNext = false;
    bool isLocation = false;
    bool isAgaine = false;
    std::weak_ptr<TabContainer> baseViewController;
    std::shared_ptr<ui::TableView> baseTableView;
    std::shared_ptr<BMapView> mapView;
    std::vector<std::shared_ptr<BusinessListInfo>> annotations;
    std::shared_ptr<MapMerchantRequest> mapMerchantRequest;
    std::string localCity;
    std::shared_ptr<ui::Button> pullBtn;
    std::shared_ptr<ui::View> pullView;
    std::shared_ptr<ui::View> btnBackgroudView;
    std::shared_ptr<BusinessTipView> tipView;
    std::shared_ptr<ui::ImageView> codeImageView;
    std::shared_ptr<ui::RefreshFooter> loadMoreFooter;
    std::shared_ptr<ui::AlertView> locationAlert;
    // The map reaches down to the tab bar.
    bool isFull = false;

    void setIsNormalLeakViewController(bool v) { isNormalLeakViewController = v; }
    void setBaseViewController(std::weak_ptr<TabContainer> b) { baseViewController = std::move(b); }

    // Lengths of the layout: the map's normal height, the tab bar's height, the map's full height.
    static double normalMapHeight();
    static double tabbarHeight();
    static double fullMapHeight();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void locationMe();
    void reduceMapView();
    void largenMapView();
    void myCode();
    void handleSwipeFrom(int direction);
    void tableViewHandleSwipeFrom();
    void getLocalBusinessList();
    void sendRequest();
    void updateBusinessListData(const std::optional<std::vector<std::shared_ptr<BusinessListInfo>>>& list,
                                const std::optional<fnd::Error>& error);
    void loadMapView();
    void pullButtonClick();
    void loginEvent();
    void createMyQRCode();
    void showLocationAlert();
    void applyNormalLayout(bool pullImage);
    void applyFullLayout();

    // BMapViewDelegate
    int numbersWithCalloutViewForMapView() override;
    ui::MapCoordinate coordinateForMapViewWithIndex(int index) override;
    std::shared_ptr<ui::View> mapViewCalloutContentViewWithIndex(int index) override;
    gfx::Image baseMKAnnotationViewImageWithIndex(int index) override;
    void calloutViewDidSelectedWithIndex(int index) override;
    void clickMapVieWToLargenView() override;
    // table
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // alert
    void alertViewClickedButtonAtIndex(ui::AlertView&, int index) override;

private:
    void openDetail(const std::shared_ptr<BusinessListInfo>& shop);
    void cancelRequest();
    void showBlankPage(int type, bool hasData, const std::optional<fnd::Error>& error, std::function<void()> retry);
    uint64_t generation_ = 0;
    // A location answer came (the first appearance may come before it).
    bool locateAnswered_ = false;
    // Only the newest location question is answered; leaving the tab does not drop it.
    uint64_t locateGeneration_ = 0;
    bool locating_ = false;
    bool reloadOnAppear_ = false;
};
