/*
 * Lets the member pick a hotel city from a sectioned list or from search results, and hands the
 * choice to the delegate. loadCityData sends the stored list version to the server, stores a newer
 * list if one comes, and then didUpdatedCityData rebuilds the sections, the id lookup and the
 * search index from the stored cities. Two tables share this object as data source and delegate,
 * and the callbacks compare the table's address with resultsTableView to know which one is asking.
 * Section numbers, strip button tags and positions in cityKeys are the same number throughout.
 */
#include "hotel/search/KXHotelCitySelectViewController.h"

#include <algorithm>

#include "HttpKit/Hotel/KXHotelCityListRequest.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXBaseLineCell.h"
#include "kit/widgets/KXSectionIndexView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

KXHotelCitySelectViewController::KXHotelCitySelectViewController() { pageName = "PageKXHotelCitySelectViewController"; }

// The request's callbacks capture this as a raw pointer, so a request still under way is cancelled
// before the object goes.
KXHotelCitySelectViewController::~KXHotelCitySelectViewController() {
    if (indexView) indexView->dismiss();
    if (updateRequest) updateRequest->cancel();
}

void KXHotelCitySelectViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    // The tables and the search bar are owned by this controller, so they are handed a weak
    // reference to it; a strong one would form a cycle and the destructor would not run.
    auto me = weakSelf<KXHotelCitySelectViewController>();

    searchBar = std::make_shared<ui::SearchBar>(gfx::Rect{0, 0, screen.width(), 44});
    searchBar->setPlaceholder("请输入城市名");
    searchBar->delegate = me;
    v->addSubview(searchBar);
    searchBar->setNeedsLayout();

    // The letter strip has a column of its own beside the list, clear of the rows' arrows.
    tableView = ui::TableView::create(gfx::Rect{0, 44, screen.width() - 24, v->bounds().height() - 44},
                                      ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->showsVerticalScrollIndicator = false;
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    v->addSubview(tableView);

    // Covers the same area as tableView and is added after it, so showing it hides the sections
    // beneath. It stays hidden until there is search text.
    resultsTableView =
        ui::TableView::create(gfx::Rect{0, 44, screen.width(), v->bounds().height() - 44}, ui::TableViewStyle::Plain);
    resultsTableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    resultsTableView->setDataSource(me);
    resultsTableView->setDelegate(me);
    resultsTableView->setHidden(true);
    resultsTableView->testId = "hotelcity.results";
    v->addSubview(resultsTableView);

    indexBar = ui::View::create(gfx::Rect{screen.width() - 24, 44, 24, v->bounds().height() - 44});
    indexBar->setBackgroundColor(gfx::Color::clear());
    v->addSubview(indexBar);
}

void KXHotelCitySelectViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    setTitle("选择城市");
    // Has to be worked out before indexView is created on the next line. A missing indexView alone
    // is also true on the first load; sections already in cityKeys are what tell a rebuild from
    // it. If the view was dropped before any city arrived, cityKeys is empty and the list is
    // loaded again.
    bool rebuilt = indexView == nullptr && !cityKeys.empty();
    indexView = KXSectionIndexView::createWithDefault();
    // A view built again after a memory warning shows the sections it had.
    if (rebuilt) {
        tableView->reloadData();
        rebuildIndexBar();
        return;
    }
    loadCityData();
}

void KXHotelCitySelectViewController::viewWillDisappear(bool animated) {
    KXHotelViewBaseController::viewWillDisappear(animated);
    pinyinSearch_.clear();
    if (indexView) indexView->dismiss();
}

// Drops the views only while the screen is in no window, for instance when another screen covers
// it. Every member that holds a view is reset too, since each would otherwise keep its view alive.
// cityKeys, cityList and cityIdDic stay, so that viewDidLoad can fill the new tables without
// another request.
void KXHotelCitySelectViewController::didReceiveMemoryWarning() {
    KXHotelViewBaseController::didReceiveMemoryWarning();
    if (isViewLoaded() && !view()->window()) {
        if (indexView) indexView->dismiss();
        indexView.reset();
        tableView.reset();
        resultsTableView.reset();
        searchBar.reset();
        indexBar.reset();
        setView(nullptr);
    }
}

