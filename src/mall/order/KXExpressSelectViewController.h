#pragma once
#include <memory>
#include <vector>

#include "HttpKit/Cart/KXGetExpressListRequest.h"
#include "HttpKit/Cart/KXMallCartShopInfo.h"
#include "HttpKit/User/KXAddressInfo.h"
#include "core/Money.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

class KXExpressSelectViewControllerDelegate {
public:
    virtual ~KXExpressSelectViewControllerDelegate() = default;
    virtual void didSelectExperss(const std::shared_ptr<KXExpressInfo>& info) = 0;
};

// "物流选择": a store's delivery options for the address and its chosen goods, or every express
// company (show-all mode). A pick of a deliverable option is stored in the store group, handed to
// the delegate, and the picker pops.
class KXExpressSelectViewController : public KXMallViewBaseController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
    FND_CREATE(KXExpressSelectViewController)
public:
    KXExpressSelectViewController();
    ~KXExpressSelectViewController() override;

    std::weak_ptr<KXExpressSelectViewControllerDelegate> delegate;
    bool showAllExpress = false;
    std::shared_ptr<KXMallCartShopInfo> storeInfo;
    std::shared_ptr<KXAddressInfo> address;
    // The store's goods amount, sent as "storeProductAmount".
    Money price;
    std::vector<std::shared_ptr<KXExpressInfo>> expressList;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXGetExpressListRequest> listRequest;
    int64_t selectedRow = -1;
    bool isLoading = false;

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(expressList.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
};
