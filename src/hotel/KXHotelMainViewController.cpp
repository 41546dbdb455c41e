/*
 * Runs the hotel search page as a table of five fixed rows whose contents are rebuilt from the
 * page's fields and its condition object. Changes come in through delegate calls from the pushed
 * screens, the price sheet, the text fields and the location answer; they update that state first
 * and then reload the table. viewDidLoad sets the stay and the condition before it asks for the
 * location, since the answer works on the condition. A search hands the condition and the two date
 * texts to the result list.
 */
#include "hotel/KXHotelMainViewController.h"

#include <algorithm>
#include <cmath>

#include "core/Constants.h"
#include "core/DVDateFormatrer.h"
#include "core/KXLocateResultInfo.h"
#include "core/KXLocationManager.h"
#include "hotel/detail/KXHotelListViewController.h"
#include "hotel/search/KXDateSettingViewController.h"
#include "hotel/search/KXHotelCitySelectViewController.h"
#include "hotel/search/KXHotelCondition.h"
#include "hotel/search/KXHotelMainCheckCell.h"
#include "hotel/search/KXHotelMainKeywordCell.h"
#include "hotel/search/KXHotelPriceConditionView.h"
#include "hotel/search/KXKeywordSettingViewController.h"
#include "hotel/search/StayDates.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
// Both text fields have the page as their delegate, and these tags are how the field methods tell
// them apart.
constexpr int kKeywordTag = 99;
constexpr int kPriceTag = 100;
}  // namespace

KXHotelMainViewController::KXHotelMainViewController() { pageName = "PageKXHotelMainViewController"; }

void KXHotelMainViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 48});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    auto me = weakSelf<KXHotelMainViewController>();
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    auto banner = ui::ImageView::create(gfx::Rect{0, 0, screen.width(), screen.width() * 0.28});
    banner->setImage(kitImage("hotelSearch_banner"));
    tableView->setTableHeaderView(banner);
    v->addSubview(tableView);

    // The label's lower edge sits 60 points above the bottom of the view, and the flexible top
    // margin keeps that distance when the height changes. It is added after the table, so it is
    // drawn over it.
    auto note = ui::Label::create(gfx::Rect{(screen.width() - 200) / 2, v->bounds().height() - 60 - 40, 200, 40});
    note->setFont(gfx::Font::system(12));
    note->setTextAlignment(gfx::TextAlignment::Center);
    note->setTextColor(gfx::Color::whiteLevel(0.4));
    note->setText("* 酒店数据由携程、艺龙联合提供");
    note->autoresizingMask = ui::Autoresizing::FlexibleTopMargin;
    v->addSubview(note);
}

void KXHotelMainViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    setTitle(localizedString("hotel"));
    // The update may end after the page is gone, so the callback holds it weakly and does nothing
    // then.
    std::weak_ptr<KXHotelMainViewController> weak = weakSelf<KXHotelMainViewController>();
    KXHotelCityInfo::updateHotelCityWithCallback([weak](bool done, bool replaced) {
        auto me = weak.lock();
        // Before the first location answer the condition has no city, so there may be nothing to
        // update here even when the city data was replaced.
        if (me && done && replaced && me->searchCondition && me->searchCondition->cityInfo())
            me->searchCondition->cityInfo()->updateInfo();
    });
    // The order matters: initCityInfo uses searchCondition without a test, so the condition must
    // exist before askLocation. The locating text is also set first, or it would overwrite an
    // answer that comes at once.
    initDefDateInfo();
    initDefCondition();
    cityCellDisplay = kLocating;
    searchNear = false;
    askLocation();
}

void KXHotelMainViewController::askLocation() {
    std::weak_ptr<KXHotelMainViewController> weak = weakSelf<KXHotelMainViewController>();
    KXLocationManager::sharedManager()->getCacheAddressInfo(
        [weak](int state, std::shared_ptr<KXLocateResultInfo> info) {
            if (auto me = weak.lock()) me->initCityInfo(state, info);
        });
}

