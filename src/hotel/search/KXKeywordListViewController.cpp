/*
 * Shows a plain list of search choices and passes the tapped row on to the shared hotel condition.
 * The caller fills dataSoucre, condition and conditionType before the screen appears; the rows are
 * drawn from dataSoucre, while the choice itself is made by the condition from the row number.
 * After a choice the screen pops itself, and the caller reads the result from the condition they
 * share.
 */
#include "hotel/search/KXKeywordListViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

KXKeywordListViewController::KXKeywordListViewController() { pageName = "PageKXKeywordListViewController"; }

void KXKeywordListViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    auto me = weakSelf<KXKeywordListViewController>();
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    tableView->testId = "hotel.keyword.list";
    auto line = ui::ImageView::create(gfx::Rect{0, 0, 320, 1});
    line->setImage(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    tableView->setTableHeaderView(line);
    v->addSubview(tableView);
}

void KXKeywordListViewController::didReceiveMemoryWarning() {
    KXHotelViewBaseController::didReceiveMemoryWarning();
    // The view is given up only while it is loaded and off screen. The table goes with it, and
    // loadView builds both again.
    if (isViewLoaded() && !view()->window()) {
        tableView.reset();
        setView(nullptr);
    }
}

// An entry holds one of several alternatives, so each is tried in turn. A null area, district or
// distance gives an empty text, which keeps the row without dereferencing the pointer.
std::string KXKeywordListViewController::entryText(const KXHotelConditionOption& entry) {
    if (auto text = std::get_if<std::string>(&entry)) return *text;
    if (auto area = std::get_if<std::shared_ptr<KXHotelCommercialInfo>>(&entry)) return *area ? (*area)->name : "";
    if (auto district = std::get_if<std::shared_ptr<KXHotelDistrictInfo>>(&entry))
        return *district ? (*district)->name : "";
    if (auto distance = std::get_if<std::shared_ptr<KXHotelDistance>>(&entry))
        return *distance ? (*distance)->distanceDesc() : "";
    return "";
}

std::shared_ptr<ui::TableViewCell> KXKeywordListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("searchnearID"));
    if (!cell) {
        cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "searchnearID");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
        cell->textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
        cell->textLabel()->setFont(gfx::Font::system(16));
        cell->textLabel()->setBackgroundColor(gfx::Color::clear());
    }
    // A row outside the entries gets an empty text, which also wipes what a reused cell showed
    // before.
    const bool inside = ip.row >= 0 && ip.row < static_cast<int>(dataSoucre.size());
    cell->textLabel()->setText(inside ? entryText(dataSoucre[static_cast<size_t>(ip.row)]) : "");
    return cell;
}

void KXKeywordListViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& ip) {
    // The last row has a full-width separator and the others start 16 in: with three entries, row
    // 2 gives 2 + 1 == 3 and so an inset of 0.
    if (auto line = dynamic_cast<KXBaseLineCell*>(&cell))
        line->setSeparatorLeftInset(ip.row + 1 == static_cast<int>(dataSoucre.size()) ? 0 : 16);
}

void KXKeywordListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (!condition || conditionType == 0) return;
    // Only the row number is passed on, so dataSoucre must keep the order of the condition's own
    // options for this type. Sorting or filtering it here would select a different entry from the
    // one tapped.
    condition->selectConditionType(conditionType, ip.row);
    if (auto nav = navigationController()) nav->popViewController(true);
}
