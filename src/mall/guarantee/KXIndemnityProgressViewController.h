/*
 * Declares a table screen that is data source and delegate of its own table and also the delegate
 * of the summary cell, so taps inside that cell come back to the controller through
 * checkIndemnityDetail. The order line, the claim and the detail request are public members that
 * the row methods can share. The row count, cell, height and selection methods must agree on what
 * each section and row stands for.
 */
#pragma once
#include <memory>

#include "HttpKit/Order/KXMallOrderItem.h"
#include "HttpKit/Product/KXCheckIndemnetifyDetailReq.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/PhotoBrowserDelegate.h"
#include "mall/guarantee/KXIndemnityProgresSummaryCell.h"
#include "platform/ui/TableView.h"

// "查看贵就赔申赔进度": the claim on an order line: its steps (newest first, as the server sends
// them), the description with its pictures and the competitor's link; the line itself, with the way
// to what was uploaded, heads the table.
class KXIndemnityProgressViewController : public KXMallViewBaseController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate,
                                          public KXIndemnityProgresSummaryCellDelegate {
    FND_CREATE(KXIndemnityProgressViewController)
public:
    KXIndemnityProgressViewController();
    ~KXIndemnityProgressViewController() override;

    std::shared_ptr<KXMallOrderItem> goodsInfo;
    std::shared_ptr<KXIndemnityinfo> indemnityInfo;
    std::shared_ptr<KXCheckIndemnetifyDetailReq> detailReq;
    std::shared_ptr<ui::TableView> tableView;
    // The controller's own reference keeps the picture source alive for as long as it is set here.
    std::shared_ptr<PhotoBrowserDelegate> photoSource;
    bool isLoading = false;

    std::shared_ptr<KXIndemnityProgresSummaryCell> summaryView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didClickImage(size_t index);
    void loadClaim();
    void checkIndemnityDetail() override;

    // The count is fixed, so a section without content has to show that through its row count
    // instead of dropping out and shifting the indexes after it.
    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // With the footers at zero, the gap between two neighbouring sections is these 10 points
    // alone.
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
};
