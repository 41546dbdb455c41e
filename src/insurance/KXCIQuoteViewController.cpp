/*
 * Shows the priced items of an insurance package and lets the member adjust them before ordering.
 * loadQuoteInfo fetches a quote, updateWithQuoteResponse stores it through takeReply, and the
 * table methods draw from those stored lists. A tap on a row opens a picker, a date sheet or an
 * amount box; handleFillType remembers which item the answer belongs to, and markChanged notes
 * that the price is out of date. From then on the button leads to calculateFees, whose reply also
 * passes through takeReply and clears the mark, so that nextAction can push the next screen.
 */
#include "insurance/KXCIQuoteViewController.h"

#include <algorithm>

#include "HttpKit/Insurance/KXCICarInfo.h"
#include "core/DVDateFormatrer.h"
#include "insurance/KXCIAdditionInfoViewController.h"
#include "insurance/KXCITableViewInputCell.h"
#include "insurance/KXCITableViewQuoteTitleCell.h"
#include "insurance/KXCITableViewSelectCell.h"
#include "kit/KXNavigationController.h"
#include "kit/MainScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/widgets/KXKXMallOrderListFilterView.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
// Positions match the titles given to filterView in viewDidLoad: filterQuote reads this array with
// the selected index, so index 1 asks for "affordable". Reordering one list means reordering the
// other.
const char* const kPackages[] = {"luxury", "affordable", "optional"};
const gfx::Color kDarkRed = gfx::Color::rgb255(161, 0, 0);

std::string pointsText(Money points) {
    return fnd::format("可获得%lld现金券", static_cast<long long>(points.roundedUnits()));
}
}  // namespace

KXCIQuoteViewController::KXCIQuoteViewController() {
    pageName = "PageKXCIQuoteViewController";
    setTitle("精确报价");
    driverAreaInfo = KXCIAreaAndDriverInfo::create();
}

// The reply and busy handlers capture this, so both calls are cancelled here. The sheets are
// dismissed too, since this screen is their delegate and can no longer take an answer.
KXCIQuoteViewController::~KXCIQuoteViewController() {
    KXLoadHubView::dismiss();
    if (request) request->cancel();
    if (calculateRequest) calculateRequest->cancel();
    if (pickerView) pickerView->dismissWithAnimation(true);
    if (datePicker) datePicker->dismissWithAnimation(true);
}

void KXCIQuoteViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.98));
    setView(v);
}

void KXCIQuoteViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    auto v = view();
    double W = v->bounds().width(), H = v->bounds().height();
    // The handlers below capture this weak pointer. The controller owns the filter and the button,
    // so a strong capture would form a cycle and the destructor would not run.
    auto weak = weakSelf<KXCIQuoteViewController>();

    filterView = KXKXMallOrderListFilterView::create(gfx::Rect{0, 0, W, 35});
    filterView->setConditions({"大众热门", "经济实惠", "自由选择"});
    filterView->testId = "ci.packages";
    filterView->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->filterQuote();
        },
        ui::ControlEvent::ValueChanged);
    v->addSubview(filterView);

    // The view starts below the navigation bar: the footer sits at its bottom, the table fills the rest.
    constexpr double kFooterHeight = 80;
    // With H at 504 the table runs from 35 to 424, a height of 389, and the footer takes the last
    // 80 points from 424. A change to the filter's height of 35 has to be made in both places
    // here.
    tableView = ui::TableView::create(gfx::Rect{0, 35, W, H - 35 - kFooterHeight}, ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->registerCell(KXCITableViewQuotePriceCell::kReuseIdentifier,
                            [] { return KXCITableViewQuotePriceCell::create(); });
    tableView->registerCell(KXCITableViewQuoteTitleCell::kReuseIdentifier,
                            [] { return KXCITableViewQuoteTitleCell::create(); });
    tableView->registerCell(KXCITableViewQuoteCheckCell::kReuseIdentifier,
                            [] { return KXCITableViewQuoteCheckCell::create(); });
    tableView->registerCell(KXCITableViewInputCell::kReuseIdentifier, [] { return KXCITableViewInputCell::create(); });
    tableView->registerCell(KXCITableViewSelectCell::kReuseIdentifier,
                            [] { return KXCITableViewSelectCell::create(); });
    tableView->registerCell(KXCICheckBoxCell::kReuseIdentifier, [] { return KXCICheckBoxCell::create(); });
    tableView->testId = "ci.quoteTable";
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    v->addSubview(tableView);

    auto footer = ui::View::create(gfx::Rect{0, H - kFooterHeight, W, kFooterHeight});
    footer->setBackgroundColor(gfx::Color::white());
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_top"));
    line->setFrame({0, 0, W, 1});
    footer->addSubview(line);
    totalPriceLab = ui::Label::create(gfx::Rect{20, 10, 150, 17});
    totalPriceLab->setFont(gfx::Font::system(18));
    totalPriceLab->setTextColor(kDarkRed);
    totalPriceLab->setText("总计:0.00元");
    footer->addSubview(totalPriceLab);
    pointLab = ui::Label::create(gfx::Rect{190, 10, 120, 13});
    pointLab->setFont(gfx::Font::system(14));
    pointLab->setTextColor(kDarkRed);
    pointLab->setText("可获得0现金券");
    footer->addSubview(pointLab);
    nextBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    nextBtn->setFrame({W / 2 - 85, 35, 170, 35});
    nextBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_on").stretchable(2, 2), ui::ControlStateBit::Normal);
    nextBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_off").stretchable(2, 2), ui::ControlStateBit::Disabled);
    nextBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    nextBtn->setTitleForState(std::string("下一步"), ui::ControlStateBit::Normal);
    nextBtn->testId = "ci.quoteNext";
    nextBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->nextAction();
        },
        ui::ControlEvent::TouchUpInside);
    footer->addSubview(nextBtn);
    v->addSubview(footer);

    pickerView = KXPickerToolView::create();
    pickerView->delegate = weak;

    // Without packages from the server the first one is asked for anyway, so the screen never stays
    // empty until the member picks one.
    quoteKey = kPackages[0];
    loadQuoteInfo();
}

