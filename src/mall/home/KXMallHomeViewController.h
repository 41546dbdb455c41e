#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXBusinessType.h"
#include "HttpKit/Mall/KXMallHomeBoard.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/TabContainer.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/TextField.h"

class KXMallHomeLayout;
class KXNullView;
class KXMallHomePageRequest;
class KXMallMoreGoodsRequest;
class KXMallRecommendRequest;
class KXGetTranscationTypeRequest;
class KXSearchHotKeyRequest;
class KXHomeMoreView;
namespace ui {
class Button;
}  // namespace ui

// The mall home, root of the first tab: the server's boards in one collection
// (shown from the disk cache first), then endless recommended goods in two columns.
class KXMallHomeViewController : public KXMallViewBaseController,
                                 public ui::CollectionViewDataSource,
                                 public ui::CollectionViewDelegate,
                                 public ui::CollectionViewDelegateFlowLayout,
                                 public KXMallHomeBrandBoostDelegate,
                                 public sdk::ShareServiceDelegate,
                                 public ui::TextFieldDelegate {
    FND_CREATE(KXMallHomeViewController)
public:
    KXMallHomeViewController();
    ~KXMallHomeViewController() override;

    static constexpr const char* kBoardCodes = "01, 03,07,08,09,10,11,12,13,14,15";
    static constexpr const char* kUpdateTimeKey = "HomeDataUpdateTime";
    static constexpr const char* kCarInsuranceKey = "IsSupportCarInsurance";

    std::weak_ptr<TabContainer> baseViewController;
    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<KXMallHomeLayout> collectionLayout;
    std::shared_ptr<KXNullView> nullView;

    std::shared_ptr<KXMallHomeBoard> homeAds, homeRcmd, productPreferential, storeWeekly, weekHot, weekNew, category,
        especialCheap, textAds, fashionScroll, fashion, life, brand, brandAds, moreBoard;
    std::vector<std::shared_ptr<KXMallHomeItem>> recommended;
    std::vector<std::shared_ptr<KXBusinessType>> supportTyps;

    std::shared_ptr<KXMallHomePageRequest> homePageReq;
    std::shared_ptr<KXMallMoreGoodsRequest> moreGoodsReq;
    std::shared_ptr<KXMallRecommendRequest> recommenReq;
    std::shared_ptr<KXGetTranscationTypeRequest> getSupportBsTypeReq;
    std::shared_ptr<KXSearchHotKeyRequest> hotKeyRequest;

    int64_t pageNumber = 1;
    int64_t recmPageNumber = 0;
    bool hasMore = true;
    bool isLoading = false;
    std::vector<int> sectionMapping;  // the section type of each section
    int totalSection = 1;

    // The bar (transparent over the banner, with a fading red backdrop).
    std::shared_ptr<ui::View> titleView;
    std::optional<std::string> searchKey;
    std::shared_ptr<ui::Button> scrollToTopBtn;
    double prevContentOffsetY = 0;
    // A scroll-to-top by the status bar is running.
    bool isScrollingTop = false;
    bool isShare = false;
    bool isRegisterShare = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;

    // Drops the home data in memory and loads the home page again (cache first).
    virtual void reloadAllData();
    void checkNeedUpdateData();
    void updateWithHomeItems(const std::vector<std::shared_ptr<KXMallHomeBoard>>& boards);
    void calculateUIElementMapping();
    void loadMoreData();
    void refreshRecomment() override;

    // Opens what a tapped entry (home item or product list entry) leads to.
    void checkProductDetail(const std::shared_ptr<fnd::Object>& entry) override;
    void checkMoreSpecialCheap() override;
    void checkMoreStore() override;
    void brandBoostWillCheckMore() override;

    // Bar, menu and shake.
    void updateNavgationbarAlpha();
    void cateItemAction();
    void searchItemAction();
    void checkMore();
    void checkQRCode();
    void scannerQRCode();
    void scrollViewToTopEvent();
    void startShakeShare();
    void stopShakeShare();
    int didShakeToShare() override;
    void didCloseShareSheet() override;
    bool textFieldShouldBeginEditing(ui::TextField&) override;
    // The home page request is on its way.
    bool isHomeLoading() const { return homeLoading_; }
    const std::shared_ptr<ui::TextField>& searchField() const { return searchField_; }
    // The bar's search field and buttons; once made, only the field's words follow the hot word.
    void refreshBar();

    // Collection.
    int numberOfSectionsInCollectionView(ui::CollectionView&) override { return totalSection; }
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&,
                                                                   const ui::IndexPath& ip) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(ui::CollectionView&,
                                                                            const std::string& kind,
                                                                            const ui::IndexPath& ip) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& ip) override;
    gfx::Size sizeForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& ip) override;
    std::optional<gfx::EdgeInsets> insetForSectionAtIndex(ui::CollectionView&, int section) override;
    double minimumInteritemSpacingForSectionAtIndex(ui::CollectionView&, int section) override;
    double minimumLineSpacingForSectionAtIndex(ui::CollectionView&, int section) override;
    gfx::Size referenceSizeForHeaderInSection(ui::CollectionView&, int section) override;
    gfx::Size referenceSizeForFooterInSection(ui::CollectionView&, int section) override;
    void scrollViewDidScroll(ui::ScrollView& sv) override;
    void scrollViewWillBeginDragging(ui::ScrollView& sv) override;
    void scrollViewDidEndDragging(ui::ScrollView& sv, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& sv) override;
    bool scrollViewShouldScrollToTop(ui::ScrollView& sv) override;
    void scrollViewDidScrollToTop(ui::ScrollView& sv) override;

    // The section type shown in a section (1 for the top block).
    int sectionType(int section) const;
    // A web link with the club's signed parameters when it leads to one of the club's hosts.
    static std::string signedLink(const std::string& url);

private:
    void cleanAllMemoryData();
    void reloadHomepage();
    // Asks for the page again; `keepPage`: what is shown stays (offset and loaded goods) unless a
    // new page comes.
    void sendHomepage(bool fromCache, bool keepPage);
    bool pageShown() const;
    void stopMoreFooter();
    void loadProduct();
    void updateProducts(const std::vector<std::shared_ptr<KXMallHomeItem>>& products, bool failed);
    void loadSupportBusinessType();
    void getHotKeys();
    void showNullView();
    void updateScrollToTop(bool dragging);
    void pushTarget(const std::shared_ptr<ui::ViewController>& screen);
    void sendVisit(const std::optional<std::string>& code, const std::string& type);
    std::shared_ptr<ui::TextField> makeSearchView();
    bool homeLoading_ = false;
    bool dragging_ = false;
    // The boards on screen as they came (the goods paged in since are kept apart, in `recommended`).
    std::vector<std::shared_ptr<KXMallHomeBoard>> shownBoards_;
    std::shared_ptr<ui::TextField> searchField_;
};
