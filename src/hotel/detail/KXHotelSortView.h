#pragma once
#include <cstdint>
#include <memory>

#include "kit/widgets/KXPopUpView.h"
#include "platform/ui/TableView.h"

class KXHotelSortDelegate : public KXPopUpViewDelegate {
public:
    virtual void hotelSortViewDidSelectIndex(int64_t index) = 0;
};

// The sort sheet of the hotel result list: four orders, the current one in blue.
class KXHotelSortView : public KXPopUpView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static std::shared_ptr<KXHotelSortView> createWithSize(double width, double height);
    KXHotelSortView(const gfx::Rect& frame);

    std::shared_ptr<ui::TableView> tableView;
    std::weak_ptr<KXHotelSortDelegate> sortDelegate;
    int64_t selectedIdx = 0;

    // The row shown as chosen for a sort choice, and the sort choice of a row.
    static int64_t rowForOrderType(int32_t orderType);
    static int32_t orderTypeForRow(int64_t row, int32_t current);

    int numberOfRowsInSection(ui::TableView&, int) override { return 4; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 35; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
};
