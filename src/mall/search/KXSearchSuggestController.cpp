/*
 * Shows search suggestions in a plain full-size table and passes a tapped one to the delegate.
 * setSuggests may come before loadView: the list is stored at once and the table reloaded only if
 * it exists, otherwise the table reads the stored list once it is built. Row count, cells and taps
 * all index the same suggests vector.
 */
#include "mall/search/KXSearchSuggestController.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

void KXSearchSuggestController::loadView() {
    ui::ViewController::loadView();
    view()->setBackgroundColor(gfx::Color::white());
    tableView = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::Plain);
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    auto self = std::static_pointer_cast<KXSearchSuggestController>(shared_from_this());
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView->setTableFooterView(std::make_shared<ui::View>());
    view()->addSubview(tableView);
}

void KXSearchSuggestController::setSuggests(const std::vector<std::shared_ptr<KXSearchSuggestItem>>& list) {
    // The vectors compare by shared_ptr, so equal texts held in new objects count as a different
    // list.
    if (list == suggests && !list.empty()) return;
    suggests = list;
    if (tableView) tableView->reloadData();
}

int KXSearchSuggestController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(suggests.size()); }

std::shared_ptr<ui::TableViewCell> KXSearchSuggestController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCell("cell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "cell");
    const auto& item = suggests[static_cast<size_t>(ip.row)];
    cell->textLabel()->setFont(gfx::Font::system(15));
    // The cell may be a reused one, so an item without display text must still overwrite the old
    // text.
    cell->textLabel()->setText(item->display.value_or(""));
    return cell;
}

void KXSearchSuggestController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // A row outside the current list is deselected but not reported.
    if (ip.row < 0 || ip.row >= static_cast<int>(suggests.size())) return;
    if (auto d = delegate.lock()) d->suggestControllerDidSelectItem(suggests[static_cast<size_t>(ip.row)]);
}
