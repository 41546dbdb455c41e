/*
 * Lists address book entries that have a phone number and hands the tapped one to onPick. loadView
 * connects the table, and viewDidLoad fills people and reloads it. The list is read once per view
 * load, so rows and taps index the same copy.
 */
#include "hotel/order/KXHotelContactPicker.h"

#include "kit/MainScreen.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

KXHotelContactPicker::KXHotelContactPicker() { pageName = "PageKXHotelContactPicker"; }

void KXHotelContactPicker::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setDataSource(weakSelf<KXHotelContactPicker>());
    tableView->setDelegate(weakSelf<KXHotelContactPicker>());
    tableView->testId = "hotel.contacts.table";
    v->addSubview(tableView);
}

void KXHotelContactPicker::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    setTitle("选择联系人");
    // Emptied first so that a second view load doesn't double the list. Leaving out people without
    // phones is what lets the cell code call phones.front().
    people.clear();
    for (const auto& person : sdk::AddressBook::shared().allPeople())
        if (!person.phones.empty()) people.push_back(person);
    tableView->reloadData();
}

std::shared_ptr<ui::TableViewCell> KXHotelContactPicker::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("hotelContactCell"));
    if (!cell) {
        cell = KXBaseLineCell::create(ui::TableViewCellStyle::Value1, "hotelContactCell");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
        cell->textLabel()->setFont(gfx::Font::system(15));
        cell->detailTextLabel()->setFont(gfx::Font::system(15));
    }
    const auto& person = people[static_cast<size_t>(ip.row)];
    // An entry without a personal name shows its organization, or a blank if that is unset too.
    cell->textLabel()->setText(!person.compositeName.empty() ? person.compositeName : person.organization.value_or(""));
    cell->detailTextLabel()->setText(person.phones.front());
    return cell;
}

void KXHotelContactPicker::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row < 0 || ip.row >= static_cast<int>(people.size())) return;
    // The callback and the person are copied before the pop, which may release this page and its
    // members. After it only these locals are used, so the callback runs once the page has been
    // told to close.
    auto pick = onPick;
    auto person = people[static_cast<size_t>(ip.row)];
    if (auto nav = navigationController()) nav->popViewController(true);
    if (pick) pick(person);
}
