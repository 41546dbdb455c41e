#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Local/BusinessdetailInfo.h"
#include "HttpKit/Local/CommentInfo.h"
#include "HttpKit/Local/CommentListRequest.h"
#include "HttpKit/Local/PraiseRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/PhotoBrowser.h"
#include "local/merchant/CommentCell.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class Label;
class RefreshFooter;
class SegmentedControl;
class StarRatingView;
}  // namespace ui

// All comments of one merchant, 20 a page, with the "全部评论" / "晒图" segments in the title; a
// comment is praised from its row and its photos open full screen.
class CommentViewController : public KXMallViewBaseController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public CommentCellDeleagate,
                              public PhotoBrowserSource {
    FND_CREATE(CommentViewController)
public:
    static constexpr int64_t kPageSize = 20;

    CommentViewController();
    ~CommentViewController() override;

    std::shared_ptr<BusinessdetailInfo> businessInfo;
    bool canComent = false;  // set by the opener; the list offers no writing
    std::shared_ptr<ui::TableView> baseTableView;
    std::shared_ptr<ui::SegmentedControl> segmentedControl;
    int64_t SegmentedIndex = 0;
    int64_t currentIndex = 1;
    bool isNext = false;
    std::vector<std::shared_ptr<CommentInfo>> dataSource;
    std::vector<BrowserPhoto> photos;
    std::shared_ptr<CommentListRequest> commnetRequest;
    std::shared_ptr<PraiseRequest> praiseRequest;  // the last one sent
    std::vector<std::shared_ptr<PraiseRequest>> praisesInFlight;
    std::shared_ptr<ui::RefreshFooter> loadMoreFooter;
    std::shared_ptr<ui::StarRatingView> headerStars;
    std::shared_ptr<ui::Label> headerScore;
    // Whether pulling past the last row asks for another page.
    bool showsInfiniteScrolling = true;

    void setBusinessInfo(std::shared_ptr<BusinessdetailInfo> info) { businessInfo = std::move(info); }
    void setCanComent(bool can) { canComent = can; }
    void setIsNext(bool next) { isNext = next; }

    void loadView() override;
    void viewDidLoad() override;
    void loadNavTitleView();
    void loadHeadView();
    void loadData();
    void updateBusinessListData(const std::optional<std::vector<std::shared_ptr<CommentInfo>>>& list,
                                const std::optional<fnd::Error>& error);
    void segmentedAction(ui::SegmentedControl& control);
    void sendUserPraise(const std::shared_ptr<CommentInfo>& comment);

    void commentImageClick(const std::shared_ptr<CommentInfo>& comment, int64_t index) override;
    size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return photos.size(); }
    BrowserPhoto photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(dataSource.size()); }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override;
    double heightForFooterInSection(ui::TableView&, int) override { return 0.000001; }

private:
    // Each page request and each praise takes a new number; an older one's ending does nothing.
    uint64_t pageGeneration_ = 0;
};
