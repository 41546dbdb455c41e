/*
 * Declares the merchant page, which is its own table data source and also the delegate of the
 * banner, the row buttons, the phone sheet and the photo browser. The opener calls setBusinessInfo
 * before the view loads, and loading the view then starts the request or shows the record already
 * held. The public fields are the state these callbacks share: bdInfo feeds the rows, imageUrls
 * the banner, and photos the browser.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Local/BusinessDetailRequest.h"
#include "HttpKit/Local/BusinessListInfo.h"
#include "HttpKit/Local/BusinessdetailInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/PhotoBrowser.h"
#include "local/merchant/BusinessDetailCells.h"
#include "local/merchant/CommentCell.h"
#include "local/merchant/TopAdvertisingView.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/TableView.h"

namespace ui {
class Label;
}

// "商家详情": one local merchant's pictures, name and address (map and call), opening hours,
// price policies, introduction, overall rating and one comment with the way to all comments.
class BusinessDetailViewController : public KXMallViewBaseController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public TopAdvertisingViewDelegate,
                                     public BusinessPhoneCellDelegate,
                                     public CommentCellDeleagate,
                                     public ui::ActionSheetDelegate,
                                     public PhotoBrowserSource {
    FND_CREATE(BusinessDetailViewController)
public:
    BusinessDetailViewController();
    ~BusinessDetailViewController() override;

    // The opener's list entry, not owned here, so it has to be locked before each use and may be
    // gone.
    std::weak_ptr<BusinessListInfo> businessInfo;
    // Null until the first good reply. It outlives the view, so a view built again can be filled
    // without a new request.
    std::shared_ptr<BusinessdetailInfo> bdInfo;
    std::shared_ptr<BusinessDetailRequest> detailRequest;
    std::shared_ptr<ui::TableView> baseTableView;
    std::shared_ptr<TopAdvertisingView> topAvertisingView;
    std::shared_ptr<ui::Label> titleLabel;
    // The non-empty picture addresses of bdInfo, in their order; their number is the counter's
    // total.
    std::vector<std::string> imageUrls;
    // What the browser shows at the moment, refilled from the banner or from a comment each time
    // just before it opens.
    std::vector<BrowserPhoto> photos;
    bool isLogin = false;

    // To be called before the view loads, because viewDidLoad may send the request at once. The id
    // is copied next to the weak reference; null info or a missing id leaves it empty.
    void setBusinessInfo(const std::shared_ptr<BusinessListInfo>& info) {
        businessInfo = info;
        merId_ = info ? info->MerId.value_or("") : std::string();
    }
    // The banner's height: 180, 211 or 233 by the screen's height.
    static double bannerHeight();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;
    void loadData();
    void checkCommentClick();
    void loginEvent();

    // The banner.
    void topAdvertisingViewCallBackDidSelectImageView(TopAdvertisingView&, uint64_t page) override;
    // Here page counts from 1 and goes into the counter unchanged.
    void topAdvertisingViewCallBackDidScrollImageView(TopAdvertisingView&, uint64_t page) override;
    // The rows' buttons.
    void ClickPhoneCallback() override;
    void ClickPayMoneyCallback() override;
    void commentImageClick(const std::shared_ptr<CommentInfo>& comment, int64_t index) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    // The photo browser.
    size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return photos.size(); }
    BrowserPhoto photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override;
    double heightForFooterInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int section) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    // Opens the browser on photos, counting from 0.
    void openBrowserAt(size_t index);
    // Shows bdInfo: the banner's pictures, the counter and the rows.
    void showRecord();
    std::string merId_;  // the opener's merchant, kept for a load after a memory warning
    // Number of the latest load; a reply that carries an older number is ignored.
    uint64_t generation_ = 0;
};