void KXHotelCitySelectViewController::loadCityData() {
    auto& defaults = fnd::UserDefaults::standard();
    // Gives the version a fallback of -1, which is what the request sends when no list version has
    // been stored yet.
    defaults.registerDefaults(fnd::Value{{KXHotelCityInfo::kVersionKey, -1}});
    updateRequest = KXHotelCityListRequest::create();
    updateRequest->dataVersion = defaults.integer(KXHotelCityInfo::kVersionKey);
    sendBusy(
        updateRequest, self(), [this](bool busy) { loading = busy; },
        [this](const RequestResult& r, const std::optional<fnd::Error>& error) {
            // Only an answer without error is stored, but didUpdatedCityData runs in both cases,
            // so after a failed request the screen still shows the cities stored earlier.
            if (!error && r.response) KXHotelCityInfo::storeCityList(r.response->jsonDic, false);
            didUpdatedCityData();
        });
}

// Builds the new sections in local containers and moves them into the members together at the end,
// so keys and lists belong to the same set of cities when the tables read them. With no cities at
// all the sections on screen are left as they are.
void KXHotelCitySelectViewController::didUpdatedCityData() {
    auto cities = KXHotelCityInfo::getAllAttCityInfo();
    pinyinSearch_.clear();
    if (cities.empty()) return;
    // Sorting by letter first lets the loop below collect the keys in order, since a key is
    // appended when its first city turns up. The sort is stable, so cities under one letter keep
    // the order in which they were read.
    std::stable_sort(cities.begin(), cities.end(),
                     [](const auto& a, const auto& b) { return a->pinyinIndex < b->pinyinIndex; });
    std::vector<std::string> keys;
    std::map<std::string, std::vector<std::shared_ptr<KXHotelCityInfo>>> lists;
    std::map<int64_t, std::shared_ptr<KXHotelCityInfo>> byId;
    std::vector<std::shared_ptr<KXHotelCityInfo>> hot;
    for (const auto& c : cities) {
        int64_t id = std::strtoll(c->cityId.c_str(), nullptr, 10);
        pinyinSearch_.add(id, c->cityName);
        byId[id] = c;
        if (c->hot > 0) hot.push_back(c);
        // A city without a letter gets no letter section, but it can still be found by search and,
        // if hot, in the hot section.
        if (!c->pinyinIndex.empty()) {
            if (!lists.count(c->pinyinIndex)) keys.push_back(c->pinyinIndex);
            lists[c->pinyinIndex].push_back(c);
        }
    }
    if (!hot.empty()) {
        // Highest hot value first, with ties kept in letter order: values 1, 3, 2 are listed as 3,
        // 2, 1. A hot city also stays in its letter section; both lists point to the same object.
        std::stable_sort(hot.begin(), hot.end(), [](const auto& a, const auto& b) { return a->hot > b->hot; });
        // Inserted at the front after the letters are collected, so the hot section is section 0
        // and the first button of the strip.
        keys.insert(keys.begin(), kHotKey);
        lists[kHotKey] = hot;
    }
    cityKeys = std::move(keys);
    cityList = std::move(lists);
    cityIdDic = std::move(byId);
    // The request can end after a memory warning has dropped the views. The data is kept all the
    // same, and viewDidLoad shows it once the view is built again.
    if (tableView) tableView->reloadData();
    rebuildIndexBar();
}

