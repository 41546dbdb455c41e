/*
 * Runs the vehicle form: it turns the visible inputs into rows, collects their values and passes
 * them on to the quote. Cells and the `ciinputs` helpers write into the input objects themselves,
 * and a reload then shows the result. Rows are drawn from `carInfoFillList`, while the check and
 * the quote use `carInfoAllList`, so an input present in both has to be the same object for an
 * edit to count. `nextEvent` ends the editing, runs `checkInputs` and only then pushes the quote.
 */
#include "insurance/KXCIFillCarInfoViewController.h"

#include "core/DVDateFormatrer.h"
#include "insurance/KXCIInputRows.h"
#include "insurance/KXCIQuoteViewController.h"
#include "kit/MainScreen.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

KXCIFillCarInfoViewController::KXCIFillCarInfoViewController() {
    pageName = "PageKXCIFillCarInfoViewController";
    setTitle("车辆信息");
}

// Reads the fields rather than `picker()` and `datePicker()`, which would create a sheet just to
// dismiss it. A sheet that was never opened is null and is skipped.
KXCIFillCarInfoViewController::~KXCIFillCarInfoViewController() {
    if (pickerView) pickerView->dismissWithAnimation(false);
    if (datePickerView) datePickerView->dismissWithAnimation(false);
}

void KXCIFillCarInfoViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(251, 251, 251));
    setView(v);
}

void KXCIFillCarInfoViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    // A transfer flag the server sent ticked shows its date row at once.
    for (const auto& input : carInfoFillList)
        if (input->hasName("specialCarFlag") && input->kind() == 20 && fnd::intValue(input->value.value_or("")) != 0) {
            for (const auto& date : carInfoAllList)
                if (date->hasName("specialCarDate")) {
                    // Looks for the very same object, so a date row the server already listed is
                    // not added twice. Unlike `showSpecialCarDate`, this path keeps the date the
                    // server sent.
                    bool shown = false;
                    for (const auto& s : carInfoFillList) shown = shown || s == date;
                    if (!shown) carInfoFillList.push_back(date);
                    break;
                }
            // Leaving the loop here is required: the `push_back` above can invalidate the
            // iterators of the list being walked.
            break;
        }
    auto v = view();
    double W = v->bounds().width();
    auto weak = weakSelf<KXCIFillCarInfoViewController>();
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::SingleLine;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->separatorInset = gfx::EdgeInsets{0, 2, 0, 2};
    tableView->registerCell(KXCIFillCarInfoCell::kReuseIdentifier, [] { return KXCIFillCarInfoCell::create(); });
    tableView->testId = "ci.vehicleTable";
    footerView = ui::View::create(gfx::Rect{0, 0, W, 60});
    nextBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    nextBtn->setFrame({W / 2 - 85, 10, 170, 35});
    nextBtn->setTitleForState(std::string("下一步"), ui::ControlStateBit::Normal);
    nextBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    nextBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_on").resizable(gfx::EdgeInsets{5, 2, 5, 2}),
                                        ui::ControlStateBit::Normal);
    nextBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_off").resizable(gfx::EdgeInsets{5, 2, 5, 2}),
                                        ui::ControlStateBit::Disabled);
    nextBtn->testId = "ci.vehicleNext";
    // The controller holds the button, so the handler takes the controller weakly to avoid a
    // cycle.
    nextBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->nextEvent();
        },
        ui::ControlEvent::TouchUpInside);
    footerView->addSubview(nextBtn);
    tableView->setTableFooterView(footerView);
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    v->addSubview(tableView);
}

// One sheet serves all choice rows. It is made on first use, and its tag, set by `openPicker`,
// tells `selectComplete` which row the choice belongs to.
KXPickerToolView& KXCIFillCarInfoViewController::picker() {
    if (!pickerView) {
        pickerView = KXPickerToolView::create();
        pickerView->delegate = weakSelf<KXCIFillCarInfoViewController>();
    }
    return *pickerView;
}

KXDatePickerView& KXCIFillCarInfoViewController::datePicker() {
    if (!datePickerView) {
        datePickerView = KXDatePickerView::create();
        datePickerView->delegate = weakSelf<KXCIFillCarInfoViewController>();
    }
    return *datePickerView;
}

// The height depends on the input's current value, so a change to a value that can wrap has to be
// followed by a reload, as the picker and model callbacks do.
double KXCIFillCarInfoViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (!ciinputs::has(ip.section, carInfoFillList)) return 44;
    return KXCIFillCarInfoCell::heightFor(carInfoFillList[static_cast<size_t>(ip.section)], table.bounds().width());
}

