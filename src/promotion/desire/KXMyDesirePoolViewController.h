/*
 * Declares the wish list page together with its row and the box that reports a deletion. The page
 * is data source and delegate of its own table and also the delegate of its cells: a cell is
 * filled from a list entry, keeps that wish's id and hands it back through sendDeleteInfo after
 * the member confirms. The list and the page number are shared by the first load and the loading
 * of further pages.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Wish/KXWishRequests.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
class RefreshFooter;
}  // namespace ui

class KXMyDesireCellDelegate {
public:
    virtual ~KXMyDesireCellDelegate() = default;
    // Does nothing by default, so a delegate may leave it out.
    virtual void sendDeleteInfo(int64_t wishId) {}
};

// One wish of the list: title, state, description, date and "删除".
class KXMyDesireCell : public KXBaseLineCell {
public:
    explicit KXMyDesireCell(std::string reuseIdentifier);
    static std::shared_ptr<KXMyDesireCell> create(std::string id) {
        return std::make_shared<KXMyDesireCell>(std::move(id));
    }
    // Weak, because the controller owns the table that shows the cells.
    std::weak_ptr<KXMyDesireCellDelegate> delegate;
    std::shared_ptr<ui::Label> titleLab, statusLab, descLab, dateLab;
    std::shared_ptr<ui::View> topLineView, bottomLineView, bottomView;
    std::shared_ptr<ui::Button> deleteBtn;
    // Id of the wish now shown; setCellInfoWithModel renews it on each reuse.
    int64_t delete_id = 0;
    void setCellInfoWithModel(const KXMyDesirePoolModel& model);
};

// The grey box that tells how a deletion went.
class KXDeleteResultShowView : public ui::View {
    FND_CREATE(KXDeleteResultShowView)
public:
    explicit KXDeleteResultShowView(const gfx::Rect& frame);
    void setDescLabInfo(const std::string& text);
};

// "许愿池": the member's wishes, 20 a page; opens a wish, deletes one, or starts a new one.
class KXMyDesirePoolViewController : public KXMallViewBaseController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public KXMyDesireCellDelegate {
    FND_CREATE(KXMyDesirePoolViewController)
public:
    KXMyDesirePoolViewController();
    ~KXMyDesirePoolViewController() override;

    // The pages loaded so far, in order; a row's number is its index here.
    std::vector<std::shared_ptr<KXMyDesirePoolModel>> dataList;
    // Counts from 1 and names the page last asked for; a further page that is empty or never comes
    // takes it back by one.
    int64_t pageNo = 1;
    // Tied to kPageSize in the .cpp, which judges whether a page was full.
    std::string pageSize = "20";
    // Set only while a further page loads; loading the first page does not touch it.
    bool isLoading = false;
    std::string deleteReturnMessage;
    std::shared_ptr<KXMyDesirePoolRequest> desirePollReq;
    std::shared_ptr<KXMyDesireDeleteRequest> desireDeleteReq;
    // Null until a reply has brought wishes, and so is goToMakeWishBtn; noDataView is null until a
    // load has ended with an empty list.
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> goToMakeWishBtn;
    std::shared_ptr<ui::View> noDataView;
    std::shared_ptr<ui::RefreshFooter> loadMoreFooter;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void loadOrderData();
    void myDesirePoolLoadMoreData();
    void loadDesirePoolLoadMoreData();
    void sendDeleteInfo(int64_t wishId) override;
    void goToMakeWishBtnDidClicked();
    void createShowImageViewWhenNoData();

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(dataList.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 185; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

private:
    void sendListRequest(std::function<void(const std::shared_ptr<KXMyDesirePoolResponse>&)> done);
    void ensureTable();
};
