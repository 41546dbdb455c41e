#pragma once
#include <memory>

#include "HttpKit/Hotel/KXHotelInfoDetail.h"
#include "HttpKit/Hotel/KXHotelOrderBase.h"
#include "hotel/KXHotelViewBaseController.h"
#include "platform/ui/TableView.h"

// The page of a placed order that is not paid here: the order was received and will be
// confirmed; its one row opens the order's detail.
class KXHotelOrderResultViewController : public KXHotelViewBaseController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
    FND_CREATE(KXHotelOrderResultViewController)
public:
    KXHotelOrderResultViewController();

    std::shared_ptr<KXHotelOrderBase> hotelOrder;
    std::shared_ptr<KXHotelInfoDetail> hotelInfo;
    std::shared_ptr<ui::TableView> tableView;

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 55; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    std::shared_ptr<ui::View> makeHeader(double width);
};
