/*
 * Holds a shop table and an empty-state view that take each other's place in the same frame. The
 * owner sets the top edge once, then switches between the two with showTable and
 * showNullViewWithInfo. The table's data source and delegate, and the empty view's action, come
 * from outside.
 */
#include "shops/KXAroundMallListView.h"

#include "kit/MainScreen.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "platform/ui/TableView.h"

KXAroundMallListView::KXAroundMallListView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color{0.94, 0.95, 0.96, 1});
    double sw = MainScreen::bounds().width();
    tableView = ui::TableView::create(bounds(), ui::TableViewStyle::Grouped);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->sectionFooterHeight = 10;
    tableView->sectionHeaderHeight = 0;
    tableView->setBackgroundColor(std::nullopt);
    tableView->setBackgroundView(nullptr);
    tableView->rowHeight = 71;
    // The footer keeps its proportions: 48 high at a width of 320, 56.25 at 375.
    footer = KXTableViewFooterView::create(gfx::Rect{0, 0, sw, 48 * sw / 320});
    tableView->setTableFooterView(footer);
    addSubview(tableView);
    nullView = KXNullView::create(tableView->frame());
    nullView->setHidden(true);
    addSubview(nullView);
}

void KXAroundMallListView::setListTop(double top) {
    // Both views get the same frame, so neither covers the bar. With a height of 504 and a top of
    // 34, they are 470 high.
    gfx::Rect f{0, top, bounds().width(), bounds().height() - top};
    tableView->setFrame(f);
    nullView->setFrame(f);
}

void KXAroundMallListView::showTable() {
    tableView->setHidden(false);
    nullView->setHidden(true);
    // Reloads as well, so new items need no separate call to reloadTableView.
    tableView->reloadData();
}

void KXAroundMallListView::showNullViewWithInfo(const std::string& info, bool needTouch) {
    tableView->setHidden(true);
    nullView->setHidden(false);
    nullView->setDescInfo(info);
    nullView->setNeedTouch(needTouch);
}

void KXAroundMallListView::setLoadMore(bool loading) {
    if (loading)
        footer->startLoadMore();
    else
        footer->stopLoadMore();
}

void KXAroundMallListView::reloadTableView() { tableView->reloadData(); }