void KXCIQuoteViewController::filterQuote() {
    // An index outside 0 to 2 keeps the package chosen before, and the quote is still asked for
    // again.
    int index = filterView->currentIndex;
    if (index >= 0 && index < 3) quoteKey = kPackages[index];
    loadQuoteInfo();
}

// Both kinds of call must be idle. If a calculation ends while a quote is still loading, the
// button stays disabled until the quote is done as well.
void KXCIQuoteViewController::refreshNextButton() { nextBtn->setEnabled(!loading_ && !calculating_); }

void KXCIQuoteViewController::loadQuoteInfo() {
    // One request object serves repeated loads, so its fields are filled again each time: the
    // package may have changed through the filter, and the vehicle list may have grown through the
    // supplementary form.
    if (!request) request = KXCIQuoteRequest::create();
    request->sessionId = sessionId;
    request->packageType = quoteKey;
    request->keyName = carInfoKey;
    request->setCarInfoList(carInfoList);
    sendBusy(
        request, self<KXCIQuoteViewController>(),
        [this](bool busy) {
            loading_ = busy;
            refreshNextButton();
        },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            updateWithQuoteResponse(result.as<KXCIQuoteResponse>(), error);
        });
}

// A reply leads to one of three ends: a failure shows an alert whose button leaves the screen, a
// list of missing details opens the supplementary form, and otherwise the quote is stored and
// drawn. The form comes before takeReply, so the lists and prices on screen stay as they were
// while details are outstanding.
void KXCIQuoteViewController::updateWithQuoteResponse(const std::shared_ptr<KXCIQuoteResponse>& reply,
                                                      const std::optional<fnd::Error>& error) {
    if (error || !reply) {
        auto box = ui::AlertView::createWith("提示", error ? error->domain : "请求失败, 请稍后再试",
                                             weakSelf<KXCIQuoteViewController>(), std::string("确定"));
        box->tag = kQuoteFailedTag;
        box->show();
        return;
    }
    if (!reply->additionList.empty()) {
        KXCIFillTypeList extra;
        for (const auto& f : reply->additionList)
            if (f->kind() != 30) extra.push_back(f);
        auto form = KXCIAdditionInfoViewController::create();
        form->setAdditionInfoList(extra);
        auto nav = ui::NavigationController::createWithRoot<KXNavigationController>(form);
        // The form owns the callback and the navigation controller owns the form. Weak pointers to
        // this screen and to the navigation controller keep the callback from holding its own
        // owner alive.
        auto weak = weakSelf<KXCIQuoteViewController>();
        std::weak_ptr<ui::ViewController> weakForm = nav;
        form->additionInputCallback = [weak, weakForm](const KXCIFillTypeList& items) {
            auto self = weak.lock();
            if (!self) return;
            // New answers are appended to a copy of the current list, which is then stored whole:
            // five known items and two answers make seven. The list has to be stored before
            // loadQuoteInfo runs, because that method reads it for the request.
            KXCIFillTypeList list = self->carInfoList;
            list.insert(list.end(), items.begin(), items.end());
            self->setCarInfoList(list);
            // The form has done its part: it goes, and the member sees the quote being asked for.
            if (auto shown = weakForm.lock(); shown && shown->presentingViewController())
                shown->dismissViewController(true);
            self->loadQuoteInfo();
        };
        presentViewController(nav, true);
        return;
    }
    takeReply(*reply);
    // These three fields come with a quote reply; a calculation reply leaves them alone. takeReply
    // has already reloaded the table, but before the flags were set, so the reload below is what
    // brings the section count and the driver rows up to date.
    driverAreaInfo->runAreaFlag = reply->runAreaFlag;
    driverAreaInfo->driverFlag = reply->driverFlag;
    driverAreaInfo->runAreaInfo = reply->runAreaInfo;
    tableView->reloadData();
}

