/*
 * Lists five kinds of phone number, ticks the current one and writes the tapped one back. A kind
 * is stored as its row plus one, and both cellForRowAtIndexPath and didSelectRowAtIndexPath rely
 * on that. The choice travels through the shared telNumber object, so the delegate call carries no
 * value.
 */
#include "member/KXMobileTypeSelectViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

void KXMobileTypeSelectViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setTableHeaderView(ui::View::create(gfx::Rect{0, 0, screen.width(), 0}));
    tableView->rowHeight = 44;
    tableView->setDataSource(weakSelf<KXMobileTypeSelectViewController>());
    tableView->setDelegate(weakSelf<KXMobileTypeSelectViewController>());
    v->addSubview(tableView);
}

void KXMobileTypeSelectViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("标签");
    // The order fixes the stored values: 手机 is 1 and 其他 is 5, so moving an entry changes what
    // existing numbers mean.
    typeInfo = {"手机", "工作", "住宅", "传真", "其他"};
}

std::shared_ptr<ui::TableViewCell> KXMobileTypeSelectViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("orderSummaryCellId"));
    if (!cell) cell = KXBaseLineCell::create(ui::TableViewCellStyle::Value1, "orderSummaryCellId");
    cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    cell->textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
    cell->textLabel()->setFont(gfx::Font::system(16));
    cell->textLabel()->setBackgroundColor(std::nullopt);
    cell->textLabel()->setText(typeInfo[static_cast<size_t>(ip.row)]);
    // Set on every pass, since a reused cell may still show another row's tick. Type 2 ticks row
    // 1, 工作; without a telNumber no row is ticked.
    cell->setAccessoryType(telNumber && ip.row + 1 == telNumber->type() ? ui::TableViewCellAccessoryType::Checkmark
                                                                        : ui::TableViewCellAccessoryType::None);
    cell->setSeparatorLeftInset(ip.row + 1 == static_cast<int>(typeInfo.size()) ? 0 : 16);
    return cell;
}

void KXMobileTypeSelectViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // The type is written before the delegate is told, so the delegate can read the new value.
    // With the delegate gone nothing is written and the page just closes.
    if (auto d = delegate.lock()) {
        if (telNumber) telNumber->setType(ip.row + 1);
        d->didSelectMobileType();
    }
    if (auto nav = navigationController()) nav->popViewController(true);
}
