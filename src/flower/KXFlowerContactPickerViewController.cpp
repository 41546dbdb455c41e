/*
 * Lists the address book's people who have a phone number and hands the chosen one to a callback.
 * viewDidLoad fills the people list, and the row methods then index into it by row number. Tapping
 * a row ends in onPick and leaving without a choice ends in onCancel, in both cases after the page
 * has asked to be dismissed.
 */
#include "flower/KXFlowerContactPickerViewController.h"

#include "platform/ui/Label.h"

KXFlowerContactPickerViewController::KXFlowerContactPickerViewController() {
    leftItemType = 2;
    setTitle("通讯录");
}

void KXFlowerContactPickerViewController::viewDidLoad() {
    KXCustomNavItemViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    // Phone numbers only: people without one are not offered.
    for (auto& p : sdk::AddressBook::shared().allPeople())
        if (!p.phones.empty()) people.push_back(p);
    tableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView->setDataSource(weakSelf<KXFlowerContactPickerViewController>());
    tableView->setDelegate(weakSelf<KXFlowerContactPickerViewController>());
    tableView->testId = "flower.contacts";
    // The view is laid under the bar after it loads: the list keeps to it, its last row above the screen's foot.
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    view()->addSubview(tableView);
}

void KXFlowerContactPickerViewController::backToRootViewController() {
    // The callback is copied to a local before the dismissal, so calling it afterwards does not
    // depend on this object's member.
    auto cancelled = onCancel;
    dismissViewController(true);
    if (cancelled) cancelled();
}

std::shared_ptr<ui::TableViewCell> KXFlowerContactPickerViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                              const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCell("contactCell");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Subtitle, "contactCell");
    // A row outside the list gives back the cell without filling it in, rather than reading past
    // the end of people.
    if (ip.row < 0 || ip.row >= static_cast<int>(people.size())) return cell;
    const auto& p = people[static_cast<size_t>(ip.row)];
    // An entry without a personal name shows its organization, or an empty line when it has
    // neither.
    cell->textLabel()->setText(!p.compositeName.empty() ? p.compositeName : p.organization.value_or(""));
    // front() needs at least one number, which the filter in viewDidLoad guarantees; further
    // numbers are not shown.
    cell->detailTextLabel()->setText(p.phones.front());
    return cell;
}

void KXFlowerContactPickerViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row < 0 || ip.row >= static_cast<int>(people.size())) return;
    // The person is copied too, so onPick receives a value that does not live in this page's list.
    auto person = people[static_cast<size_t>(ip.row)];
    auto picked = onPick;
    dismissViewController(true);
    if (picked) picked(person);
}
