/*
 * Declares the about page, which serves as its own table's data source and delegate.
 */
#pragma once
#include <memory>

#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

// "关于锦葵坊": the app's logo, name and version, and three information pages.
class KXAboutViewController : public KXMallViewBaseController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
    FND_CREATE(KXAboutViewController)
public:
    std::shared_ptr<ui::TableView> tableView;

    void loadView() override;
    void viewDidLoad() override;

    // Goes with the three titles and three pages in the source file; a new row needs all of them
    // changed, and the table's fixed height checked.
    int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
};