void KXHotelMainViewController::viewWillAppear(bool animated) {
    KXHotelViewBaseController::viewWillAppear(animated);
    // Screens pushed from here work on the same condition object, so the rows are read from it
    // again on the way back.
    if (tableView) tableView->reloadData();
}

void KXHotelMainViewController::didReceiveMemoryWarning() {
    KXHotelViewBaseController::didReceiveMemoryWarning();
    // The view is dropped only while it is loaded and in no window. The table goes with it, which
    // turns the guarded reloads elsewhere into no-ops until loadView builds both again.
    if (isViewLoaded() && !view()->window()) {
        tableView.reset();
        setView(nullptr);
    }
}

// ---- Stay

void KXHotelMainViewController::initDefDateInfo() {
    auto& defaults = fnd::UserDefaults::standard();
    auto storedIn = defaults.string(kHotelCheckInDate);
    auto parsedIn = dateFromString(storedIn);
    fnd::Date now = fnd::Date::now();
    // A stored stay is taken over only while its check-in is not before the present moment. A
    // missing, unreadable or past check-in leads to the one-night default further down.
    if (parsedIn && !(*parsedIn < now)) {
        searchCheckInDate = *storedIn;
        checkInWeedDay = staydates::weekName(*parsedIn);
        auto storedOut = defaults.string(kHotelCheckOutDate);
        // A missing or unreadable check-out does not discard the stored check-in: the weekday
        // stays empty and the stay counts 0 nights.
        searchCheckOutDate = storedOut.value_or("");
        auto parsedOut = dateFromString(storedOut);
        checkOutWeedDay = parsedOut ? staydates::weekName(*parsedOut) : "";
        checkDays = parsedOut ? staydates::nightsBetween(*parsedIn, *parsedOut) : 0;
        return;
    }
    // The next day is counted from midnight rather than from the present time. On 5 March at
    // 15:00, today is 5 March 00:00 and tomorrow 6 March 00:00, which gives a stay of one night.
    fnd::Date today = fnd::Calendar::current().startOfDay(now);
    fnd::Date tomorrow = today.addingTimeInterval(86400);
    searchCheckInDate = timeDescription(now);
    checkInWeedDay = staydates::weekName(now);
    searchCheckOutDate = timeDescription(tomorrow);
    checkOutWeedDay = staydates::weekName(tomorrow);
    checkDays = 1;
}

std::string KXHotelMainViewController::getDateDisplay(const std::string& text) {
    return staydates::getDateDisplay(text);
}

void KXHotelMainViewController::didSelectCheckInDate(const std::string& checkIn, const std::string& checkInWeek,
                                                     const std::string& checkOut, const std::string& checkOutWeek) {
    auto in = dateFromString(checkIn);
    auto out = dateFromString(checkOut);
    searchCheckInDate = checkIn;
    searchCheckOutDate = checkOut;
    checkInWeedDay = checkInWeek;
    checkOutWeedDay = checkOutWeek;
    // The nights are counted here from the two texts, as the date screen does not pass them. If
    // either text cannot be parsed, the count is 0.
    checkDays = in && out ? staydates::nightsBetween(*in, *out) : 0;
    auto& defaults = fnd::UserDefaults::standard();
    // These are the keys initDefDateInfo reads, so the chosen stay comes back the next time the
    // page loads, as long as its check-in is not past.
    defaults.setString(kHotelCheckInDate, checkIn);
    defaults.setString(kHotelCheckOutDate, checkOut);
    defaults.synchronize();
    if (tableView) tableView->reloadData();
}

