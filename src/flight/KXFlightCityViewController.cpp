/*
 * Lets the user pick a city or country from a sectioned list, a letter strip or a search.
 * loadCityData picks the source: the country list, the stored city file or a download decided by a
 * version check. These paths end in updateWithCityList, which builds the sections, the id map and
 * the search index together and then redraws the table and strip. Two tables share this controller
 * as data source, and the methods tell them apart by address. A chosen record goes to the
 * delegate, after which the screen is popped.
 */
#include "flight/KXFlightCityViewController.h"

#include <algorithm>

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXBaseLineCell.h"
#include "kit/widgets/KXSectionIndexView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

namespace {
constexpr const char* kCityCellId = "flightCityCell";
constexpr const char* kHotTitle = "热门";
constexpr double kIndexWidth = 26;  // the letter strip

// A flight city is shown by its cityName, with no fall back to countryName when that is missing.
// Other records use countryName, and a null record gives an empty text.
std::string shownName(const std::shared_ptr<KXCountryInfo>& record) {
    if (auto city = std::dynamic_pointer_cast<KXFlightCity>(record)) return city->cityName.value_or("");
    return record ? record->countryName.value_or("") : std::string();
}
}  // namespace

KXFlightCityViewController::KXFlightCityViewController() { pageName = "PageKXFlightCityViewController"; }

KXFlightCityViewController::~KXFlightCityViewController() {
    if (versionRequest) versionRequest->cancel();
    if (cityListRequest) cityListRequest->cancel();
    // The letter overlay is opened by its own show() call and is not a subview added here, so it
    // has to be dismissed explicitly.
    if (indexView) indexView->dismiss();
}

