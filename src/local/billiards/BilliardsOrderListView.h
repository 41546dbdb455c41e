#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Local/BilliardsOrderInfo.h"
#include "HttpKit/Local/BilliardsOrderListRequest.h"
#include "platform/foundation/Error.h"
#include "platform/ui/TableView.h"

namespace ui {
class RefreshFooter;
}

// One page of the billiards orders: unpaid (type 0: running or closed tables) or paid (type 1), 20
// at a time from the billiards host. Both reload when the billiards orders change; the unpaid page
// also when a table was closed elsewhere.
class BilliardsOrderListView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using Block = std::function<void(const std::shared_ptr<BilliardsOrderInfo>&)>;
    static constexpr int64_t kPageSize = 20;

    static std::shared_ptr<BilliardsOrderListView> initWithFrame(const gfx::Rect& frame, int64_t type, Block block);
    explicit BilliardsOrderListView(const gfx::Rect& frame) : ui::View(frame) {}
    ~BilliardsOrderListView() override;

    int64_t type = 0;
    Block block;
    std::vector<std::shared_ptr<BilliardsOrderInfo>> dataSource;
    int64_t currentPageIndex = 1;
    bool isNextPage = false;
    std::shared_ptr<ui::TableView> contentTableView;
    std::shared_ptr<BilliardsOrderListRequest> orderListRequest;
    std::shared_ptr<ui::RefreshFooter> loadMoreFooter;

    void loadDataWithType(int64_t t);
    void refreshNextPageData(int64_t t);
    void updateBusinessListData(const std::optional<std::vector<std::shared_ptr<BilliardsOrderInfo>>>& list,
                                const std::optional<fnd::Error>& error);
    void notificationDataChanged() { loadDataWithType(type); }
    // A table closed elsewhere: its order now waits for payment, as the server tells.
    void refreshOrderData() { loadDataWithType(type); }

    int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(dataSource.size()); }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override;
    double heightForFooterInSection(ui::TableView&, int) override { return 0.000001; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;

private:
    void send(int64_t t, int64_t page, bool first);
    uint64_t generation_ = 0;
};