void KXHotelMainViewController::openDateScreen() {
    auto screen = KXDateSettingViewController::create();
    screen->setTitle("选择入住时间");
    screen->delegate = weakSelf<KXHotelMainViewController>();
    // The page keeps its dates as text and the date screen works with parsed dates, so they are
    // converted here; didSelectCheckInDate brings the choice back as text.
    screen->checkInDate = dateFromString(searchCheckInDate);
    screen->checkOutDate = dateFromString(searchCheckOutDate);
    screen->navbarTheme = navbarTheme;
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

// ---- City

void KXHotelMainViewController::initDefCondition() {
    // An existing condition is kept, so running this again does not lose a keyword, price or city
    // already chosen.
    if (!searchCondition) searchCondition = KXHotelCondition::create();
}

void KXHotelMainViewController::initCityInfo(int state, const std::shared_ptr<KXLocateResultInfo>& info) {
    // The locate button sets the city to null. An empty city takes its place here so that its name
    // can be compared below; having no name, it differs from a located one and is replaced.
    if (!searchCondition->cityInfo()) searchCondition->setCityInfo(KXHotelCityInfo::create());
    auto city = searchCondition->cityInfo();
    if (state >= 200) {
        if (info && !info->city.empty() && info->city != city->cityName) {
            // A city of another name: its districts and areas are other ones.
            auto located = KXHotelCityInfo::create();
            located->cityName = info->city;
            located->updateInfo();
            searchCondition->setCityInfo(located);
        }
        if (info) {
            // The position is stored even when the city name is unchanged, since the user may have
            // moved within the city. DotX takes the latitude and DotY the longitude.
            searchCondition->DotX = info->lat;
            searchCondition->DotY = info->lon;
        }
        // After the locate button the row shows the street address, otherwise the city name. A
        // success without info leaves the earlier text.
        cityCellDisplay = info ? (searchNear ? info->address : info->city) : cityCellDisplay;
    } else {
        // A failed location falls back to the default city. A city that already has that name is
        // kept with what it holds, and another one is replaced by a fresh record.
        if (city->cityName != kDefaultCity) {
            auto fallback = KXHotelCityInfo::create();
            fallback->cityName = kDefaultCity;
            fallback->updateInfo();
            searchCondition->setCityInfo(fallback);
        }
        cityCellDisplay = kDefaultCity;
        // Without a position there is nothing to search near to, so the next search goes by city.
        searchNear = false;
        // The page is the alert's delegate: its second button leads to the city picker through
        // alertViewClickedButtonAtIndex.
        auto alert = ui::AlertView::createWith("", kLocateFailed, weakSelf<KXHotelMainViewController>(),
                                               localizedString("cancel"), {"选择城市"});
        alert->show();
    }
    if (tableView) tableView->reloadData();
}

void KXHotelMainViewController::hotelLocationCellDidClickCityBtn() {
    auto picker = KXHotelCitySelectViewController::create();
    picker->delegate = weakSelf<KXHotelMainViewController>();
    if (auto nav = navigationController()) nav->pushViewController(picker, true);
}

void KXHotelMainViewController::hotelLocationCellDidClickLocateBtn() {
    // A keyword still being typed ends first: the reload below would end it and keep the typed text.
    view()->endEditing(true);
    // Without a city searchHotelWithNear shows the waiting alert instead of a list, and this lasts
    // until initCityInfo sets a city or the user picks one.
    searchCondition->setCityInfo(nullptr);
    // The manager's old address is cleared before askLocation asks the same manager for one.
    KXLocationManager::sharedManager()->clearAddressInfo();
    searchCondition->clearLocationInfos();
    searchCondition->keyword.reset();
    cityCellDisplay = kLocating;
    searchNear = true;
    if (tableView) tableView->reloadData();
    askLocation();
}

void KXHotelMainViewController::didSelectCity(const std::shared_ptr<KXHotelCityInfo>& city) {
    if (!city) return;
    // A picked city ends the search by nearness that the locate button switched on; otherwise the
    // list would still be opened with near set.
    searchNear = false;
    fnd::UserDefaults::standard().setString(kHotelDefCity, city->cityName);
    searchCondition->setCityInfo(city);
    cityCellDisplay = city->cityName;
    if (tableView) tableView->reloadData();
}

void KXHotelMainViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) {
    // The alerts of this page offer one button besides cancel, so an index other than the cancel
    // one means choosing a city.
    if (index != alert.cancelButtonIndex) hotelLocationCellDidClickCityBtn();
}

