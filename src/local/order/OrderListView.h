/*
 * Declares a list view that acts as its own table's data source and delegate. Its paging state is
 * shared by the load methods, the footer and the reply handler, so the parts must change together.
 * Lists are made through initWithFrame, since the constructor alone creates no table and sends
 * nothing.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Local/GetOrderListRequest.h"
#include "HttpKit/Local/OrderInfo.h"
#include "platform/foundation/Error.h"
#include "platform/ui/TableView.h"

namespace ui {
class RefreshFooter;
}

// One page of the merchant orders: the member's unpaid (type 0) or paid (type 1) orders, 20 at a
// time from the order centre. A row's button hands its order, marked with the action, to the block;
// the paid page reloads when a comment was accepted.
class OrderListView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using Block = std::function<void(const std::shared_ptr<OrderInfo>&)>;
    // Sent with each request and also compared with the size of the reply to detect the last page.
    static constexpr int64_t kPageSize = 20;

    static std::shared_ptr<OrderListView> initWithFrame(const gfx::Rect& frame, int64_t type, Block block);
    explicit OrderListView(const gfx::Rect& frame) : ui::View(frame) {}
    ~OrderListView() override;

    int64_t type = 0;
    Block block;
    std::vector<std::shared_ptr<OrderInfo>> dataSource;
    // The page the footer will ask for next, counted from 1; it moves on only after a page with
    // orders.
    int64_t currentPageIndex = 1;
    // True while the latest load came from the footer, which makes the reply append to the rows.
    bool isNextPage = false;
    std::shared_ptr<ui::TableView> contentTableView;
    std::shared_ptr<GetOrderListRequest> getOrderListRequest;
    std::shared_ptr<ui::RefreshFooter> loadMoreFooter;

    void loadDataWithType(int64_t t);
    void refreshNextPageData(int64_t t);
    void updateBusinessListData(const std::optional<std::vector<std::shared_ptr<OrderInfo>>>& list,
                                const std::optional<fnd::Error>& error);
    void notifyCommentChanged() { loadDataWithType(type); }

    int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(dataSource.size()); }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override;
    // Tiny rather than zero, because a grouped table in the UIKit manner takes zero as a request
    // for its default footer height.
    double heightForFooterInSection(ui::TableView&, int) override { return 0.000001; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override {
        table.deselectRowAtIndexPath(ip, true);
    }
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;

private:
    void send(int64_t t, int64_t page, bool first);
    // Number of the latest request; callbacks carrying an older one are ignored.
    uint64_t generation_ = 0;
};