// Replaces all buttons of the strip, one for each entry of cityKeys, so it has to run whenever
// cityKeys changes or indexBar is new.
void KXHotelCitySelectViewController::rebuildIndexBar() {
    if (!indexBar) return;
    for (auto& sub : indexBar->subviews()) sub->removeFromSuperview();
    if (cityKeys.empty()) return;
    // Buttons are 16 points high, or less if they would not fit, and the group is centred. In a
    // bar 400 high, 23 keys give 16 each and a top of (400 - 368) / 2 = 16; 30 keys give about
    // 13.3 each and a top of 0. The empty check above keeps the division from being by zero.
    const double h = std::min(16.0, indexBar->bounds().height() / static_cast<double>(cityKeys.size()));
    const double top = (indexBar->bounds().height() - h * static_cast<double>(cityKeys.size())) / 2;
    auto me = self<KXHotelCitySelectViewController>();
    for (size_t i = 0; i < cityKeys.size(); ++i) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({0, top + h * static_cast<double>(i), 24, h});
        b->titleLabel()->setFont(gfx::Font::system(cityKeys[i] == kHotKey ? 9 : 11));
        b->setTitleForState(cityKeys[i], ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::rgb255(77, 208, 246), ui::ControlStateBit::Normal);
        // The tag is the section number that indexTouched reads back.
        b->tag = static_cast<int>(i);
        b->testId = "hotelcity.index." + cityKeys[i];
        // The big letter shows while the strip is touched and goes when the touch ends.
        b->addTarget(me, &KXHotelCitySelectViewController::indexTouched, ui::ControlEvent::TouchDown);
        b->addTarget(
            me, &KXHotelCitySelectViewController::indexReleased,
            ui::ControlEvent::TouchUpInside | ui::ControlEvent::TouchUpOutside | ui::ControlEvent::TouchCancel);
        indexBar->addSubview(b);
    }
}

// Scrolls the list to the button's section. The big letter is put up by
// sectionForSectionIndexTitle, not here.
void KXHotelCitySelectViewController::indexTouched(ui::Button& button) {
    int i = button.tag;
    if (i < 0 || i >= static_cast<int>(cityKeys.size())) return;
    tableView->scrollToSectionIndexTitle(i);
}

void KXHotelCitySelectViewController::indexReleased(ui::Button&) {
    if (indexView) indexView->dismiss();
}

// Turns the ids found by the search index into cities, in the order the search gives them, and
// skips an id that has no city. Empty text leaves the former results in place, which does no harm
// because searchBarTextDidChange hides their table.
void KXHotelCitySelectViewController::filterWithSearchString(const std::string& text) {
    if (text.empty()) return;
    std::vector<std::shared_ptr<KXHotelCityInfo>> found;
    for (int64_t id : pinyinSearch_.search(text))
        if (auto it = cityIdDic.find(id); it != cityIdDic.end()) found.push_back(it->second);
    searchResults = std::move(found);
    // The new results start at the top, even if the member had scrolled down the previous ones.
    if (resultsTableView) resultsTableView->setContentOffset({0, 0});
}

void KXHotelCitySelectViewController::searchBarTextDidChange(ui::SearchBar&, const std::string& text) {
    filterWithSearchString(text);
    resultsTableView->setHidden(text.empty());
    resultsTableView->reloadData();
}

void KXHotelCitySelectViewController::searchBarCancelButtonClicked(ui::SearchBar& bar) {
    bar.setText("");
    bar.resignFirstResponder();
    // Hidden here directly, so closing the search does not depend on setText causing a text change
    // callback.
    resultsTableView->setHidden(true);
}

int KXHotelCitySelectViewController::numberOfSectionsInTableView(ui::TableView& table) {
    return &table == resultsTableView.get() ? 1 : static_cast<int>(cityKeys.size());
}

int KXHotelCitySelectViewController::numberOfRowsInSection(ui::TableView& table, int section) {
    if (&table == resultsTableView.get()) return static_cast<int>(searchResults.size());
    if (section < 0 || section >= static_cast<int>(cityKeys.size())) return 0;
    // The range check above matters because operator[] on the map would add an empty list for an
    // unknown key. Each entry of cityKeys has its list, since didUpdatedCityData fills both
    // together.
    return static_cast<int>(cityList[cityKeys[static_cast<size_t>(section)]].size());
}

