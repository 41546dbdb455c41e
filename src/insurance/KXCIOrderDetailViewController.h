/*
 * Declares the detail screen, which serves as data source and delegate of its own table; the
 * caller sets the order and then pushes the screen.
 */
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "HttpKit/Insurance/KXCIOrderDetail.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

// "投保确认" of an existing order: the insured person and the vehicle.
class KXCIOrderDetailViewController : public KXMallViewBaseController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
    FND_CREATE(KXCIOrderDetailViewController)
public:
    KXCIOrderDetailViewController();
    // Shared with the caller, not copied. May be null, which leaves the captions without the
    // order's values.
    std::shared_ptr<KXCIOrderDetail> order;
    std::shared_ptr<ui::TableView> tableView;

    void loadView() override;
    void viewDidLoad() override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    // One title row plus the four entries of detailRow; another row also needs longer caption
    // arrays and a wider clamp there.
    int numberOfRowsInSection(ui::TableView&, int) override { return 5; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    // Equals the height of the view built in viewForHeaderInSection, whose line sits on the bottom
    // edge.
    double heightForHeaderInSection(ui::TableView&, int) override { return 5; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;

private:
    // The caption and value of a row below a title row.
    std::pair<std::string, std::string> detailRow(const ui::IndexPath& ip) const;
};
