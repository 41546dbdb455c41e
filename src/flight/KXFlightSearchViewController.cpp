/*
 * Gathers the conditions of a flight search in three table rows and passes them to the list
 * screen. On loading it restores the last cities, fills in default dates and requests the text
 * behind the banner. Cells, the city and date screens and the class picker report back through
 * delegate methods, which store the choice in fields; the rows are drawn from those fields when
 * the table reloads. searchflight finally checks the fields and opens the list.
 */
#include "flight/KXFlightSearchViewController.h"

#include "core/Constants.h"
#include "core/DVDateFormatrer.h"
#include "core/views/ImageAddition.h"
#include "flight/KXFlightBuyTicketGetPrimeRateExplainView.h"
#include "flight/KXFlightListViewController.h"
#include "flight/KXFlightSwitchView.h"
#include "flight/KXSearchChairCell.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {
// Each id must be registered in loadView with the cell type that cellForRowAtIndexPath casts to,
// as those casts are unchecked.
constexpr const char* kCityCell = "citySettingCell";
constexpr const char* kDateCell = "dateSettingCell";
constexpr const char* kChairCell = "searchnearID";

// Local midnight of the current day.
fnd::Date flightToday() {
    // Formatting to a day and parsing it back drops the time: 15:30 becomes 00:00 of the same day.
    // If parsing fails, the current moment is used, which still lies on the right day.
    auto text = DVDateFormatrer::stringFromDateFormat(fnd::Date::now(), "yyyy-MM-dd");
    return DVDateFormatrer::dateFromStringFormat(text, "yyyy-MM-dd").value_or(fnd::Date::now());
}

// The offset is in seconds: 86400 is one day, 259200 is three.
std::string dayAfter(fnd::Date day, double seconds) {
    return DVDateFormatrer::stringFromDateFormat(day.addingTimeInterval(seconds), "yyyy-MM-dd");
}

// Treats an unset value and an empty one alike.
bool hasText(const std::optional<std::string>& t) { return t && !t->empty(); }
}  // namespace

KXFlightSearchViewController::KXFlightSearchViewController() { pageName = "PageKXFlightSearchViewController"; }

KXFlightSearchViewController::~KXFlightSearchViewController() {
    // The reply callbacks capture a raw this, so the request is cancelled before the object is
    // gone.
    if (explainRequest) explainRequest->cancel();
    if (pickerView) pickerView->dismissWithAnimation(false);
}

// The codes do not follow the order of the picker's rows; selectComplete does the reverse mapping
// and uses the same three codes.
std::optional<std::string> KXFlightSearchViewController::cabinClassText(int32_t type) {
    if (type == 0) return std::string("不限");
    if (type == 3) return std::string("经济舱");
    if (type == 1) return std::string("头等舱/商务舱");
    return std::nullopt;
}

void KXFlightSearchViewController::loadView() {
    auto screen = MainScreen::bounds();
    const double w = screen.width(), f = MainScreen::factor();
    auto v = ui::View::create(gfx::Rect{0, 0, w, screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(242, 242, 242));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Grouped);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundView(nullptr);
    tableView->setBackgroundColor(std::nullopt);
    // The handlers below are kept by views that this screen owns, so they hold it weakly and do
    // nothing once it is gone.
    auto weak = weakSelf<KXFlightSearchViewController>();

    // The banner takes 92 and the switch 40 of these 140 units, which leaves 8 free above the
    // first row.
    auto header = ui::View::create(gfx::Rect{0, 0, w, 140 * f});
    auto banner = ui::ImageView::create(gfx::Rect{0, 0, 320 * f, 92 * f});
    banner->setImage(imageWithNamedAutoLayout("banner"));
    banner->userInteractionEnabled = true;
    banner->testId = "fare-banner";
    auto tap = ui::TapGestureRecognizer::create();
    tap->addAction([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->bannerDidClicked();
    });
    banner->addGestureRecognizer(tap);
    header->addSubview(banner);
    switchView = KXFlightSwitchView::create(gfx::Rect{0, 92 * f, 320 * f, 40 * f});
    switchView->addAction(ui::ControlEvent::ValueChanged, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->switchflightSingle();
    });
    header->addSubview(switchView);
    tableView->setTableHeaderView(header);

    auto footer = ui::View::create(gfx::Rect{0, 0, w, 80 * f});
    auto search = ui::Button::createWithType(ui::ButtonType::Custom);
    search->setFrame(gfx::Rect{20 * f, 20 * f, 280 * f, 35 * f});
    search->setBackgroundImageForState(gfx::imageNamed("fightSearch_btn").stretchable(5, 10),
                                       ui::ControlStateBit::Normal);
    search->setImageForState(gfx::imageNamed("fightSearch_btn2"), ui::ControlStateBit::Normal);
    search->setTitleForState("搜 索", ui::ControlStateBit::Normal);
    search->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    search->setFont(gfx::Font::system(13));
    search->titleEdgeInsets = gfx::EdgeInsets{0, 10, 0, 0};
    search->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->searchflight();
    });
    footer->addSubview(search);
    tableView->setTableFooterView(footer);

    // With a factory registered for each id, dequeuing can supply a cell even when none is waiting
    // for reuse; cellForRowAtIndexPath uses the result without a null check.
    tableView->registerCell(kCityCell, [] { return KXFlightCitySettingCell::create(kCityCell); });
    tableView->registerCell(kDateCell, [] { return KXFlightDateSettingCell::create(kDateCell); });
    tableView->registerCell(kChairCell, [] { return KXSearchChairCell::create(kChairCell); });
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    v->addSubview(tableView);
}

