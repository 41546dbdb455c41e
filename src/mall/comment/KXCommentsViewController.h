/*
 * Declares a paged comment list that is its own table source, cell delegate and photo source.
 * Pages are gathered in commentsList, and the table shows them one row down because the head row
 * comes first. Set goods_id and the head figures before the view loads, since viewDidLoad sends
 * the first request.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXMallGetGoodsCommentRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/PhotoBrowser.h"
#include "mall/comment/KXCommentCell.h"
#include "platform/ui/TableView.h"

class KXNullView;
// Forward declarations suffice for the two views, which are held by shared_ptr.
class KXTableViewFooterView;

// "评价": members' comments on one product, ten a page, the average score and count on top; a
// thumbnail opens the comment's pictures in the photo browser.
class KXCommentsViewController : public KXMallViewBaseController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public KXCommentCellDelegate,
                                 public PhotoBrowserSource {
    FND_CREATE(KXCommentsViewController)
public:
    // Sent with the request and also the measure of a full page: fewer comments than this end the
    // list.
    static constexpr int64_t kPageSize = 10;

    KXCommentsViewController();
    ~KXCommentsViewController() override;

    std::optional<std::string> goods_id;
    double commentLevel = 0;
    int64_t commentNum = 0;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXMallGetGoodsCommentRequest> commentsRequest;
    std::vector<std::shared_ptr<KXMallGoodCommentInfo>> commentsList;
    // Counts from 1 and names the page last asked for; a later page that brings nothing is taken
    // back.
    int64_t page = 1;
    // The total from the last good reply, compared with the list's size. It is separate from
    // commentNum, which the head row shows.
    int64_t orderTotal = 0;
    std::vector<BrowserPhoto> photoBrows, thumbBrows;
    std::shared_ptr<KXTableViewFooterView> footer;
    // What guards loading more: more comments remain; a load is running.
    bool hasMore = false;
    bool isLoading = false;

    const std::shared_ptr<KXNullView>& nullView();
    // Answers without creating the view, which nullView() would do.
    bool hasNullView() const { return nullView_ != nullptr; }

    void loadView() override;
    void viewDidLoad() override;
    void getCommentsList();
    void loadMoreData();
    void updateViewWithData(const std::vector<std::shared_ptr<KXMallGoodCommentInfo>>& data,
                            const std::optional<fnd::Error>& error);
    std::shared_ptr<KXMallGoodCommentInfo> modelWithPath(const ui::IndexPath& ip) const;

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

    void commentCellWithInfoDidClickImageAtIndex(KXCommentCell& cell,
                                                 const std::shared_ptr<KXMallGoodCommentInfo>& info,
                                                 size_t index) override;
    // Counts the pictures of the comment tapped last, not of the whole list.
    size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return photoBrows.size(); }
    BrowserPhoto photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) override;

private:
    std::shared_ptr<KXNullView> nullView_;
};