// ---- Search

void KXHotelMainViewController::searchHotel(ui::Button&) { searchHotelWithNear(searchNear); }

void KXHotelMainViewController::searchHotelWithNear(bool near) {
    auto nav = navigationController();
    // A second tap while the list is being pushed opens no second list.
    if (nav && nav->topViewController().get() != this) return;
    // Ending the editing makes textFieldDidEndEditing store the typed keyword, so the list opened
    // below already searches with it.
    view()->endEditing(true);
    // The city is null only while a location started by the page is still awaited, so the user is
    // asked to wait or to pick one.
    if (!searchCondition->cityInfo()) {
        auto alert = ui::AlertView::createWith("", kWaitLocate, weakSelf<KXHotelMainViewController>(),
                                               localizedString("cancel"), {"选择城市"});
        alert->show();
        return;
    }
    auto list = KXHotelListViewController::create();
    list->condition = searchCondition;
    list->searchCheckInDate = searchCheckInDate;
    list->searchCheckOutDate = searchCheckOutDate;
    list->searchNear = near;
    if (nav) nav->pushViewController(list, true);
}

void KXHotelMainViewController::hotelConditionChanged(KXHotelCondition&) {
    // A full reload is needed rather than a new text in one row, because the height of the price
    // row depends on the summary.
    if (tableView) tableView->reloadData();
}

void KXHotelMainViewController::didSelectCondition(KXHotelCondition&, int64_t) {
    if (tableView) tableView->reloadData();
}

void KXHotelMainViewController::openPriceSheet() {
    view()->endEditing(true);
    auto sheet = KXHotelPriceConditionView::createWithFrame({0, 0, view()->bounds().width(), 330});
    // The sheet gets the page's own condition and reports back through the delegate methods above,
    // which reload the table.
    sheet->setCondition(searchCondition);
    sheet->delegate = weakSelf<KXHotelMainViewController>();
    sheet->showWithAnimation(true);
}

// ---- Table

double KXHotelMainViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // The row numbers are the ones cellForRowAtIndexPath uses: 0 city, 1 stay, 2 keyword, 3 price
    // and stars, 4 search button. The last row's 60 points hold the button, 40 high and starting
    // at 15, with 5 left below it.
    switch (ip.row) {
        case 1:
            return 56;
        case 3:
            return priceRowHeight(table.bounds().width());
        case 4:
            return 60;
        default:
            return 44;
    }
}

std::shared_ptr<KXHotelMainKeywordCell> KXHotelMainViewController::makePriceCell() {
    // The shown row and the measuring probe are both made here, so a change to the cell's style or
    // indicator affects the measured height too.
    auto cell = std::make_shared<KXHotelMainKeywordCell>(ui::TableViewCellStyle::Subtitle, "priceCellId");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    // A price band with several star levels is longer than the row: it goes on over more lines.
    cell->keyField->numberOfLines = 0;
    return cell;
}

void KXHotelMainViewController::fillPriceCell(KXHotelMainKeywordCell& cell) {
    cell.keyField->setText(searchCondition ? searchCondition->showPriceAndStar() : std::string());
    // This field never enters editing, as textFieldShouldBeginEditing refuses it, so this mode is
    // the one that lets its clear button show.
    cell.keyField->clearButtonMode = ui::TextFieldViewMode::UnlessEditing;
    cell.keyField->delegate = weakSelf<KXHotelMainViewController>();
    cell.keyField->setPlaceholder("价格/星级");
    cell.keyField->tag = kPriceTag;
    cell.keyField->testId = "hotel.priceStar";
}