// Stores the part that both kinds of reply share. Items of kind 21 become visible rows, while the
// total premium and the compulsory flag are picked out by name. With three items of kind 21 plus
// those two, quoteList holds three and quoteAllList five. If the reply has no total or flag, the
// earlier marketPrice or useForce stays.
void KXCIQuoteViewController::takeReply(const KXCIQuoteLists& reply) {
    KXCIFillTypeList shown;
    for (const auto& item : reply.quoteList) {
        if (item->kind() == 21) {
            shown.push_back(item);
        } else if (item->hasName("totalPremium")) {
            marketPrice = Money::leading(item->serverValue);
            totalPriceLab->setText("总计:" + marketPrice.text() + "元");
        } else if (item->hasName("forceFlag")) {
            useForce = fnd::boolValue(item->value.value_or(""));
        }
    }
    quoteAllList = reply.quoteList;
    quoteList = shown;
    forceList = reply.forceList;
    dateList = reply.dateList;
    points = reply.points;
    pointLab->setText(pointsText(points));
    tableView->reloadData();
    // The figures now match the lists, so the next tap on the button goes on to the order instead
    // of pricing again.
    quotesChanged = false;
    nextBtn->setTitleForState(std::string("下一步"), ui::ControlStateBit::Normal);
}

// Call this after changing an item's value or useForce. The flag makes nextAction price again
// rather than go on, the reload shows the new value, and the button title tells the member what
// the tap will now do.
void KXCIQuoteViewController::markChanged() {
    quotesChanged = true;
    tableView->reloadData();
    nextBtn->setTitleForState(std::string("修改报价"), ui::ControlStateBit::Normal);
}

// The alert gets an empty delegate, so closing it does not reach alertViewClickedButtonAtIndex and
// the member stays on this screen.
void KXCIQuoteViewController::alert(const std::string& message) {
    ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show();
}

void KXCIQuoteViewController::calculateFees() {
    if (auto message = driverAreaInfo->checkError()) return alert(*message);
    if (!calculateRequest) calculateRequest = KXCIQuoteCalculateRequest::create();
    // The request object is reused, so an earlier calculation is cancelled before its fields are
    // overwritten.
    calculateRequest->cancel();
    calculateRequest->fillTypeKey = std::string("optional");
    // The lists hold shared pointers, so a value edited through handleFillType is already in these
    // items, and in quoteAllList too, without being copied back.
    calculateRequest->fillTypeList = quoteList;
    calculateRequest->dateList = dateList;
    calculateRequest->sessionId = sessionId;
    calculateRequest->forceFlag = useForce;
    calculateRequest->areaAndDriverInfo = driverAreaInfo;
    // Without a session the insurer cannot price: nothing goes out.
    if (!calculateRequest->businessData()) return alert("请求失败, 请稍后再试");
    sendBusy(
        calculateRequest, self<KXCIQuoteViewController>(),
        [this](bool busy) {
            calculating_ = busy;
            refreshNextButton();
        },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            updateWithCalculateResponse(result.as<KXCIQuoteCalculateResponse>(), error);
        });
}

