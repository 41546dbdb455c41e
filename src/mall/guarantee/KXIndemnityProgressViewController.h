#pragma once
#include <memory>

#include "HttpKit/Order/KXMallOrderItem.h"
#include "HttpKit/Product/KXCheckIndemnetifyDetailReq.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/PhotoBrowserDelegate.h"
#include "mall/guarantee/KXIndemnityProgresSummaryCell.h"
#include "platform/ui/TableView.h"

// "查看贵就赔申赔进度": the claim on an order line: the line with the way to what was uploaded, the
// explanation with its pictures, and the server's processing log.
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
    std::shared_ptr<PhotoBrowserDelegate> photoSource;
    bool isLoading = false;

    void loadView() override;
    void viewDidLoad() override;
    void loadClaim();
    void checkIndemnityDetail() override;

    int numberOfSectionsInTableView(ui::TableView&) override { return indemnityInfo ? 3 : 1; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
};
