/*
 * Edits the keyword and the area of a hotel search directly on the condition shared with the
 * caller, so there is no result to hand back. Text from the search bar goes into the condition at
 * each change, and the search key merely closes the screen. The two rows push a
 * KXKeywordListViewController working on the same condition; when it pops, viewWillAppear reloads
 * the table so that the rows show the new choice. The condition has to be set before viewDidLoad
 * for the search bar to start with its keyword.
 */
#include "hotel/search/KXKeywordSettingViewController.h"

#include "hotel/search/KXHotelCondition.h"
#include "hotel/search/KXKeywordListViewController.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

namespace {
// Finds the right-hand label again in a reused cell, which has no field of its own for it.
constexpr int kKeywordChosenTag = 301;
}  // namespace

KXKeywordSettingViewController::KXKeywordSettingViewController() { pageName = "PageKXKeywordSettingViewController"; }

void KXKeywordSettingViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(235, 235, 235));
    setView(v);
    // The table and the search bar get a weak reference to this controller, which owns them both;
    // a strong one would make a cycle.
    auto me = weakSelf<KXKeywordSettingViewController>();
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    searchBar = ui::SearchBar::create(gfx::Rect{0, 0, v->bounds().width(), 44});
    searchBar->delegate = me;
    searchBar->textField()->keyboardType = ui::KeyboardType::Default;
    searchBar->textField()->testId = "hotel.keyword.search";
    tableView->setTableHeaderView(searchBar);
    searchBar->setNeedsLayout();
    v->addSubview(tableView);
}

void KXKeywordSettingViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    setTitle(localizedString("keyword"));
    // An unset keyword shows as an empty bar. The bar exists by now because loadView runs before
    // viewDidLoad.
    if (condition) searchBar->setText(condition->keyword.value_or(""));
}

void KXKeywordSettingViewController::viewWillAppear(bool animated) {
    KXHotelViewBaseController::viewWillAppear(animated);
    // Back from the list with an area chosen.
    if (tableView) tableView->reloadData();
}

void KXKeywordSettingViewController::filterWithSearchString(const std::string& text) {
    // Without a condition the typed text is dropped.
    if (condition) condition->keyword = text;
}

void KXKeywordSettingViewController::searchBarTextDidChange(ui::SearchBar&, const std::string& text) {
    filterWithSearchString(text);
}

void KXKeywordSettingViewController::searchBarSearchButtonClicked(ui::SearchBar& bar) {
    bar.resignFirstResponder();
    // With an empty keyword the keyboard still goes away but the screen stays open. The keyword
    // needs no storing here, since searchBarTextDidChange has done it already.
    if (!condition || condition->keyword.value_or("").empty()) return;
    if (auto nav = navigationController()) nav->popViewController(true);
}

// Row 0 stands for the commercial area and the other row for the district, here and in
// didSelectRowAtIndexPath; the two methods must agree. The fixed look and the extra label are set
// once when a cell is made, the texts on each call.
std::shared_ptr<ui::TableViewCell> KXKeywordSettingViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("searchnearID"));
    if (!cell) {
        cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "searchnearID");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
        cell->textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
        cell->textLabel()->setFont(gfx::Font::system(16));
        cell->textLabel()->setBackgroundColor(gfx::Color::clear());
        // The area chosen in the list, at the right.
        auto chosen = ui::Label::create(gfx::Rect{table.bounds().width() - 170, 0, 160, 44});
        chosen->setFont(gfx::Font::system(14));
        chosen->setTextColor(gfx::Color::rgb255(51, 147, 196));
        chosen->setTextAlignment(gfx::TextAlignment::Right);
        chosen->setBackgroundColor(gfx::Color::clear());
        chosen->tag = kKeywordChosenTag;
        cell->contentView()->addSubview(chosen);
    }
    cell->textLabel()->setText(localizedString(ip.row == 0 ? "business_areas" : "administrative_area"));
    // Stays empty when there is no condition or nothing has been chosen.
    std::string chosenText;
    if (condition && ip.row == 0) {
        if (auto area = condition->commercialInfo()) chosenText = area->name;
    } else if (condition) {
        if (auto district = condition->districtInfo()) chosenText = district->name;
    }
    // The text is set even when empty, because a reused cell may still show the choice of another
    // row or an earlier one.
    if (auto chosen = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kKeywordChosenTag)))
        chosen->setText(chosenText);
    return cell;
}

void KXKeywordSettingViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& ip) {
    // Row 1 is the last of the two, so its separator runs from the left edge. A change in the
    // number of rows has to be followed here.
    if (auto line = dynamic_cast<KXBaseLineCell*>(&cell)) line->setSeparatorLeftInset(ip.row == 1 ? 0 : 16);
}

void KXKeywordSettingViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Both lists belong to a city, so without one the tap ends in an alert and no list is opened.
    if (!condition || !condition->cityInfo()) {
        ui::AlertView::createWith(localizedString("tips"), localizedString("hotel_city_null"), {},
                                  localizedString("done"))
            ->show();
        return;
    }
    auto list = KXKeywordListViewController::create();
    // The list gets the same object, not a copy, so a choice made there is already in this
    // screen's condition on return.
    list->condition = condition;
    // The commercial areas or the districts of the condition's city, "不限" first.
    list->conditionType = ip.row == 0 ? KXHotelCondition::Commercial : KXHotelCondition::District;
    // When the condition has no options for the type, the list opens empty.
    if (auto options = condition->getSubConditionListWithType(list->conditionType)) list->dataSoucre = *options;
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}