void KXFlightCityViewController::loadView() {
    auto screen = MainScreen::bounds();
    double w = screen.width();
    auto v = ui::View::create(gfx::Rect{0, 0, w, screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    searchBar = ui::SearchBar::create(gfx::Rect{0, 0, w, 44});
    searchBar->setPlaceholder("输入城市名或拼音");
    searchBar->delegate = weakSelf<KXFlightCityViewController>();
    v->addSubview(searchBar);
    searchBar->setNeedsLayout();  // lays its field out and connects it
    // Both tables get the same cells, data source and delegate; only the width differs.
    auto makeTable = [&](double width) {
        auto t = ui::TableView::create(gfx::Rect{0, 44, width, v->bounds().height() - 44}, ui::TableViewStyle::Plain);
        t->separatorStyle = ui::TableViewCellSeparatorStyle::None;
        t->showsVerticalScrollIndicator = false;
        t->rowHeight = 44;
        t->registerCell(kCityCellId, [] {
            auto cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, kCityCellId);
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
            cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
            cell->textLabel()->setFont(gfx::Font::system(16));
            cell->textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
            return cell;
        });
        t->setDataSource(weakSelf<KXFlightCityViewController>());
        t->setDelegate(weakSelf<KXFlightCityViewController>());
        return t;
    };
    // The letter strip has a column of its own beside the list, clear of the rows' arrows.
    tableView = makeTable(w - kIndexWidth);
    tableView->testId = "city-table";
    v->addSubview(tableView);
    // The results take the full width because the letter strip is hidden while they show.
    resultsTableView = makeTable(w);
    resultsTableView->testId = "city-results";
    resultsTableView->setHidden(true);
    v->addSubview(resultsTableView);
}

void KXFlightCityViewController::viewDidLoad() {
    KXFlightBaseViewController::viewDidLoad();
    setTitle("选择城市");
    indexView = KXSectionIndexView::createWithDefault();
    // Comes last because the country source fills the list within this very call, and the strip
    // can only be built once the view is loaded.
    loadCityData();
}

void KXFlightCityViewController::viewWillDisappear(bool animated) {
    KXFlightBaseViewController::viewWillDisappear(animated);
    if (indexView) indexView->dismiss();
}

void KXFlightCityViewController::didReceiveMemoryWarning() {
    KXFlightBaseViewController::didReceiveMemoryWarning();
    // The views are dropped only while they are off screen. The sections, id map and search index
    // stay in memory, and the pointers to the subviews are cleared along with the view so that
    // none outlives it.
    if (!isViewLoaded() || view()->window()) return;
    if (indexView) indexView->dismiss();
    tableView.reset();
    resultsTableView.reset();
    searchBar.reset();
    indexBar.reset();
    setView(nullptr);
}

// Type 2 shows the country list at once, type 1 asks the server for the list version first, and
// any other type loads nothing.
void KXFlightCityViewController::loadCityData() {
    nameSearch.reset();
    if (dataSoucreType == 2) {
        auto countries = KXCountryInfo::getAllCountries();
        if (countries) updateWithCityList(*countries);
        return;
    }
    if (dataSoucreType != 1) return;
    auto& defaults = fnd::UserDefaults::standard();
    // The default of -1 makes a first run work: with nothing stored, even version 0 counts as
    // newer.
    defaults.registerDefaults(fnd::Value{{kVersionKey, -1}});
    versionRequest = KXFlightCityVersionRequest::create();
    sendBusy(
        versionRequest, self(), [this](bool busy) { loadingVersion = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>&) {
            auto reply = result.as<KXFlightCityVersionResponse>();
            if (!reply || reply->status != 200) return;
            double stored = fnd::UserDefaults::standard().number(kVersionKey);
            // Compared exactly: a version that a single-precision number cannot hold still counts.
            double version = reply->exactVersion.value_or(reply->cityVersion);
            // A list lost from disk is fetched again, whatever the version says.
            bool haveFile = KXFlightCity::getAllCityflight().has_value();
            // With 5 stored and a file on disk, version 6 downloads and version 5 reads the file.
            // Version -100 downloads whatever is stored. It is then saved like any other, so the
            // next ordinary version counts as newer again.
            if (version == -100 || version > stored || !haveFile)
                fetchCityList(version);
            else
                showFileCities();
        },
        BusyOptions{false});
}

// Copies the flight cities into a vector of base pointers, since updateWithCityList takes both
// kinds of record through their common type.
void KXFlightCityViewController::showFileCities() {
    auto cities = KXFlightCity::getAllCityflight();
    if (!cities) return;
    updateWithCityList(std::vector<std::shared_ptr<KXCountryInfo>>(cities->begin(), cities->end()));
}

// Takes the version along so that the reply handler can store it together with the list it belongs
// to.
void KXFlightCityViewController::fetchCityList(double version) {
    cityListRequest = KXFlightCityListRequest::create();
    sendBusy(
        cityListRequest, self(), [this](bool busy) { loadingList = busy; },
        [this, version](const RequestResult& result, const std::optional<fnd::Error>&) {
            auto reply = result.as<KXFlightCityListResponse>();
            if (!reply || reply->status != 200) {
                ui::AlertView::createWith("提示", "获取城市列表失败", {}, "确定")->show();
                return;
            }
            // A reply without the raw list is neither stored nor shown, and the present list
            // stays.
            if (!reply->cityListJson) return;
            // The version is kept only once its list is on disk, so a failed download or
            // write is tried again at the next opening.
            if (KXFlightCity::storyFlightCities(*reply->cityListJson))
                fnd::UserDefaults::standard().setNumber(kVersionKey, version);
            // Runs whether or not the write succeeded, so the user sees the downloaded cities even
            // if they could not be saved.
            updateWithCityList(
                std::vector<std::shared_ptr<KXCountryInfo>>(reply->cityList.begin(), reply->cityList.end()));
        });
}

// Builds keys, sections and ids in local variables and moves them into the members only when
// complete. An empty list is ignored and leaves the present one in place. The records must not be
// null, since the sort reads them directly.
void KXFlightCityViewController::updateWithCityList(const std::vector<std::shared_ptr<KXCountryInfo>>& list) {
    if (list.empty()) return;
    auto sorted = list;
    // Sorting once by pinyin puts every section in order as it is filled. The sort is stable, so
    // records with equal pinyin keep their incoming order, and those without pinyin come first.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->pinyin.value_or("") < b->pinyin.value_or(""); });
    std::vector<std::string> keys;
    std::map<std::string, std::vector<std::shared_ptr<KXCountryInfo>>> sections;
    std::map<int64_t, std::shared_ptr<KXCountryInfo>> ids;
    std::vector<std::shared_ptr<KXCountryInfo>> hot;
    nameSearch.reset();
    for (const auto& record : sorted) {
        int64_t id = fnd::longLongValue(record->countryId.value_or(""));
        nameSearch.add(id, record->countryName.value_or(""), record->pinyin.value_or(""));
        // If two records share an id, the later one in pinyin order replaces the earlier, and a
        // search hit on that id leads to it.
        ids[id] = record;
        if (record->hot > 0) hot.push_back(record);
        // A record without an index letter gets no letter section but can still be found by
        // search, and still appears under the hot title if it is marked hot.
        if (record->pinyinIndex && !record->pinyinIndex->empty()) {
            auto& section = sections[*record->pinyinIndex];
            // An empty section means this is its first record, so each letter enters keys once.
            if (section.empty()) keys.push_back(*record->pinyinIndex);
            section.push_back(record);
        }
    }
    std::sort(keys.begin(), keys.end());
    // Done after the letters are sorted, so that the hot title stays in front. Hot records are
    // listed here in addition to their letter section.
    if (!hot.empty()) {
        // Higher values come first and equal ones keep their pinyin order: values 1, 3, 3 become
        // 3, 3, 1.
        std::stable_sort(hot.begin(), hot.end(), [](const auto& a, const auto& b) { return a->hot > b->hot; });
        keys.insert(keys.begin(), kHotTitle);
        sections[kHotTitle] = hot;
    }
    cityKeys = std::move(keys);
    cityList = std::move(sections);
    cityIdDic = std::move(ids);
    // The table is missing if a reply arrives after a memory warning dropped the views; the data
    // is kept all the same.
    if (tableView) tableView->reloadData();
    rebuildIndexBar();
}

// Replaces the strip as a whole, with one button per section key, so that button i always stands
// for section i.
void KXFlightCityViewController::rebuildIndexBar() {
    if (!isViewLoaded()) return;
    if (indexBar) indexBar->removeFromSuperview();
    indexBar.reset();
    // Also keeps the division by the number of keys below from dividing by zero.
    if (cityKeys.empty() || !tableView) return;
    const auto table = tableView->frame();
    // Rows are at most 16 high and shrink to fit. In a table 400 high, 10 keys give rows of 16 and
    // a strip of 160 with 120 free above it; 28 keys give (400 - 8) / 28 = 14 each.
    const double row = std::min(16.0, (table.height() - 8) / static_cast<double>(cityKeys.size()));
    const double height = row * static_cast<double>(cityKeys.size());
    indexBar =
        ui::View::create(gfx::Rect{table.maxX(), table.y() + (table.height() - height) / 2, kIndexWidth, height});
    indexBar->testId = "city-index";
    // The controller owns the strip and its buttons, so their actions hold it weakly to avoid a
    // cycle.
    auto weak = weakSelf<KXFlightCityViewController>();
    for (size_t i = 0; i < cityKeys.size(); ++i) {
        auto letter = ui::Button::createWithType(ui::ButtonType::Custom);
        letter->setFrame(gfx::Rect{0, row * static_cast<double>(i), kIndexWidth, row});
        letter->setTitleForState(cityKeys[i], ui::ControlStateBit::Normal);
        letter->setTitleColorForState(gfx::Color::rgb255(40, 130, 220), ui::ControlStateBit::Normal);
        // size() counts bytes, so a single Latin letter gets the 11 point font and the hot title,
        // with several bytes per character, the smaller one.
        letter->setFont(gfx::Font::system(cityKeys[i].size() > 1 ? 9 : 11));
        letter->testId = "city-index-" + cityKeys[i];
        // The big letter shows while the strip is touched and goes when the touch ends.
        letter->addAction(ui::ControlEvent::TouchDown, [weak, i](ui::Control&) {
            if (auto self = weak.lock()) self->jumpToSection(static_cast<int>(i));
        });
        letter->addAction(
            ui::ControlEvent::TouchUpInside | ui::ControlEvent::TouchUpOutside | ui::ControlEvent::TouchCancel,
            [weak](ui::Control&) {
                if (auto self = weak.lock(); self && self->indexView) self->indexView->dismiss();
            });
        indexBar->addSubview(letter);
    }
    view()->addSubview(indexBar);
    // A list may arrive while search results are on screen, and the new strip must then stay
    // hidden like the old one.
    indexBar->setHidden(resultsTableView && !resultsTableView->isHidden());
}

void KXFlightCityViewController::jumpToSection(int index) {
    if (!tableView) return;
    tableView->scrollToSectionIndexTitle(index);
}

// The one place that maps a row to its record. The results table ignores the section, the main
// table goes through cityKeys to the section's records. Positions out of range give null, which
// the callers handle as an empty label or an ignored tap.
std::shared_ptr<KXCountryInfo> KXFlightCityViewController::recordAt(ui::TableView& table,
                                                                    const ui::IndexPath& ip) const {
    if (&table == resultsTableView.get()) {
        if (ip.row < 0 || ip.row >= static_cast<int>(searchResults.size())) return nullptr;
        return searchResults[static_cast<size_t>(ip.row)];
    }
    if (ip.section < 0 || ip.section >= static_cast<int>(cityKeys.size())) return nullptr;
    auto it = cityList.find(cityKeys[static_cast<size_t>(ip.section)]);
    if (it == cityList.end() || ip.row < 0 || ip.row >= static_cast<int>(it->second.size())) return nullptr;
    return it->second[static_cast<size_t>(ip.row)];
}

int KXFlightCityViewController::numberOfSectionsInTableView(ui::TableView& table) {
    return &table == resultsTableView.get() ? 1 : static_cast<int>(cityKeys.size());
}

int KXFlightCityViewController::numberOfRowsInSection(ui::TableView& table, int section) {
    if (&table == resultsTableView.get()) return static_cast<int>(searchResults.size());
    if (section < 0 || section >= static_cast<int>(cityKeys.size())) return 0;
    // Looked up with find, since operator[] would add an empty section for an unknown key.
    auto it = cityList.find(cityKeys[static_cast<size_t>(section)]);
    return it == cityList.end() ? 0 : static_cast<int>(it->second.size());
}

std::shared_ptr<ui::TableViewCell> KXFlightCityViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& ip) {
    // The cast holds for both tables, as makeTable registers the same cell class for each.
    auto cell = std::static_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell(kCityCellId));
    auto record = recordAt(table, ip);
    // The results show the country name, the main list a flight city's own name.
    cell->textLabel()->setText(&table == resultsTableView.get() ? (record ? record->countryName.value_or("") : "")
                                                                : shownName(record));
    bool last = ip.row == numberOfRowsInSection(table, ip.section) - 1;
    cell->setSeparatorLeftInset(last ? 0 : 16);
    return cell;
}