std::shared_ptr<ui::TableViewCell> KXCIFillCarInfoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXCIFillCarInfoCell>(
        table.dequeueReusableCell(KXCIFillCarInfoCell::kReuseIdentifier));
    if (!cell) cell = KXCIFillCarInfoCell::create();
    // The cell adds one to this tag when Return is tapped, so it must be set anew on each reuse or
    // the caret would go on from an old position.
    cell->tag = ip.section;
    cell->delegate = weakSelf<KXCIFillCarInfoViewController>();
    cell->setSeparatorLeftInset(0);
    if (ciinputs::has(ip.section, carInfoFillList)) cell->setInfoType(carInfoFillList[static_cast<size_t>(ip.section)]);
    cell->testId = "ci.input." + carInfoFillList[static_cast<size_t>(ip.section)]->name.value_or("");
    return cell;
}

void KXCIFillCarInfoViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (!ciinputs::has(ip.section, carInfoFillList)) return;
    const auto& input = carInfoFillList[static_cast<size_t>(ip.section)];
    switch (input->kind()) {
        case 100: {
            // Ends the editing before leaving the form, so that text still being typed reaches its
            // input through `textFieldDidEndEditing`.
            view()->endEditing(true);
            auto search = KXCICarBrandListViewController::create();
            search->setDelegate(weakSelf<KXCIFillCarInfoViewController>());
            search->setKeyWord(vichelSearchKey);
            if (auto nav = navigationController()) nav->pushViewController(search, true);
            break;
        }
        default:
            // Opens a sheet for kinds 21 and 40 only. For text and tick box rows it returns false,
            // which needs no handling here since their own controls take the taps.
            ciinputs::openPicker(carInfoFillList, ip.section, *view(), picker(), datePicker());
            break;
    }
}

void KXCIFillCarInfoViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXCIFillCarInfoViewController::didTextInputNext(int index) {
    ciinputs::focusTextRowFrom(*tableView, carInfoFillList, index);
}

void KXCIFillCarInfoViewController::didEidtCheckStatus(bool checked) {
    ciinputs::showSpecialCarDate(carInfoFillList, carInfoAllList, checked);
    tableView->reloadData();
}

void KXCIFillCarInfoViewController::selectComplete(KXPickerToolView& sheet) {
    if (ciinputs::takeChoice(carInfoFillList, sheet)) tableView->reloadData();
}

void KXCIFillCarInfoViewController::didSelectDate(fnd::Date date) {
    // The date sheet reports only a date, so the row comes from its tag. A section no longer in
    // the list changes nothing and causes no reload.
    if (datePickerView && ciinputs::takeDate(carInfoFillList, datePickerView->tag, date)) tableView->reloadData();
}

void KXCIFillCarInfoViewController::didSelectCarBrandType(const KXCICarBrandInfo& model) {
    // Goes through all inputs, not just the visible ones, so that the model name and its id change
    // together even when the id has no row.
    ciinputs::takeCarBrand(carInfoAllList, model);
    tableView->reloadData();
}

// A missing required input returns at once, in the order of the list, whereas the transfer date
// message waits until the loop ends. With the date and a later `engineNo` both empty, the member
// is asked for the engine number first and for the date on the next try. Kind 30 is exempt only
// from the required check.
std::optional<std::string> KXCIFillCarInfoViewController::checkInputs() const {
    static const char* const kRequired[] = {"vehicleFrameNo", "vehicleModelName", "vehicleId", "engineNo",
                                            "seats",          "firstRegisterDate"};
    std::optional<std::string> message;
    bool transfer = false;
    for (const auto& input : carInfoAllList) {
        bool required = false;
        for (const char* name : kRequired) required = required || input->hasName(name);
        // A hidden input is the server's to fill: the member could never fill it here.
        if (required && input->kind() != 30 && !fnd::hasLength(input->value))
            return fnd::format("请输入%s", input->inputShowName.value_or("").c_str());
        if (input->hasName("specialCarFlag")) transfer = fnd::boolValue(input->value.value_or(""));
        if (input->hasName("specialCarDate") && transfer && !fnd::hasLength(input->value)) message = "请选择过户日期";
    }
    return message;
}

void KXCIFillCarInfoViewController::nextEvent() {
    // Must come before the check: the text of a field still being edited is written to its input
    // only when editing ends, and `checkInputs` would otherwise see the old value.
    view()->endEditing(true);
    if (auto message = checkInputs()) {
        ui::AlertView::createWith("提示", *message, {}, std::string("确定"))->show();
        return;
    }
    auto quote = KXCIQuoteViewController::create();
    // Everything is handed over before the push, so the quote has its data by the time it is
    // shown.
    quote->carInfoList = carInfoAllList;
    quote->carInfoKey = infoKey;
    quote->sessionId = sessionId;
    quote->packageTypeMap = packageTypeMap;
    quote->ownerInfo = ownerInfo;
    if (auto nav = navigationController()) nav->pushViewController(quote, true);
}
