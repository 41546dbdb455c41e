/*
 * Builds a plain table of four rows in code, with a thin line image as its header and a done
 * button in its footer. The table takes its rows from the controller and is reloaded each time the
 * screen is about to appear. Done first tells the delegate, then leaves the screen. The cell class
 * places its own value label, so the controller only sets accessory, selection style and separator
 * inset.
 */
#include "hotel/search/KXHotelFilterViewController.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

KXHotelFilterCell::KXHotelFilterCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    textLabel()->setFont(gfx::Font::system(16));
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.4));
    textLabel()->setBackgroundColor(gfx::Color::clear());
    detailTextLabel()->setFont(gfx::Font::system(16));
    detailTextLabel()->setTextColor(gfx::Color::rgb255(51, 147, 196));
    detailTextLabel()->setTextAlignment(gfx::TextAlignment::Right);
    detailTextLabel()->setBackgroundColor(gfx::Color::clear());
}

void KXHotelFilterCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // Set after the base layout so that this frame is the one that stays. The label spans x 140 to
    // 290 and is right-aligned, so values of different lengths all end at 290.
    detailTextLabel()->setFrame({140, 12, 150, 20});
}

KXHotelFilterViewController::KXHotelFilterViewController() { pageName = "PageKXHotelFilterViewController"; }

void KXHotelFilterViewController::loadView() {
    auto screen = MainScreen::bounds();
    // The root view is 64 points shorter than the screen, for example 504 on a screen 568 high.
    // The table copies these bounds, so a change here resizes both.
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(235, 235, 235));
    setView(v);
    // The controller owns the table, so the table is handed a weak reference to it; a strong one
    // could keep both alive for good.
    auto me = weakSelf<KXHotelFilterViewController>();
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    auto header = ui::ImageView::create(gfx::Rect{0, 0, 320, 1});
    header->setImage(kitImage("line_cell_bottom").stretchable(2, 0));
    tableView->setTableHeaderView(header);
    auto footer = ui::View::create(gfx::Rect{0, 0, 320, 80});
    auto done = ui::Button::createWithType(ui::ButtonType::Custom);
    done->setFrame({80, 20, 160, 45});
    done->setBackgroundImageForState(kitImage("btn_search_done"), ui::ControlStateBit::Normal);
    done->setTitleForState(localizedString("done"), ui::ControlStateBit::Normal);
    done->titleEdgeInsets = {0, 36, 0, 0};
    done->addTarget(self<KXHotelFilterViewController>(), &KXHotelFilterViewController::doneAction,
                    ui::ControlEvent::TouchUpInside);
    footer->addSubview(done);
    tableView->setTableFooterView(footer);
    v->addSubview(tableView);
}

void KXHotelFilterViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    setTitle(localizedString("filter"));
}

void KXHotelFilterViewController::viewWillAppear(bool animated) {
    KXHotelViewBaseController::viewWillAppear(animated);
    tableView->reloadData();
}

void KXHotelFilterViewController::doneAction(ui::Button&) {
    // The delegate is held weakly and may be gone; the screen then just closes. It is told before
    // the pop, so it knows of the change before the screen goes.
    if (auto d = delegate.lock()) d->searchConditionDidChange();
    if (auto nav = navigationController()) nav->popViewController(true);
}

std::shared_ptr<ui::TableViewCell> KXHotelFilterViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& ip) {
    // The cast gives null both when no cell is waiting for reuse and when the waiting one has
    // another type; a new cell is made in either case.
    auto cell = std::dynamic_pointer_cast<KXHotelFilterCell>(table.dequeueReusableCell("cellId"));
    if (!cell) {
        cell = std::make_shared<KXHotelFilterCell>(ui::TableViewCellStyle::Value1, "cellId");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    }
    // Set on every call, not just at creation, because a reused cell may have served another row.
    // Row 3 is the last of the four and gets a full-width line; the others start theirs 16 points
    // in.
    cell->setSeparatorLeftInset(ip.row == 3 ? 0 : 16);
    return cell;
}

void KXHotelFilterViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
}
