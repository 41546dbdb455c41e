/*
 * Declares a screen that serves as its own table data source and delegate and also handles taps on
 * the action bar. The bar reports a tag through checkHandleType, and separate request fields exist
 * for loading, cancelling and deleting a case. The table gives each block its own section holding
 * a single row, so the section index alone tells the blocks apart.
 */
#pragma once
#include <memory>
#include <optional>

#include "HttpKit/AfterSale/KXAfterSaleCancelRequest.h"
#include "HttpKit/AfterSale/KXAfterSaleDelReqeust.h"
#include "HttpKit/AfterSale/KXMallAfterSaleDetailRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/PhotoBrowserDelegate.h"
#include "mall/aftersale/KXAfterSaleHandleView.h"
#include "mall/aftersale/KXAfterSaleStatusView.h"
#include "platform/ui/TableView.h"

// The notification the detail posts after a case was cancelled or deleted.
inline constexpr const char* kAfterSaleListDidChange = "AfterSaleListDidChange";

// "售后服务详情": one case with its progress, its blocks (info, order line, photos, address) and
// the actions its status allows.
class KXAfterSaleDetailViewController : public KXMallViewBaseController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public KXAfterSaleHandleDelegate {
    FND_CREATE(KXAfterSaleDetailViewController)
public:
    ~KXAfterSaleDetailViewController() override;

    // Shared with the views that show it. KXAfterSaleHandleView and KXAfterSaleStatusView both
    // skip a record whose pointer they already hold, so changed data reaches them only as a new
    // object.
    std::shared_ptr<KXMallAfterSaleInfo> saleInfo;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXAfterSaleStatusView> statusView;
    std::shared_ptr<KXAfterSaleHandleView> handleView;
    std::shared_ptr<KXMallAfterSaleDetailRequest> detailRequest;
    std::shared_ptr<KXAfterSaleCancelRequest> cancelRequest;
    std::shared_ptr<KXAfterSaleDelReqeust> delRequest;
    bool isLoading = false;

    void loadView() override;
    void viewDidLoad() override;

    void loadDetailData();
    // Called from KXAfterSaleHandleView::handelAction with the tag of the tapped button, which
    // that view copied from the action list of the record.
    void checkHandleType(int tag) override;
    void cancelOrder();
    void delOrder();
    void updateWithDetailInfo(const std::shared_ptr<KXMallAfterSaleInfo>& info, const std::optional<fnd::Error>& error);
    void updateWithCancelResponse(const std::shared_ptr<RWBaseResponse>& reply, const std::optional<fnd::Error>& err);
    void updateWithDelResponse(const std::shared_ptr<RWBaseResponse>& reply, const std::optional<fnd::Error>& err);
    void postChange();
    void registerCellsWithTable(ui::TableView& table);
    const std::shared_ptr<PhotoBrowserDelegate>& browserDelegate();

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // The header serves as the 8 point gap above each block.
    double heightForHeaderInSection(ui::TableView&, int) override { return 8; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    bool shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }

private:
    bool hasPhotos() const;
    void configure(ui::TableViewCell& cell, double height);
    // The action is a pointer to a member function without arguments or result, a shape that
    // cancelOrder and delOrder both have.
    void confirm(const char* message, void (KXAfterSaleDetailViewController::*action)());
    std::shared_ptr<PhotoBrowserDelegate> browserDelegate_;
};