// Finds the city of a row in either table, or null when the section or row is out of range. Cells
// and selection both go through it, so the city chosen is the one displayed.
std::shared_ptr<KXHotelCityInfo> KXHotelCitySelectViewController::cityAt(ui::TableView& table,
                                                                         const ui::IndexPath& ip) {
    const std::vector<std::shared_ptr<KXHotelCityInfo>>* list = nullptr;
    if (&table == resultsTableView.get())
        list = &searchResults;
    else if (ip.section >= 0 && ip.section < static_cast<int>(cityKeys.size()))
        list = &cityList[cityKeys[static_cast<size_t>(ip.section)]];
    if (!list || ip.row < 0 || ip.row >= static_cast<int>(list->size())) return nullptr;
    return (*list)[static_cast<size_t>(ip.row)];
}

std::shared_ptr<ui::TableViewCell> KXHotelCitySelectViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("CellIdentifier"));
    // Settings that are equal for all rows are made once, when a cell is created; the text and the
    // line's inset are set on every call because a reused cell still has those of its former row.
    if (!cell) {
        cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "CellIdentifier");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
        cell->textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
        cell->textLabel()->setFont(gfx::Font::system(16));
        cell->textLabel()->setBackgroundColor(gfx::Color::clear());
    }
    auto city = cityAt(table, ip);
    cell->textLabel()->setText(city ? city->cityName : "");
    // The last row's line starts at the left edge to close the section, the others at 16: in a
    // section of three rows, row 2 gives 2 + 1 == 3 and so an inset of 0.
    bool last = ip.row + 1 == numberOfRowsInSection(table, ip.section);
    cell->setSeparatorLeftInset(last ? 0 : 16);
    return cell;
}

std::vector<std::string> KXHotelCitySelectViewController::sectionIndexTitlesForTableView(ui::TableView& table) {
    return &table == resultsTableView.get() ? std::vector<std::string>{} : cityKeys;
}

// Shows the big letter as a side effect of the lookup. The titles are cityKeys itself, so a
// title's index already is its section number and is returned unchanged.
int KXHotelCitySelectViewController::sectionForSectionIndexTitle(ui::TableView&, const std::string& title, int index) {
    indexView->setText(title);
    indexView->show();
    return index;
}

double KXHotelCitySelectViewController::heightForHeaderInSection(ui::TableView& table, int) {
    return &table == resultsTableView.get() ? 0 : 25;
}

std::shared_ptr<ui::View> KXHotelCitySelectViewController::viewForHeaderInSection(ui::TableView& table, int section) {
    if (&table == resultsTableView.get() || section < 0 || section >= static_cast<int>(cityKeys.size())) return nullptr;
    auto header = ui::View::create(gfx::Rect{0, 0, MainScreen::bounds().width(), 24});
    header->setBackgroundColor(gfx::Color::rgb255(247, 247, 247));
    auto label = ui::Label::create(gfx::Rect{12, 2, 40, 20});
    label->setFont(gfx::Font::system(15));
    label->setTextColor(gfx::Color::gray());
    label->setBackgroundColor(gfx::Color::clear());
    label->setText(cityKeys[static_cast<size_t>(section)]);
    header->addSubview(label);
    return header;
}

// Tells the delegate before leaving the screen. A row without a city is only deselected, and the
// screen stays open.
void KXHotelCitySelectViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    auto city = cityAt(table, ip);
    if (!city) return;
    if (auto d = delegate.lock()) d->didSelectCity(city);
    if (auto nav = navigationController()) nav->popViewController(true);
}

// If the list is still gliding after the finger lifts, the letter stays until
// scrollViewDidEndDecelerating; otherwise no such call follows and it has to go now.
void KXHotelCitySelectViewController::scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) {
    if (!decelerate && indexView) indexView->dismiss();
}

void KXHotelCitySelectViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    if (indexView) indexView->dismiss();
}