std::vector<std::string> KXFlightCityViewController::sectionIndexTitlesForTableView(ui::TableView& table) {
    if (&table == resultsTableView.get()) return {};
    return cityKeys;
}

// Besides answering the lookup this shows the letter overlay. The index is returned unchanged
// because the titles and the sections both come from cityKeys.
int KXFlightCityViewController::sectionForSectionIndexTitle(ui::TableView&, const std::string& title, int index) {
    if (indexView) {
        indexView->setText(title);
        indexView->show();
    }
    return index;
}

double KXFlightCityViewController::heightForHeaderInSection(ui::TableView& table, int) {
    return &table == resultsTableView.get() ? 0 : 25;
}

std::shared_ptr<ui::View> KXFlightCityViewController::viewForHeaderInSection(ui::TableView& table, int section) {
    if (&table == resultsTableView.get() || section < 0 || section >= static_cast<int>(cityKeys.size())) return nullptr;
    auto header = ui::View::create(gfx::Rect{0, 0, table.bounds().width(), 25});
    header->setBackgroundColor(gfx::Color::whiteLevel(247 / 255.0));
    auto label = ui::Label::create(gfx::Rect{16, 0, table.bounds().width() - 32, 25});
    label->setFont(gfx::Font::system(15));
    label->setTextColor(gfx::Color::gray());
    label->setText(cityKeys[static_cast<size_t>(section)]);
    header->addSubview(label);
    return header;
}

void KXFlightCityViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    auto d = delegate.lock();
    // Without a delegate that takes the choice, the tap has no effect and the screen stays open.
    if (!d || !d->respondsToDidSelectCity()) return;
    auto record = recordAt(table, ip);
    if (!record) return;
    // The delegate gets the record before the pop, so it has the choice when the previous screen
    // returns.
    d->didSelectCity(record);
    if (auto nav = navigationController()) nav->popViewController(true);
}

// If the list keeps gliding after the finger lifts, the overlay stays until
// scrollViewDidEndDecelerating removes it.
void KXFlightCityViewController::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
    if (!willDecelerate && indexView) indexView->dismiss();
}

void KXFlightCityViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    if (indexView) indexView->dismiss();
}

void KXFlightCityViewController::searchBarTextDidBeginEditing(ui::SearchBar& bar) {
    bar.setShowsCancelButton(true, true);
}

void KXFlightCityViewController::searchBarTextDidChange(ui::SearchBar&, const std::string& text) {
    // An empty text brings back the main list and its strip. The old results stay in memory but
    // hidden, and the next search clears them.
    if (text.empty()) {
        resultsTableView->setHidden(true);
        if (indexBar) indexBar->setHidden(false);
        return;
    }
    searchResults.clear();
    // The results keep the order in which the index returns the ids; an id without a record is
    // skipped.
    for (int64_t id : nameSearch.search(text)) {
        auto it = cityIdDic.find(id);
        if (it != cityIdDic.end()) searchResults.push_back(it->second);
    }
    resultsTableView->setHidden(false);
    if (indexBar) indexBar->setHidden(true);
    resultsTableView->reloadData();
    // Starts the new results at the top, as the table may still be scrolled from an earlier
    // search.
    resultsTableView->setContentOffset({0, 0});
}

void KXFlightCityViewController::searchBarCancelButtonClicked(ui::SearchBar& bar) {
    bar.setText("");
    bar.setShowsCancelButton(false, true);
    bar.resignFirstResponder();
    // The main list is restored here directly, so it does not depend on setText reporting a text
    // change.
    resultsTableView->setHidden(true);
    if (indexBar) indexBar->setHidden(false);
}
