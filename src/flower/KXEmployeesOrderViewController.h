#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Flower/KXFlowerOrderRequests.h"
#include "HttpKit/Member/KXEmployee.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/foundation/Error.h"
#include "platform/ui/TableView.h"

class KXNullView;
class KXTableViewFooterView;
namespace ui {
class Label;
class SegmentedControl;
}  // namespace ui

// A flower order of an employee, compact and read-only.
class KXEmployeeFlowerOrderCell : public KXBaseLineCell {
public:
    explicit KXEmployeeFlowerOrderCell(const std::string& reuseIdentifier = "CellIdentifier");
    std::shared_ptr<KXFlowerOrderSummary> order;
    std::shared_ptr<ui::Label> flowerNameLabel, recieverLabel, sendTimeLabel, priceLabel, statusLabel;
    void setOrder(const std::shared_ptr<KXFlowerOrderSummary>& o);
    static void configureLabel(ui::Label& label);
    void layoutSubviews() override;
    void setSelected(bool selected, bool animated) override;
    void setHighlighted(bool highlighted, bool animated) override;
};

// The flower tab: one employee's flower orders, five a page, asked in enterprise mode.
class KXEmployeeFlowersOrderView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static std::shared_ptr<KXEmployeeFlowersOrderView> createWithFrame(const gfx::Rect& frame);
    explicit KXEmployeeFlowersOrderView(const gfx::Rect& frame);
    ~KXEmployeeFlowersOrderView() override;

    std::shared_ptr<KXFlowerOrderListRequest> request;
    bool isLoading = false;
    bool loadFinish = false;
    int64_t pageNumber = 1;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXTableViewFooterView> footer;
    std::shared_ptr<KXNullView> nullView;
    KXEmployee employee;
    std::vector<std::shared_ptr<KXFlowerOrderSummary>> flowersOrderList;

    void setEmployee(const KXEmployee& e) { employee = e; }
    void relaodData();
    void loadOrderList();
    void updateTableViewWithOrders(const std::optional<std::vector<std::shared_ptr<KXFlowerOrderSummary>>>& orders,
                                   const std::optional<fnd::Error>& error);
    void reloadMoreData();

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(flowersOrderList.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 112; }
    double heightForFooterInSection(ui::TableView&, int) override { return 10; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override {
        t.deselectRowAtIndexPath(ip, true);
    }
    void scrollViewDidScroll(ui::ScrollView& scroll) override;

private:
    void build();
};

// "%@的订单": an enterprise account's view of one employee's flight, hotel and flower orders.
class KXEmployeesOrderViewController : public KXMallViewBaseController {
    FND_CREATE(KXEmployeesOrderViewController)
public:
    KXEmployeesOrderViewController() = default;
    KXEmployee employee;
    std::shared_ptr<ui::SegmentedControl> segmentedControl;
    std::shared_ptr<ui::View> indicator;

    void setEmployee(const KXEmployee& e) { employee = e; }
    void loadView() override;
    void viewDidLoad() override;
    void segmentedControlChangedValue(ui::SegmentedControl& control);

    // Made on first use and kept: a hidden tab keeps its rows and paging.
    const std::shared_ptr<ui::View>& flightOrderView();
    const std::shared_ptr<ui::View>& hotelOrderView();
    const std::shared_ptr<KXEmployeeFlowersOrderView>& flowersOrderView();

private:
    // The flight and hotel order lists of their features, opened by name for this employee.
    std::shared_ptr<ui::View> embedded(const char* screenName, std::shared_ptr<ui::ViewController>& holder);
    gfx::Rect tabFrame() const;
    std::shared_ptr<ui::View> flightView_, hotelView_;
    std::shared_ptr<ui::ViewController> flightScreen_, hotelScreen_;
    std::shared_ptr<KXEmployeeFlowersOrderView> flowersView_;
};
