/*
 * Declares the order list screen, which answers for its table, its cards and the customer service
 * strip. The paging fields belong together: reloadOrderData resets them, reloadMoreData moves them
 * on and updateWithPage settles them after a reply, so changing one alone can put the list out of
 * step with the requests.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "HttpKit/Insurance/KXCIGetOrderListReq.h"
#include "insurance/KXCIOrderListCell.h"
#include "kit/KXCustomerServiceCell.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

class KXKXMallOrderListFilterView;
class KXNullView;
class KXTableViewFooterView;

// "车险订单": the member's car-insurance orders awaiting payment ("待付款") or paid ("已付款"), 20 a
// page; an unpaid one is paid from its card, a card opens the order's detail.
class KXCIOrderListViewController : public KXMallViewBaseController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public KXCIOrderListCellDelegate,
                                    public KXCustomerServiceCellDelegate {
    FND_CREATE(KXCIOrderListViewController)
public:
    // Compared with an error's domain to decide whether a retry is offered, and also used as the
    // domain for a reply of the wrong type.
    static constexpr const char* kNetworkFailure = "网络请求出现异常";

    KXCIOrderListViewController();
    ~KXCIOrderListViewController() override;

    // Sent as the request's orderType: 10 for orders awaiting payment, 30 for paid ones.
    int64_t filterType = 10;
    // Counts from 1. It names the page being asked for while a request runs, and falls back by one
    // if a later page brings nothing.
    int64_t pageNumber = 1;
    bool hasMore = true;
    // Set and cleared by the request's busy callback, not by the loading methods themselves.
    bool isLoading = false;
    bool loaded = false;
    // One entry per table section, in the order the pages arrived.
    std::vector<std::shared_ptr<KXCIOrderDetail>> orderList;
    std::shared_ptr<KXCIGetOrderListReq> orderListRequest;
    std::shared_ptr<KXKXMallOrderListFilterView> filterView;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXTableViewFooterView> footer;
    std::shared_ptr<KXNullView> nullView;
    std::shared_ptr<KXCustomerServiceCell> customerView;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Also called by KXCIPaymentViewController when a payment flow ends, so that the list is
    // fetched anew.
    void reloadOrderData();
    void loadOrderData();
    void reloadMoreData();
    void filterOrder(int index);
    void didPaymentCIOrder(const std::shared_ptr<KXCIOrderDetail>& order) override;
    void didConnectCustomerServiceWithTpye(int32_t type) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(orderList.size()); }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // Fixed, because the card places its parts at fixed heights whatever the order holds.
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 172; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView& scroll) override;

private:
    // Takes an empty page together with the error when a request failed; without an error, an
    // empty page means there were no records.
    void updateWithPage(const std::vector<std::shared_ptr<KXCIOrderDetail>>& page,
                        const std::optional<fnd::Error>& error);
};