void KXCIQuoteViewController::updateWithCalculateResponse(const std::shared_ptr<KXCIQuoteCalculateResponse>& reply,
                                                          const std::optional<fnd::Error>& error) {
    // On failure quotesChanged is left true and the edited values stay, so another tap on the
    // button sends the calculation again.
    if (error || !reply) return alert(error ? error->domain : "请求失败, 请稍后再试");
    takeReply(*reply);
}

// The order of the checks matters: nothing happens while a call is running, a changed quote is
// priced first, and the order is built when neither applies. After an edit the member therefore
// taps twice, once to price and once to go on.
void KXCIQuoteViewController::nextAction() {
    if (loading_ || calculating_) return;
    if (quotesChanged) return calculateFees();
    fnd::Value params = fnd::Value::object();
    params["totalAmount"] = marketPrice.text();
    params["points"] = points.plainText();
    params["insureDates"] = KXCICarInfoFillType::listToArray(dateList);
    // The order carries the full list, including the entries that takeReply keeps off the table,
    // such as the total and the compulsory flag.
    params["commercialInsureInfos"] = KXCICarInfoFillType::listToArray(quoteAllList);
    // Compulsory items the member switched off are not part of the order.
    params["forceInsureInfos"] = KXCICarInfoFillType::listToArray(useForce ? forceList : KXCIFillTypeList{});
    params["ownerInfo"] = ownerInfo ? ownerInfo->toDictionary() : fnd::Value::object();
    params["carInfo"] = KXCICarInfo::carInfoWithInputFillTypes(carInfoList)->toDictionary();
    params["sessionid"] = sessionId;
    auto next = ScreenRegistry::shared().make(screens::kCIRecipi, params);
    if (auto nav = navigationController(); nav && next) nav->pushViewController(next, true);
}

int KXCIQuoteViewController::numberOfSectionsInTableView(ui::TableView&) {
    // The third section exists when the server asks for a driving area, a named driver or both.
    // With neither flag the table ends after compulsory insurance.
    return driverAreaInfo->runAreaFlag || driverAreaInfo->driverFlag ? 3 : 2;
}

int KXCIQuoteViewController::numberOfRowsInSection(ui::TableView&, int section) {
    // The first two sections open with two fixed rows: start date and column titles in section 0,
    // check box and start date in section 1. Five package items therefore give seven rows. In
    // section 2 the area adds one row and the driver one or four, so an area with a named driver
    // gives five.
    if (section == 0) return static_cast<int>(quoteList.size()) + 2;
    if (section == 1) return useForce ? static_cast<int>(forceList.size()) + 2 : 2;
    int rows = driverAreaInfo->runAreaFlag ? 1 : 0;
    if (driverAreaInfo->driverFlag) rows += driverAreaInfo->isAssignDriver ? 4 : 1;
    return rows;
}

// Turns a row of section 2 into its meaning and has to agree with the count in
// numberOfRowsInSection. With the area shown, row 2 is reduced to 1 and means the driver's name;
// without it, row 1 is the name. A row beyond the visible ones yields None.
KXCIQuoteViewController::DriverRow KXCIQuoteViewController::driverRowAt(int row) const {
    if (driverAreaInfo->runAreaFlag) {
        if (row == 0) return DriverRow::Area;
        --row;
    }
    if (!driverAreaInfo->driverFlag) return DriverRow::None;
    switch (row) {
        case 0:
            return DriverRow::Assign;
        case 1:
            return driverAreaInfo->isAssignDriver ? DriverRow::Name : DriverRow::None;
        case 2:
            return driverAreaInfo->isAssignDriver ? DriverRow::Licence : DriverRow::None;
        case 3:
            return driverAreaInfo->isAssignDriver ? DriverRow::Date : DriverRow::None;
        default:
            return DriverRow::None;
    }
}

double KXCIQuoteViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.section == 2) return 44;
    // The order of these tests matters: the title row of section 0 is taken out first, so the next
    // test for row 1 can only mean the compulsory start date. Both start-date rows get 60 points,
    // and the remaining rows of the first two sections get 55.
    if (ip.section == 0 && ip.row == 1) return 35;
    if (ip.row == 1 || (ip.section == 0 && ip.row == 0)) return 60;
    return 55;
}

