/*
 * Declares a controller that acts as data source and delegate of its table and as delegate of its
 * cells. addressList is the state they share: it sets the number of sections, and the cells point
 * at its entries, so a change to it needs a reloadData. tableView exists once loadView has run,
 * and the requests are made on first use.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "HttpKit/User/KXDelAddressRequest.h"
#include "HttpKit/User/KXGetAdressListRequest.h"
#include "HttpKit/User/KXUpdateAddressRequest.h"
#include "address/DeliverAdreeDelegate.h"
#include "address/KXMallOrderAdressListCell.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

class KXNullView;

// "管理地址": the member's delivery addresses with their default mark; make one the default, delete
// one that is not, edit or add one. Opened to choose (type 1, with a delegate), a tap hands the
// address back and the book closes; opened from account settings (type 2) it only manages.
class KXDeliveryAddressViewController : public KXMallViewBaseController,
                                        public KXMallOrderAddressListCellDelegate,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
    FND_CREATE(KXDeliveryAddressViewController)
public:
    KXDeliveryAddressViewController();
    ~KXDeliveryAddressViewController() override;

    int64_t type = 0;
    // Weak, so the screen does not keep its chooser alive; if that is gone, a tap hands nothing
    // back and the book stays open.
    std::weak_ptr<DeliverAdreeDelegate> delegate;
    std::shared_ptr<ui::TableView> tableView;
    // Entries are matched by pointer on a delete or a default change, so an equal copy put in an
    // entry's place would not be found.
    std::vector<std::shared_ptr<KXAddressInfo>> addressList;
    // Null until showNull first needs it, so other code checks it before use.
    std::shared_ptr<KXNullView> nullView;
    std::shared_ptr<KXGetAdressListRequest> listRequest;
    std::shared_ptr<KXDelAddressRequest> deleteRequest;
    std::shared_ptr<KXUpdateAddressRequest> updateRequest;
    bool isLoading = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void loadAddressList();
    void addAddress();

    // One section for each address, with a single row, lets the 10-point section header serve as
    // the gap between addresses.
    int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(addressList.size()); }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    void addressCellDidClickEdit(KXMallOrderAdressListCell& cell) override;
    void addressCellDidClickDelete(KXMallOrderAdressListCell& cell) override;
    void addressCellDidClickDefaultBtn(KXMallOrderAdressListCell& cell) override;

private:
    void showNull(const std::optional<fnd::Error>& error);
    int busy_ = 0;
};
