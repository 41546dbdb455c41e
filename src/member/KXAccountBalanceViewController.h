/*
 * Declares a table screen that is its own data source and delegate: its rows come from
 * banlanceAccountList, which the replies fill, and its scroll events ask for more.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/User/KXAccountBalanceReq.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

class KXNullView;
class KXTableViewFooterView;

// "账户余额": the wallet balance's movements, ten a page, appended as the member scrolls; the list
// ends at the first empty page.
class KXAccountBalanceViewController : public KXMallViewBaseController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
    FND_CREATE(KXAccountBalanceViewController)
public:
    ~KXAccountBalanceViewController() override;

    std::shared_ptr<KXAccountBalanceReq> accountBalanceReq;
    // The page to ask for next, counted from 1; it moves on only after a page with records.
    int32_t pageNumber = 1;
    // Follows the busy callback of sendRequest, which does nothing while this is set.
    bool isLoading = false;
    // False until a page with records has arrived, so scrolling cannot start the first load.
    bool hasMore = false;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXNullView> nullView;
    std::shared_ptr<KXTableViewFooterView> footer;
    std::vector<KXAccountBalance> banlanceAccountList;

    void loadView() override;
    void viewDidLoad() override;

    void sendRequest();
    void updateViewWithData(const std::optional<std::vector<KXAccountBalance>>& data,
                            const std::optional<fnd::Error>& error);
    void reloadMoreData();

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
};
