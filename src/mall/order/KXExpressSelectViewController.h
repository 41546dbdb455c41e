#pragma once
#include <memory>
#include <vector>

#include "HttpKit/AfterSale/KXDeliverCompanyListRequest.h"
#include "HttpKit/Cart/KXExpressInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

class KXExpressSelectViewControllerDelegate {
public:
    virtual ~KXExpressSelectViewControllerDelegate() = default;
    virtual void didSelectExperss(const std::shared_ptr<KXExpressInfo>& express) = 0;
};

// Stands in for the delivery-option picker until the order confirmation's feature replaces it: only
// its show-all mode, listing the express companies a parcel may go with; a tap hands one back and
// closes.
class KXExpressSelectViewController : public KXMallViewBaseController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
    FND_CREATE(KXExpressSelectViewController)
public:
    ~KXExpressSelectViewController() override;
    std::weak_ptr<KXExpressSelectViewControllerDelegate> delegate;
    bool showAllExpress = false;
    std::vector<std::shared_ptr<KXExpressInfo>> expressList;
    std::shared_ptr<ui::TableView> tableView;

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(expressList.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    std::shared_ptr<KXDeliverCompanyListRequest> request_;
    bool loading_ = false;
};
