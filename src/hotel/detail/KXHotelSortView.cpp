/*
 * Shows a fixed table of four sort orders in a pop-up and reports the tapped row to sortDelegate.
 * Rows and order types are numbered differently, so two static methods translate between them.
 */
#include "hotel/detail/KXHotelSortView.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace {
// Indexed by row; the order has to match both translation methods and the row count of 4.
const char* const kSortTitles[] = {"默认排序", "价格升序", "价格降序", "名称排序"};
}  // namespace

// The table's weak links need a shared_ptr owner, so they are set here and not in the constructor.
std::shared_ptr<KXHotelSortView> KXHotelSortView::createWithSize(double width, double height) {
    auto v = std::make_shared<KXHotelSortView>(gfx::Rect{0, 0, width, height});
    v->connectDimTap();
    v->tableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(v));
    v->tableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(v));
    return v;
}

KXHotelSortView::KXHotelSortView(const gfx::Rect& frame) : KXPopUpView(frame, 0.7) {
    tableView = ui::TableView::create(gfx::Rect{0, 0, frame.width(), frame.height()}, ui::TableViewStyle::Plain);
    tableView->setScrollEnabled(false);
    addSubview(tableView);
}

// Unknown types fall back to row 0.
int64_t KXHotelSortView::rowForOrderType(int32_t orderType) {
    switch (orderType) {
        case 2:
            return 1;
        case 3:
            return 2;
        case 5:
            return 3;
        default:
            return 0;
    }
}

// Row 3 gives type 5, not 4; a row outside 0 to 3 keeps the current type.
int32_t KXHotelSortView::orderTypeForRow(int64_t row, int32_t current) {
    static const int32_t types[] = {1, 2, 3, 5};
    return row >= 0 && row < 4 ? types[row] : current;
}

std::shared_ptr<ui::TableViewCell> KXHotelSortView::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCell("cell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "cell");
    cell->textLabel()->setFont(gfx::Font::system(14));
    cell->textLabel()->setText(ip.row >= 0 && ip.row < 4 ? kSortTitles[ip.row] : "");
    cell->textLabel()->setTextColor(ip.row == selectedIdx ? gfx::Color::rgb255(77, 208, 246)
                                                          : gfx::Color::whiteLevel(0.5));
    return cell;
}

void KXHotelSortView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Stored before the reload, which recolours the rows from it.
    selectedIdx = ip.row;
    if (auto d = sortDelegate.lock()) d->hotelSortViewDidSelectIndex(ip.row);
    table.reloadData();
    dismissWithAnimation(true);
}
