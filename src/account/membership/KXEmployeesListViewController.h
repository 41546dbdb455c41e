/*
 * Declares a paged table screen together with its paging state. isLoading, hasMore, pageNumber and
 * employeeList change together as answers come in, so code that sets one from outside has to keep
 * the others in step.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Member/KXEmployee.h"
#include "HttpKit/Member/KXGetMyEmployeesListRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

class KXNullView;
class KXTableViewFooterView;

// "员工列表": an enterprise account's employees, page by page; the list ends
// at the first empty or failed page.
class KXEmployeesListViewController : public KXMallViewBaseController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
    FND_CREATE(KXEmployeesListViewController)
public:
    KXEmployeesListViewController();
    ~KXEmployeesListViewController() override;

    std::shared_ptr<KXGetMyEmployeesListRequest> request;
    bool isLoading = false;
    // Starts true and turns false at the first page without rows once the list has some;
    // reloadMoreData() then stops asking.
    bool hasMore = true;
    // The page the next request asks for, counted from 1.
    int64_t pageNumber = 1;
    // Unset until the first answer, then present even if empty; it grows by appending, in page
    // order.
    std::optional<std::vector<KXEmployee>> employeeList;
    std::shared_ptr<ui::TableView> tableView;
    // Null until a load ends with nothing to show.
    std::shared_ptr<KXNullView> nullView;
    std::shared_ptr<KXTableViewFooterView> footer;

    void loadView() override;
    void viewDidLoad() override;

    void getMyEmployeeList();
    void updateViewWithData(const std::optional<std::vector<KXEmployee>>& employees,
                            const std::optional<fnd::Error>& error);
    void reloadMoreData();
    void didClickUpdateEvent();

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 60; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
};
