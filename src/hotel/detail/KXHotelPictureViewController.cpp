/*
 * Builds a white page with a full-size table and answers the table's questions from the inherited
 * page state. loadView creates the table, then viewDidLoad connects this controller as its data
 * source and delegate, so the table has to exist by then. A tap only clears the row's highlight.
 */
#include "hotel/detail/KXHotelPictureViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/KXBaseLineCell.h"

void KXHotelPictureViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setTableHeaderView(ui::View::create(gfx::Rect{0, 0, 320, 0.5}));
    v->addSubview(tableView);
}

void KXHotelPictureViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    auto me = self<KXHotelPictureViewController>();
    // The table gets weak pointers because this controller already owns it through tableView;
    // strong ones would form a cycle.
    tableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(std::shared_ptr<ui::TableViewDataSource>(me)));
    tableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(std::shared_ptr<ui::TableViewDelegate>(me)));
}

std::shared_ptr<ui::TableViewCell> KXHotelPictureViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath&) {
    // No picture data is written to the cell, so a reused one goes back unchanged.
    auto cell = table.dequeueReusableCell("searchnearID");
    if (!cell) {
        cell = std::make_shared<KXBaseLineCell>(ui::TableViewCellStyle::Default, "searchnearID");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    }
    return cell;
}

void KXHotelPictureViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
}