double KXHotelMainViewController::priceRowHeight(double width) {
    // An empty summary needs no measuring and gets the plain row height.
    if (!searchCondition || searchCondition->showPriceAndStar().empty()) return 44;
    // Measured on a row laid out as the shown one is: its indicator, its field and the clear button.
    if (!priceProbe) priceProbe = makePriceCell();
    fillPriceCell(*priceProbe);
    priceProbe->setFrame({0, 0, width, 44});
    // The cell's layout gives the field its width and the field's own layout places its inner
    // parts. Both must run before the width is read below, or the text would be measured against
    // an old width.
    priceProbe->layoutIfNeeded();
    priceProbe->keyField->layoutIfNeeded();
    const auto& field = *priceProbe->keyField;
    // The text height is rounded up and gets 14 points of margin, with 44 as the least. A text
    // 33.2 high gives 34 + 14 = 48, while one 17.9 high gives 32 and so stays at 44.
    return std::max(44.0, std::ceil(field.sizeThatFits({field.bounds().width(), 0}).height) + 14);
}

std::shared_ptr<ui::TableViewCell> KXHotelMainViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& ip) {
    auto me = weakSelf<KXHotelMainViewController>();
    switch (ip.row) {
        case 0: {
            // The cast gives null both when the table has no cell to reuse and when the cell is of
            // another type, so the one test below covers both.
            auto cell = std::dynamic_pointer_cast<KXHotelLocationCell>(table.dequeueReusableCell("searchnearID"));
            if (!cell) cell = std::make_shared<KXHotelLocationCell>(ui::TableViewCellStyle::Default, "searchnearID");
            cell->delegate = me;
            cell->locationLab->setText(cityCellDisplay);
            return cell;
        }
        case 1: {
            auto cell = std::dynamic_pointer_cast<KXHotelMainCheckCell>(table.dequeueReusableCell("hotelCheckID"));
            if (!cell) {
                cell = std::make_shared<KXHotelMainCheckCell>(ui::TableViewCellStyle::Default, "hotelCheckID");
                cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
            }
            cell->setCheckInDate(getDateDisplay(searchCheckInDate));
            cell->setCheckInweekDay(checkInWeedDay);
            cell->setCheckOutDate(getDateDisplay(searchCheckOutDate));
            cell->setCheckOutweekDay(checkOutWeedDay);
            cell->setDay(checkDays);
            return cell;
        }
        case 2: {
            auto cell = std::dynamic_pointer_cast<KXHotelMainKeywordCell>(table.dequeueReusableCell("keyCellID"));
            if (!cell) {
                cell = std::make_shared<KXHotelMainKeywordCell>(ui::TableViewCellStyle::Value1, "keyCellID");
                cell->areaBtn->setHidden(false);
                cell->areaBtn->testId = "hotel.keyword.area";
                // The action is added only when the cell is created; adding it at each reuse would
                // open the keyword screen several times for one tap. It holds the page weakly,
                // since the page owns the table that owns the cell.
                cell->areaBtn->addAction(ui::ControlEvent::TouchUpInside, [me](ui::Control&) {
                    if (auto page = me.lock()) page->openKeywordScreen();
                });
            }
            cell->keyField->setText(searchCondition->keyword.value_or(""));
            cell->keyField->clearButtonMode = ui::TextFieldViewMode::Always;
            cell->keyField->delegate = me;
            cell->keyField->tag = kKeywordTag;
            cell->keyField->testId = "hotel.keyword";
            return cell;
        }
        case 3: {
            auto cell = std::dynamic_pointer_cast<KXHotelMainKeywordCell>(table.dequeueReusableCell("priceCellId"));
            if (!cell) cell = makePriceCell();
            // The cell is filled whether it is new or reused, so a reused one does not show an old
            // summary.
            fillPriceCell(*cell);
            return cell;
        }
        default: {
            auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("searchId"));
            if (!cell) {
                cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "searchId");
                cell->setHiddenLine(true);
                cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
                // The button is built once with its cell, so its width follows the table's width
                // at that moment: on a table 320 wide it is 296, with 12 free on both sides.
                auto button = ui::Button::createWithType(ui::ButtonType::Custom);
                button->setFrame({12, 15, table.bounds().width() - 24, 40});
                button->setBackgroundImageForState(kitImage("fightSearch_btn").resizable({8, 8, 8, 8}),
                                                   ui::ControlStateBit::Normal);
                button->setTitleForState("搜索", ui::ControlStateBit::Normal);
                button->setImageForState(kitImage("fightSearch_btn2"), ui::ControlStateBit::Normal);
                button->titleEdgeInsets = {0, 10, 0, 0};
                button->testId = "hotel.search";
                button->addTarget(self<KXHotelMainViewController>(), &KXHotelMainViewController::searchHotel,
                                  ui::ControlEvent::TouchUpInside);
                cell->contentView()->addSubview(button);
            }
            return cell;
        }
    }
}

void KXHotelMainViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& ip) {
    // The inset is set just before display and only for the search row; the cast skips a cell of
    // another type.
    if (ip.row == 4)
        if (auto line = dynamic_cast<KXBaseLineCell*>(&cell)) line->setSeparatorLeftInset(0);
}

void KXHotelMainViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Rows 2 and 4 do nothing here: the keyword row works through its field and area button, the
    // last row through its search button.
    switch (ip.row) {
        case 0:
            hotelLocationCellDidClickCityBtn();
            break;
        case 1:
            openDateScreen();
            break;
        case 3:
            openPriceSheet();
            break;
        default:
            break;
    }
}

// Dragging the table closes the keyboard, which also stores the typed keyword through
// textFieldDidEndEditing.
void KXHotelMainViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXHotelMainViewController::openKeywordScreen() {
    // The typed keyword is stored in the condition before the keyword screen receives that
    // condition.
    view()->endEditing(true);
    auto screen = KXKeywordSettingViewController::create();
    screen->condition = searchCondition;
    screen->navbarTheme = navbarTheme;
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

// ---- Fields

bool KXHotelMainViewController::textFieldShouldBeginEditing(ui::TextField& field) {
    if (field.tag == kKeywordTag) {
        // On screens up to 480 points high the table is scrolled up by 100 to bring the keyword
        // row higher while the keyboard is open.
        if (MainScreen::bounds().height() <= 480) tableView->setContentOffset({0, 100});
        return true;
    }
    // The price field only shows a summary. A tap on it opens the sheet, and the false below keeps
    // the keyboard away.
    if (field.tag == kPriceTag) openPriceSheet();
    return false;
}

void KXHotelMainViewController::textFieldDidEndEditing(ui::TextField& field) {
    // Text typed into this page's field reaches the condition only here, which is why searching,
    // locating and opening other screens end the editing first.
    if (field.tag == kKeywordTag) searchCondition->keyword = field.text();
}

bool KXHotelMainViewController::textFieldShouldReturn(ui::TextField& field) {
    // Giving up the focus ends the editing, and that stores the keyword.
    field.resignFirstResponder();
    return true;
}

bool KXHotelMainViewController::textFieldShouldClear(ui::TextField& field) {
    if (field.tag == kKeywordTag) {
        // The condition is cleared along with the field, or the next reload would bring the old
        // text back from it.
        searchCondition->keyword.reset();
    } else if (field.tag == kPriceTag) {
        // The summary joins price and stars in one text, so clearing it has to drop both.
        searchCondition->hotelPrice.reset();
        searchCondition->hotelStars.clear();
    } else {
        return true;
    }
    field.setText("");
    // The price row goes back to its one line.
    if (field.tag == kPriceTag && tableView) tableView->reloadData();
    // The field has been emptied above, so it is told not to clear itself as well.
    return false;
}