std::shared_ptr<ui::View> KXCIQuoteViewController::viewForHeaderInSection(ui::TableView&, int section) {
    static const char* const kTitles[] = {"商业险", "交强险", "指省指价"};
    double W = view()->bounds().width();
    auto header = ui::View::create(gfx::Rect{0, 0, W, 48});
    header->setBackgroundColor(gfx::Color::white());
    for (double y : {0.0, 47.0}) {
        auto line = ui::ImageView::create(gfx::imageNamed("line_cell_top"));
        line->setFrame({0, y, W, 1});
        header->addSubview(line);
    }
    auto label = ui::Label::create(gfx::Rect{15, 0, 150, 48});
    label->setFont(gfx::Font::system(20));
    label->setTextColor(kDarkRed);
    label->setText(section >= 0 && section < 3 ? kTitles[section] : "");
    header->addSubview(label);
    return header;
}

std::shared_ptr<ui::TableViewCell> KXCIQuoteViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& ip) {
    auto weak = weakSelf<KXCIQuoteViewController>();
    // Builds the rows for dates, package items and compulsory items alike. The item may be null,
    // as when the server sent no start date; the name may be null too, and then the label is not
    // overwritten here.
    auto priceCell = [&](const std::shared_ptr<KXCICarInfoFillType>& item, const char* name) {
        auto cell = std::dynamic_pointer_cast<KXCITableViewQuotePriceCell>(
            table.dequeueReusableCell(KXCITableViewQuotePriceCell::kReuseIdentifier));
        cell->delegate = weak;
        cell->setFillType(item);
        if (name) cell->nameLab->setText(name);
        if (!item) {
            // A row without its item shows no control or premium left from another row.
            cell->selectBtn->setHidden(true);
            cell->priceLab->setText("");
        }
        cell->testId = item && item->name ? "ci.item." + *item->name : std::string();
        return cell;
    };
    if (ip.section == 0) {
        if (ip.row == 0) return priceCell(dateList.empty() ? nullptr : dateList[0], "商业险投保时间");
        if (ip.row == 1) return table.dequeueReusableCell(KXCITableViewQuoteTitleCell::kReuseIdentifier);
        // The two fixed rows come first, so row 2 shows quoteList[0]. The same shift applies to
        // forceList below and depends on the extra 2 in numberOfRowsInSection.
        return priceCell(quoteList[static_cast<size_t>(ip.row - 2)], nullptr);
    }
    if (ip.section == 1) {
        if (ip.row == 0) {
            auto cell = std::dynamic_pointer_cast<KXCITableViewQuoteCheckCell>(
                table.dequeueReusableCell(KXCITableViewQuoteCheckCell::kReuseIdentifier));
            cell->delegate = weak;
            cell->nameLab->setText("交强险");
            cell->checkBtn->setSelected(useForce);
            return cell;
        }
        // dateList is read by position: the first entry is the commercial start date, the second
        // the compulsory one.
        if (ip.row == 1) return priceCell(dateList.size() >= 2 ? dateList[1] : nullptr, "交强险投保时间");
        return priceCell(forceList[static_cast<size_t>(ip.row - 2)], nullptr);
    }
    switch (driverRowAt(ip.row)) {
        case DriverRow::Area: {
            auto cell = std::dynamic_pointer_cast<KXCITableViewSelectCell>(
                table.dequeueReusableCell(KXCITableViewSelectCell::kReuseIdentifier));
            cell->nameLab->setText("行驶区域:");
            std::string shown;
            // The area stores a value, while the member should see its key, so the choices are
            // searched for the matching value. Without a match the text is empty; if several
            // match, the last one is shown.
            if (auto area = driverAreaInfo->runAreaInfo; area && area->selectValueList)
                for (const auto& c : *area->selectValueList)
                    if (c.value && area->value && *c.value == *area->value) shown = c.key.value_or("");
            cell->contentLab->setText(shown);
            cell->testId = "ci.area";
            return cell;
        }
        case DriverRow::Assign: {
            auto cell = std::dynamic_pointer_cast<KXCICheckBoxCell>(
                table.dequeueReusableCell(KXCICheckBoxCell::kReuseIdentifier));
            cell->delegate = weak;
            cell->tag = kAssignDriverTag;
            cell->textLabel()->setText("是否指定驾驶员:");
            cell->setIsChecked(driverAreaInfo->isAssignDriver);
            return cell;
        }
        case DriverRow::Name:
        case DriverRow::Licence: {
            bool name = driverRowAt(ip.row) == DriverRow::Name;
            auto cell = std::dynamic_pointer_cast<KXCITableViewInputCell>(
                table.dequeueReusableCell(KXCITableViewInputCell::kReuseIdentifier));
            cell->nameLab->setText(name ? "姓名:" : "驾驶证号");
            cell->inputField->setPlaceholder("必填");
            cell->inputField->setText((name ? driverAreaInfo->driverName : driverAreaInfo->driverNum).value_or(""));
            cell->inputField->keyboardType = ui::KeyboardType::Default;
            // The tag tells textFieldDidEndEditing where the text belongs: 1 is the name, 2 the
            // licence number.
            cell->inputField->tag = name ? 1 : 2;
            cell->inputField->delegate = weak;
            return cell;
        }
        case DriverRow::Date: {
            auto cell = std::dynamic_pointer_cast<KXCITableViewSelectCell>(
                table.dequeueReusableCell(KXCITableViewSelectCell::kReuseIdentifier));
            cell->nameLab->setText("初资领证日期");
            cell->contentLab->setText(driverAreaInfo->drivateDate.value_or(""));
            cell->testId = "ci.licenceDate";
            return cell;
        }
        case DriverRow::None:
            break;
    }
    // The table needs a cell for any row it asks about, so a row without a meaning gets a blank
    // one.
    return KXCITableViewSelectCell::create();
}

