#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "HttpKit/Member/KXEmployee.h"
#include "core/RWBaseRequest.h"
#include "platform/foundation/Error.h"
#include "platform/ui/TableView.h"

class KXBaseLineCell;
class KXNullView;
class KXTableViewFooterView;

// What the flight, hotel and flower tabs of an employee's orders share: the first page asked once,
// the next page when the table is dragged to its end, read-only rows 112 high, and a plain text in
// place of the table when the tab has no row to show. Each tab says what it asks and draws.
class EmployeeOrderTabView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit EmployeeOrderTabView(const gfx::Rect& frame);
    ~EmployeeOrderTabView() override;

    std::shared_ptr<RWBaseRequest> request;
    bool isLoading = false;
    bool loadFinish = false;
    int64_t pageNumber = 1;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXTableViewFooterView> footer;
    std::shared_ptr<KXNullView> nullView;
    KXEmployee employee;

    void setEmployee(const KXEmployee& e) { employee = e; }
    void relaodData();
    void loadOrderList();
    void reloadMoreData();

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(orderCount()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 112; }
    double heightForFooterInSection(ui::TableView&, int) override { return 10; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override {
        t.deselectRowAtIndexPath(ip, true);
    }
    void scrollViewDidScroll(ui::ScrollView& scroll) override;

protected:
    // Builds the table; the tabs' makers call it once the view is owned.
    void build(const char* testId);
    // A new request for pageNumber, filled for this employee.
    virtual std::shared_ptr<RWBaseRequest> makeRequest() = 0;
    // Hands the reply's orders (none when it failed or is of another kind) to the tab.
    virtual void takeReply(const RequestResult& result, const std::optional<fnd::Error>& error) = 0;
    virtual size_t orderCount() const = 0;
    virtual void clearOrders() = 0;
    virtual std::shared_ptr<KXBaseLineCell> makeCell() = 0;
    virtual void fillCell(KXBaseLineCell& cell, size_t row) = 0;
    virtual const char* failureText() const = 0;
    virtual const char* emptyText() const = 0;
    // After the tab took a page: `added` rows appended; the empty state once no row is there.
    void pageTaken(size_t added, const std::optional<fnd::Error>& error);

private:
    // A later page that failed or was dropped is asked for again by the next drag to the end.
    void pageLost(int64_t asked);
};
