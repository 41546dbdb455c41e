/*
 * Lists address book entries in a plain table and reports the tapped one through onPick. loadView
 * builds the table and connects it to this controller; viewDidLoad then fills the people list and
 * reloads, so the row callbacks index a finished list.
 */
#include "flight/FlightContactPicker.h"

#include "kit/MainScreen.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/services/AddressBook.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

FlightContactPicker::FlightContactPicker() { pageName = "PageFlightContactPicker"; }

void FlightContactPicker::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    // The table gets weak references to its controller, which owns it, so the two don't keep each
    // other alive.
    tableView->setDataSource(weakSelf<FlightContactPicker>());
    tableView->setDelegate(weakSelf<FlightContactPicker>());
    tableView->testId = "contact-table";
    v->addSubview(tableView);
}

void FlightContactPicker::viewDidLoad() {
    KXFlightBaseViewController::viewDidLoad();
    setTitle("选择联系人");
    people.clear();
    for (const auto& person : sdk::AddressBook::shared().allPeople()) {
        if (person.phones.empty()) continue;
        // A person without a composite name appears under the organization, or with a blank name
        // when there is neither.
        std::string name = !person.compositeName.empty() ? person.compositeName : person.organization.value_or("");
        people.emplace_back(name, person.phones.front());
    }
    tableView->reloadData();
}

std::shared_ptr<ui::TableViewCell> FlightContactPicker::cellForRowAtIndexPath(ui::TableView& table,
                                                                              const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("contactCell"));
    // Fonts and selection style are set only on a new cell; the texts are set on every call,
    // because a reused cell still shows its former row.
    if (!cell) {
        cell = KXBaseLineCell::create(ui::TableViewCellStyle::Value1, "contactCell");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
        cell->textLabel()->setFont(gfx::Font::system(15));
        cell->detailTextLabel()->setFont(gfx::Font::system(15));
    }
    const auto& [name, phone] = people[static_cast<size_t>(ip.row)];
    cell->textLabel()->setText(name);
    cell->detailTextLabel()->setText(phone);
    return cell;
}

void FlightContactPicker::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row < 0 || ip.row >= static_cast<int>(people.size())) return;
    // The callback and the number are copied before the pop, since popping may release this
    // controller. The callback then runs from the copies, after the pop has been requested.
    auto pick = onPick;
    std::string phone = people[static_cast<size_t>(ip.row)].second;
    if (auto nav = navigationController()) nav->popViewController(true);
    if (pick) pick(phone);
}