// Creates the date sheet on first use and returns the same one afterwards. The upper date limit is
// removed at creation because insurance start dates may lie in the future.
KXDatePickerView& KXCIQuoteViewController::dates() {
    if (!datePicker) {
        datePicker = KXDatePickerView::create();
        datePicker->delegate = weakSelf<KXCIQuoteViewController>();
        datePicker->pickerView()->maximumDate.reset();
    }
    return *datePicker;
}

void KXCIQuoteViewController::quoteCellDidClick(KXCITableViewQuotePriceCell& cell) {
    auto item = cell.fillType;
    if (!item) return;
    int kind = item->kind();
    if (kind == 20 || kind == 21) {
        // The edit row goes after the choices, so its index equals their number: with three
        // choices it is row 3. selectComplete relies on this to tell a typed amount from a listed
        // value, which requires inputKeyList to give one row per choice in the same order.
        auto rows = item->inputKeyList().value_or(std::vector<std::string>{});
        if (fnd::boolValue(item->isEditable.value_or(""))) rows.push_back("编辑");
        handleFillType = item;
        pickerView->setDataSouce(rows);
        // The sheet is shared between items, so its selection goes back to the first row; an index
        // left from a longer list could otherwise point past the end of this one.
        pickerView->setCurrentIndex(0);
        pickerView->pickerView()->selectRow(0, 0, false);
        pickerView->pickerView()->reloadComponent(0);
        pickerView->showWithAnimation(true);
    } else if (kind == 40) {
        handleFillType = item;
        dates().showWithAnimation(true);
    }
}

void KXCIQuoteViewController::selectComplete(KXPickerToolView& sheet) {
    auto item = handleFillType;
    if (!item) return;
    int index = sheet.currentIndex;
    int choices = item->selectValueList ? static_cast<int>(item->selectValueList->size()) : 0;
    // With three choices, index 1 stores the second value and finishes the edit, while index 3 is
    // the edit row and falls through to the amount box. handleFillType is kept in that case,
    // because the alert's answer still needs it.
    if (index >= 0 && index < choices) {
        item->value = (*item->selectValueList)[static_cast<size_t>(index)].value;
        handleFillType.reset();
        markChanged();
        return;
    }
    // Valid choices have already returned, so this catches a negative index, where nothing was
    // selected.
    if (index < choices) return;
    std::string message = "请输入金额";
    if (item->rangeValue)
        message = fnd::format("请在%lld—%lld元范围内调整金额",
                              static_cast<long long>(Money::leading(item->rangeValue->minimum).roundedUnits()),
                              static_cast<long long>(Money::leading(item->rangeValue->maximum).roundedUnits()));
    auto box = ui::AlertView::createWith(item->inputShowName.value_or(""), message, weakSelf<KXCIQuoteViewController>(),
                                         std::string("取消"), {"确定"});
    box->alertViewStyle = ui::AlertViewStyle::PlainTextInput;
    box->textFieldAtIndex(0)->textAlignment = gfx::TextAlignment::Center;
    box->tag = kAmountTag;
    box->show();
}

