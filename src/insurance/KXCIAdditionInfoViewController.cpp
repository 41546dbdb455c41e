/*
 * Shows a list of extra insurance fields, one table section per field, and gives the edited list
 * to a callback once. Taps, picker sheets, the date sheet and the car brand screen all report back
 * to this controller, which lets the ciinputs helpers change additionInfoList and then reloads the
 * table. openedWith_ keeps the list as it was at the start, for the switch that shows or hides the
 * special car date. The list should be set before the view loads, and the callback before the done
 * button is tapped.
 */
#include "insurance/KXCIAdditionInfoViewController.h"

#include "core/DVDateFormatrer.h"
#include "insurance/KXCIInputRows.h"
#include "kit/MainScreen.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

KXCIAdditionInfoViewController::KXCIAdditionInfoViewController() {
    pageName = "PageKXCIAdditionInfoViewController";
    setTitle("信息补录");
}

// Takes down whatever may still be showing when the form goes away. The two sheets are made on
// first use, so either may be null here.
KXCIAdditionInfoViewController::~KXCIAdditionInfoViewController() {
    KXLoadHubView::dismiss();
    if (pickerView) pickerView->dismissWithAnimation(true);
    if (datePickerView) datePickerView->dismissWithAnimation(true);
}

// Keeps a second copy of the list, because fields can be added to or taken from the first one
// while the form is open.
void KXCIAdditionInfoViewController::setAdditionInfoList(const KXCIFillTypeList& list) {
    additionInfoList = list;
    openedWith_ = list;
}

void KXCIAdditionInfoViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(251, 251, 251));
    setView(v);
}

void KXCIAdditionInfoViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    // The root of its own navigation controller still has the back item, which closes the form.
    navigationItem()->setLeftBarButtonItem(backItemBar());
    // Covers a caller that assigned the public additionInfoList directly and so left the opening
    // list unset. It has to happen before any row is edited.
    if (openedWith_.empty()) openedWith_ = additionInfoList;
    auto v = view();
    double W = v->bounds().width();
    auto weak = weakSelf<KXCIAdditionInfoViewController>();
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::SingleLine;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->separatorInset = gfx::EdgeInsets{0, 2, 0, 2};
    tableView->registerCell(KXCIFillCarInfoCell::kReuseIdentifier, [] { return KXCIFillCarInfoCell::create(); });
    tableView->testId = "ci.additionTable";
    auto footer = ui::View::create(gfx::Rect{0, 0, W, 60});
    doneBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    doneBtn->setFrame({W / 2 - 85, 10, 170, 35});
    doneBtn->setTitleForState(std::string("完成"), ui::ControlStateBit::Normal);
    doneBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    doneBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_on").resizable(gfx::EdgeInsets{5, 2, 5, 2}),
                                        ui::ControlStateBit::Normal);
    doneBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_off").resizable(gfx::EdgeInsets{5, 2, 5, 2}),
                                        ui::ControlStateBit::Disabled);
    doneBtn->testId = "ci.additionDone";
    // The button is owned by this controller through doneBtn, so its handler holds a weak
    // reference and does nothing once the controller is gone.
    doneBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->done();
        },
        ui::ControlEvent::TouchUpInside);
    footer->addSubview(doneBtn);
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    v->addSubview(tableView);
}

// Inside a navigation controller the whole presented stack is dismissed, not just this screen. The
// callback is not run.
void KXCIAdditionInfoViewController::backToRootViewController() {
    if (auto nav = navigationController())
        nav->dismissViewController(true);
    else
        dismissViewController(true);
}

void KXCIAdditionInfoViewController::done() {
    // The list goes back once: a second tap would append the fields again and quote twice.
    if (handedBack_ || !additionInputCallback) return;
    // Editing ends before the list is handed over, so that a field still being typed in can finish
    // first.
    view()->endEditing(true);
    handedBack_ = true;
    doneBtn->setEnabled(false);
    // The call goes through a local copy, so the function stays alive even if the callback
    // replaces or clears additionInputCallback.
    auto callback = additionInputCallback;
    callback(additionInfoList);
}