void KXFlightSearchViewController::viewDidLoad() {
    KXFlightBaseViewController::viewDidLoad();
    setTitle("机票查询");
    initData();
    setDefDateInfo();
    getBuyTicketPrimeRateExplainInfo();
}

void KXFlightSearchViewController::initData() {
    auto& defaults = fnd::UserDefaults::standard();
    auto start = defaults.string(kLastStartCity);
    // With no departure city saved from an earlier search, the current city stands in. The
    // destination has no such substitute and stays null, so searchflight will ask for it.
    if (!hasText(start)) start = defaults.string(kCurrentCity);
    if (hasText(start)) orgCity = KXFlightCity::getWithCityName(*start);
    auto come = defaults.string(kLastComeCity);
    if (hasText(come)) dstCity = KXFlightCity::getWithCityName(*come);
    // Must exist before the class picker is used, since selectComplete writes to it without a
    // check.
    cabin = KXCabins::create();
}

// Fills only blank dates, so a chosen date survives a switch of mode. If today is the 10th, the
// departure becomes the 11th and the return the 13th. The round-trip branch leaves startTime
// alone: with isSingleWay at its default of true, the call from viewDidLoad has already set it.
void KXFlightSearchViewController::setDefDateInfo() {
    fnd::Date today = flightToday();
    if (isSingleWay) {
        if (!hasText(startTime)) startTime = dayAfter(today, 86400);
    } else {
        if (!hasText(backTime)) backTime = dayAfter(today, 259200);
    }
}

void KXFlightSearchViewController::getBuyTicketPrimeRateExplainInfo() {
    if (explainRequest) explainRequest->cancel();
    explainRequest = KXFlightBuyTicketPrimeRateExplainInfoRequest::create();
    explainRequest->copywriting_key = "air_tips";
    sendBusy(
        explainRequest, self(), [this](bool busy) { loadingExplain = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXFlightBuyTicketPrimeRateExplainInfoResponse>();
            // On failure air_tips keeps its old value; while it is unset, taps on the banner have
            // no effect.
            if (!error && reply) air_tips = reply->air_tips;
        });
}

void KXFlightSearchViewController::bannerDidClicked() {
    if (!air_tips) return;
    // The explanation is added to the key window and not to this screen's view, so it is not bound
    // to the area below the navigation bar.
    auto window = MainScreen::keyWindow();
    if (!window) return;
    auto explain = KXFlightBuyTicketGetPrimeRateExplainView::initWithHTMLstring(*air_tips);
    window->addSubview(explain);
    ui::addOverlay(*this, explain);
}

void KXFlightSearchViewController::switchflightSingle() {
    // The mode is flipped here and not read from the control, so each ValueChanged event has to
    // stand for exactly one change of mode.
    isSingleWay = !isSingleWay;
    // Runs before the reload so that the date row already finds a return date when round trip is
    // switched on.
    setDefDateInfo();
    tableView->reloadData();
}

void KXFlightSearchViewController::setflightOrgCity() {
    // Both cities share one picker screen and one callback; this flag tells didSelectCity which of
    // them the answer is for, so it is set before the screen opens.
    setOrgCity = true;
    auto picker = KXFlightCityViewController::create();
    picker->delegate = weakSelf<KXFlightSearchViewController>();
    picker->dataSoucreType = 1;
    picker->navbarTheme = navbarTheme;
    if (auto nav = navigationController()) nav->pushViewController(picker, true);
}

void KXFlightSearchViewController::setflightDstCity() {
    // False sends the picked city to dstCity.
    setOrgCity = false;
    auto picker = KXFlightCityViewController::create();
    picker->delegate = weakSelf<KXFlightSearchViewController>();
    picker->dataSoucreType = 1;
    picker->navbarTheme = navbarTheme;
    if (auto nav = navigationController()) nav->pushViewController(picker, true);
}

// Works with one or both cities still unset, as only the pointers change places. The saved city
// names are left as last picked.
void KXFlightSearchViewController::transformflightCity() { std::swap(orgCity, dstCity); }

void KXFlightSearchViewController::didSelectCity(const std::shared_ptr<KXCountryInfo>& record) {
    // The picker's interface delivers the base type; a record that is not a KXFlightCity is
    // dropped and nothing changes.
    auto city = std::dynamic_pointer_cast<KXFlightCity>(record);
    if (!city) return;
    auto& defaults = fnd::UserDefaults::standard();
    if (setOrgCity) {
        orgCity = city;
        // Read back by initData the next time; a city without a name is stored as empty text,
        // which counts there as none.
        defaults.setString(kLastStartCity, city->cityName.value_or(""));
    } else {
        dstCity = city;
        defaults.setString(kLastComeCity, city->cityName.value_or(""));
    }
    tableView->reloadData();
}