void KXCIQuoteViewController::alertViewClickedButtonAtIndex(ui::AlertView& box, int index) {
    // Both alerts of this screen report here and are told apart by tag. After a failed quote there
    // is nothing to show, so whichever button closes the alert also leaves the screen.
    if (box.tag == kQuoteFailedTag) {
        if (auto nav = navigationController()) nav->popViewController(true);
        return;
    }
    if (box.tag != kAmountTag || index != 1) return;
    auto item = handleFillType;
    // The item is released before the check, so a refused amount ends the edit: the old value
    // stays and the member opens the row again to retry.
    handleFillType.reset();
    if (!item) return;
    std::string entered = box.textFieldAtIndex(0)->text();
    Money minimum = item->rangeValue ? Money::leading(item->rangeValue->minimum) : Money();
    Money maximum = item->rangeValue ? Money::leading(item->rangeValue->maximum) : Money();
    Money amount = Money::leading(entered);
    // Both limits are allowed values: with a range of 100 to 500, 100 and 500 pass while 99 and
    // 501 are refused.
    if (entered.empty() || amount < minimum || amount > maximum) return alert("输入不合法");
    item->value = amount.text();
    markChanged();
}

void KXCIQuoteViewController::datePickerViewDidSelectDate(KXDatePickerView&, fnd::Date date) {
    // The date sheet serves two purposes. With an item waiting, the date is that item's value and
    // the quote has to be priced again; with none, it is the driver's licence date.
    if (auto item = handleFillType) {
        item->value = timeDescription(date);
        handleFillType.reset();
        markChanged();
        return;
    }
    driverAreaInfo->drivateDate = timeDescription(date);
    tableView->reloadData();
}

void KXCIQuoteViewController::checkCellDidCheck(KXCITableViewQuoteCheckCell& cell) {
    cell.checkBtn->setSelected(!cell.checkBtn->isSelected());
    // useForce decides whether the compulsory items are listed and ordered, so it is set before
    // markChanged reloads the table.
    useForce = cell.checkBtn->isSelected();
    markChanged();
}

void KXCIQuoteViewController::checkBoxCellIsChecked(KXCICheckBoxCell& cell) {
    if (cell.tag != kAssignDriverTag) return;
    driverAreaInfo->isAssignDriver = cell.isChecked;
    // The reload is needed because the driver part switches between one row and four.
    tableView->reloadData();
}

void KXCIQuoteViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // The price rows of the other sections report through quoteCellDidClick, so a selection there
    // needs no action here.
    if (ip.section != 2) return;
    switch (driverRowAt(ip.row)) {
        case DriverRow::Date:
            // Clearing the waiting item sends the chosen date to the licence field. An item left
            // over from an abandoned edit would otherwise receive it.
            handleFillType.reset();
            dates().showWithAnimation(true);
            break;
        case DriverRow::Area: {
            auto area = driverAreaInfo->runAreaInfo;
            if (!area) break;
            pickerView->setDataSouce(area->inputKeyList().value_or(std::vector<std::string>{}));
            // The area is edited like any other item: selectComplete writes the chosen value into
            // it through handleFillType.
            handleFillType = area;
            pickerView->setCurrentIndex(0);
            pickerView->pickerView()->selectRow(0, 0, false);
            pickerView->showWithAnimation(true);
            break;
        }
        default:
            break;
    }
}

// Ending the edit also stores the typed text, since it leads to textFieldDidEndEditing.
void KXCIQuoteViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXCIQuoteViewController::textFieldDidBeginEditing(ui::TextField&) {
    // The input fields sit in the last section, so the table scrolls until its last 400 points
    // start at the top, leaving room for the keyboard. Content of 1,000 points gives an offset of
    // 600; content shorter than 400 stays at 0.
    tableView->setContentOffsetAnimated({0, std::max(0.0, tableView->contentSize().height - 400)}, true);
}

void KXCIQuoteViewController::textFieldDidEndEditing(ui::TextField& field) {
    // The text is kept in driverAreaInfo because cells are recycled; cellForRowAtIndexPath fills
    // the field from there again.
    if (field.tag == 1) driverAreaInfo->driverName = field.text();
    if (field.tag == 2) driverAreaInfo->driverNum = field.text();
}