// Made on first use and then kept, so one sheet serves all fields that need a choice. The delegate
// is weak because this controller owns the sheet.
KXPickerToolView& KXCIAdditionInfoViewController::picker() {
    if (!pickerView) {
        pickerView = KXPickerToolView::create();
        pickerView->delegate = weakSelf<KXCIAdditionInfoViewController>();
    }
    return *pickerView;
}

// Works like picker(), with its own sheet for dates.
KXDatePickerView& KXCIAdditionInfoViewController::datePicker() {
    if (!datePickerView) {
        datePickerView = KXDatePickerView::create();
        datePickerView->delegate = weakSelf<KXCIAdditionInfoViewController>();
    }
    return *datePickerView;
}

std::shared_ptr<ui::TableViewCell> KXCIAdditionInfoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXCIFillCarInfoCell>(
        table.dequeueReusableCell(KXCIFillCarInfoCell::kReuseIdentifier));
    if (!cell) cell = KXCIFillCarInfoCell::create();
    // The section is the field's index in additionInfoList, and the tag carries it into the cell.
    // It is set on each call since a reused cell may come from another section.
    cell->tag = ip.section;
    cell->delegate = weakSelf<KXCIAdditionInfoViewController>();
    cell->setSeparatorLeftInset(0);
    // A section without an entry in the list still gets a cell, but that cell is not given a
    // field.
    if (ciinputs::has(ip.section, additionInfoList)) {
        const auto& input = additionInfoList[static_cast<size_t>(ip.section)];
        cell->setInfoType(input);
        cell->testId = "ci.addition." + input->name.value_or("");
    }
    return cell;
}

void KXCIAdditionInfoViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (!ciinputs::has(ip.section, additionInfoList)) return;
    const auto& input = additionInfoList[static_cast<size_t>(ip.section)];
    // Kind 100 is filled from the car brand screen, so the keyboard is closed and that screen is
    // pushed; its answer comes through didSelectCarBrandType. Other kinds go to openPicker, which
    // gets both sheets.
    switch (input->kind()) {
        case 100: {
            view()->endEditing(true);
            auto search = KXCICarBrandListViewController::create();
            search->setDelegate(weakSelf<KXCIAdditionInfoViewController>());
            if (auto nav = navigationController()) nav->pushViewController(search, true);
            break;
        }
        default:
            // Evaluating the arguments creates both sheets if they don't exist yet, whichever of
            // them the field needs.
            ciinputs::openPicker(additionInfoList, ip.section, *view(), picker(), datePicker());
            break;
    }
}

void KXCIAdditionInfoViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

// Moves the input on from the given row to a text row of the list.
void KXCIAdditionInfoViewController::didTextInputNext(int index) {
    ciinputs::focusTextRowFrom(*tableView, additionInfoList, index);
}

void KXCIAdditionInfoViewController::didEidtCheckStatus(bool checked) {
    // Passes the opening list as well as the current one. The number of fields may change, and
    // with it the number of sections, hence the full reload.
    ciinputs::showSpecialCarDate(additionInfoList, openedWith_, checked);
    tableView->reloadData();
}

void KXCIAdditionInfoViewController::selectComplete(KXPickerToolView& sheet) {
    // The table is reloaded only if the choice was taken into the list.
    if (ciinputs::takeChoice(additionInfoList, sheet)) tableView->reloadData();
}

void KXCIAdditionInfoViewController::didSelectDate(fnd::Date date) {
    // The callback brings just the date, so the field it belongs to is read from the tag of the
    // date sheet. Without a sheet there is no field to fill.
    if (datePickerView && ciinputs::takeDate(additionInfoList, datePickerView->tag, date)) tableView->reloadData();
}

void KXCIAdditionInfoViewController::didSelectCarBrandType(const KXCICarBrandInfo& model) {
    // One chosen model may fill more than the tapped row, so the whole list is passed and the
    // whole table reloaded.
    ciinputs::takeCarBrand(additionInfoList, model);
    tableView->reloadData();
}
