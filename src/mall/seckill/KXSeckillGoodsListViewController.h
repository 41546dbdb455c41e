/*
 * Holds the state and interface of a paged table of flash-sale goods. The row count comes straight
 * from dataArr, while pageNo, pageSize and the loading flags describe the fetching. The owner
 * hands in the activity and two callbacks through plain setters. Handling a reply, following up a
 * reminder change and finding a button's row are private steps behind the loading calls and the
 * table and cell delegate methods.
 */
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "HttpKit/Mall/KXSeckillActivityModel.h"
#include "HttpKit/Mall/KXSeckillGoodsListModel.h"
#include "kit/RKPageContentViewController.h"
#include "mall/seckill/KXLimitTimeBuyCell.h"
#include "platform/ui/TableView.h"

class KXSeckillTimeView;
class KXSeckillGoodsListRequest;
class KXSeckillGoodsListResponse;
class KXSeckillAddRemindReq;
class KXSeckillCancelRemindReq;
namespace ui {
class RefreshHeader;
class RefreshFooter;
}  // namespace ui

// The goods of one flash-sale activity under its countdown strip: paged, refreshed on pull-down and
// on becoming active, with reminders for an activity still to come.
class KXSeckillGoodsListViewController : public RKPageContentViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public KXLimitTimeBuyCellDelegate {
    FND_CREATE(KXSeckillGoodsListViewController)
public:
    ~KXSeckillGoodsListViewController() override;

    std::shared_ptr<KXSeckillActivityModel> activity;
    std::function<void(const std::shared_ptr<KXSeckillActivityModel>&)> pulldownCallback;
    std::function<void()> timeEndCallback;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXSeckillTimeView> timeView;
    std::shared_ptr<KXSeckillGoodsListRequest> secKillGoodsListReq;
    std::shared_ptr<KXSeckillAddRemindReq> secKillAddRemindReq;
    std::shared_ptr<KXSeckillCancelRemindReq> secKillCancelRemindReq;
    int64_t pageNo = 1;
    int64_t pageSize = 20;
    bool isLoading = false;
    bool addRemindIsLoading = false;
    bool isRemindReq = false;
    // While a reminder change reads the loaded pages again: the page asked for and the rows so far.
    int64_t rereadPage = 0;
    // Kept apart from dataArr, which alone sets the row count, so gathering pages here does not
    // change how many rows the table reports.
    std::vector<std::shared_ptr<KXSeckillGoodsListModel>> rereadRows;
    std::vector<std::shared_ptr<KXSeckillGoodsListModel>> dataArr;
    std::shared_ptr<ui::RefreshHeader> refreshHeader;
    std::shared_ptr<ui::RefreshFooter> loadMoreFooter;

    // Only keeps the pointer: neither the table nor the strip is touched by this call, and null
    // simply empties the field.
    void setActivity(const std::shared_ptr<KXSeckillActivityModel>& a) { activity = a; }
    void setPulldownCallback(std::function<void(const std::shared_ptr<KXSeckillActivityModel>&)> cb) {
        pulldownCallback = std::move(cb);
    }
    // An empty function clears the callback. Calling an empty std::function throws, so it has to
    // be tested before use.
    void setTimeEndCallback(std::function<void()> cb) { timeEndCallback = std::move(cb); }

    void loadView() override;
    void viewDidLoad() override;
    void getData();
    void getMoreSeckillGoodsListData();
    void reloadData();
    void refreshActivity(const std::shared_ptr<KXSeckillActivityModel>& a);
    void applicationDidRestore();

    // These three handlers receive just the button, with no row or index, so the goods have to be
    // found from the button; rowOf takes one and returns a goods model.
    void addRemindWithBtn(ui::Button& button) override;
    void cancelRemindWithBtn(ui::Button& button) override;
    void actionWithBtn(ui::Button& button) override;

    // The table asks for this count again on a reload, so a change in the length of dataArr has to
    // be followed by one.
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(dataArr.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // Rows have one fixed height: a full page of 20 takes 2400.
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 120; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void handleGoods(const std::shared_ptr<KXSeckillGoodsListResponse>& reply);
    void remindChanged();
    std::shared_ptr<KXSeckillGoodsListModel> rowOf(ui::Button& button) const;
    void openDetail(const std::shared_ptr<KXSeckillGoodsListModel>& row);
};
