/*
 * Declares a controller that is data source and delegate of its own table, and also delegate of
 * the row cells and of the VIP prompt. The table asks it for rows, and a chosen type comes back
 * through the delegate methods, which hand it to the private route.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "account/membership/KXVipUpdateViewController.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"
#include "shell/KXEarnTicketCell.h"

class KXTabbarViewController;

// The third tab, "赚现金券": six services as picture buttons in three rows.
class KXEarnTicketViewController : public KXMallViewBaseController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public KXEarnTicketDelegate,
                                   public KXVipUpdateViewControllerDelegate {
    FND_CREATE(KXEarnTicketViewController)
public:
    KXEarnTicketViewController() = default;

    // Weak, so the tab bar controller is not kept alive from here; each use has to lock it and
    // accept null.
    std::weak_ptr<KXTabbarViewController> baseViewController;
    std::shared_ptr<ui::TableView> tableView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // With one row per section, the section header serves as the gap between rows: 10 points above
    // each section but the first.
    double heightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 0 : 10; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }

    void didSelectWithEarnType(int64_t type) override;
    void didSelectContinue(KXVipUpdateViewController& vc) override;
    void didSelectUpgrad() override;

private:
    void route(int64_t type, bool fromPrompt);
};
