/*
 * Declares a table page whose single section has one 44-point row for each entry of pictureList.
 * The controller is its own data source and delegate, and the row count is read from the list
 * whenever the table asks.
 */
#pragma once
#include <memory>
#include <vector>

#include "HttpKit/Hotel/KXHotelImageRequest.h"
#include "hotel/KXHotelViewBaseController.h"
#include "platform/ui/TableView.h"

// A plain list page for a hotel's picture list: one empty line row per picture.
class KXHotelPictureViewController : public KXHotelViewBaseController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    FND_CREATE(KXHotelPictureViewController)
public:
    // After a change to this list a table already on show needs reloadData().
    std::vector<KXHotelPictureInfo> pictureList;
    // Null until loadView has run.
    std::shared_ptr<ui::TableView> tableView;

    void loadView() override;
    void viewDidLoad() override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(pictureList.size()); }
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
};