void KXFlightSearchViewController::pushDateScreen(const std::string& title) {
    auto screen = KXFlightDateViewController::create();
    screen->setTitle(title);
    screen->delegate = weakSelf<KXFlightSearchViewController>();
    screen->singleWay = isSingleWay;
    screen->navbarTheme = navbarTheme;
    screen->startDate = DVDateFormatrer::dateFromStringFormat(startTime, "yyyy-MM-dd");
    // On a one-way trip endDate is left unset, even though backTime may hold a value.
    if (!isSingleWay) screen->endDate = DVDateFormatrer::dateFromStringFormat(backTime, "yyyy-MM-dd");
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void KXFlightSearchViewController::startDateSetting() { pushDateScreen(isSingleWay ? "选择出发日期" : "选择往返日期"); }

// A round trip uses one screen for both dates, so the title is the same as when the departure date
// is tapped.
void KXFlightSearchViewController::backDateSetting() { pushDateScreen("选择往返日期"); }

void KXFlightSearchViewController::didSelectStartDateWeek(const std::string& date, const std::string&) {
    startTime = date;
    tableView->reloadData();
    // Moves the return along to three days after the new departure, so a later switch to round
    // trip starts with a return after it: the 10th gives the 13th. If the text cannot be parsed,
    // backTime stays as it was.
    if (auto d = DVDateFormatrer::dateFromStringFormat(date, "yyyy-MM-dd")) backTime = dayAfter(*d, 259200);
}

void KXFlightSearchViewController::didSelectStartDateSWeekBackDateBWeek(const std::string& start, const std::string&,
                                                                        const std::string& back, const std::string&) {
    startTime = start;
    backTime = back;
    tableView->reloadData();
}

void KXFlightSearchViewController::selectComplete(KXPickerToolView& sheet) {
    int i = sheet.currentIndex;
    // Turns the picker's row into a class code: row 0 gives 0, row 1 gives 3, row 2 gives 1. It
    // depends on the order of the texts passed to setDataSouce.
    cabin->type = i == 0 ? 0 : (i == 1 ? 3 : 1);
    tableView->reloadData();
}

void KXFlightSearchViewController::searchflight() {
    // Later checks overwrite earlier ones, so one alert names one missing item: the destination
    // first, then the departure city, then the date. With both cities missing the user is asked
    // for the destination.
    std::string message;
    if (!hasText(startTime)) message = "请选择出发时间";
    if (!orgCity) message = "请选择出发城市";
    if (!dstCity) message = "请选择到达城市";
    if (!message.empty()) {
        ui::AlertView::createWith("温馨提示", message, {}, std::nullopt, {"知道了"})->show();
        return;
    }
    auto list = KXFlightListViewController::create();
    list->orgCity = orgCity;
    list->dstCity = dstCity;
    list->cabin = cabin;
    list->startDate = startTime;
    // Passed on in one-way mode too; singleWay tells the list which mode was chosen.
    list->backDate = backTime;
    list->singleWay = isSingleWay;
    list->navbarTheme = navbarTheme;
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}

std::shared_ptr<ui::TableViewCell> KXFlightSearchViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& ip) {
    auto weak = weakSelf<KXFlightSearchViewController>();
    if (ip.row == 0) {
        auto cell = std::static_pointer_cast<KXFlightCitySettingCell>(table.dequeueReusableCell(kCityCell));
        cell->delegate = weak;
        cell->setOrgCity(orgCity);
        cell->setDstCity(dstCity);
        return cell;
    }
    if (ip.row == 1) {
        auto cell = std::static_pointer_cast<KXFlightDateSettingCell>(table.dequeueReusableCell(kDateCell));
        cell->delegate = weak;
        cell->setSingleWay(isSingleWay);
        // An unset date is shown as empty text.
        cell->setStartDate(startTime.value_or(""));
        cell->setBackDate(backTime.value_or(""));
        return cell;
    }
    auto cell = std::static_pointer_cast<KXSearchChairCell>(table.dequeueReusableCell(kChairCell));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    // For a code without a text the label is left untouched.
    if (auto text = cabinClassText(cabin ? cabin->type : 0)) cell->mainTextLab->setText(*text);
    cell->setSeparatorLeftInset(0);
    return cell;
}

double KXFlightSearchViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return 68 * MainScreen::factor();
}

void KXFlightSearchViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Only the class row reacts to selection; the city and date cells report their own touches
    // through their delegates.
    if (ip.row != 2) return;
    table.deselectRowAtIndexPath(ip, true);
    // Built on the first tap and reused afterwards. The order of the three texts is what
    // selectComplete relies on.
    if (!pickerView) {
        pickerView = KXPickerToolView::create();
        pickerView->delegate = weakSelf<KXFlightSearchViewController>();
        pickerView->setDataSouce({"不限", "经济舱", "头等舱/商务舱"});
        pickerView->setTitle("舱位选择");
    }
    pickerView->showWithAnimation(true);
}
