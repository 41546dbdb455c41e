/*
 * Shows a city picker fed by one request, with a search over the same names. The reply is turned
 * into two parallel lists, section keys and rows per section, from which the table, its headers
 * and the index bar are all drawn. The recent and hot sections are put in front of the letter
 * sections, and hotSection() tells where the hot one is, so recentlyCity must be settled before
 * the reply is handled. One object serves both the city table and the results table, and the table
 * methods tell them apart by address. Hot buttons, city rows and search results all end in
 * chooseCity, which stores the choice, calls the callback and pops the page.
 */
#include "local/merchant/SelectCityViewController.h"

#include <algorithm>
#include <cctype>

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/ChineseString.h"
#include "core/views/ColorHex.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "local/common/AdaptiveFont.h"
#include "local/merchant/CitySelectInfo.h"
#include "local/merchant/HotCityCell.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kHotCellId = "Cellindentifier";
constexpr const char* kCityCellId = "Cell";
constexpr const char* kResultCellId = "cellID";

// Lowers case byte by byte, which is enough for Latin letters; in the default C locale the bytes
// of UTF-8 Chinese text stay as they are. The cast to unsigned char is required because tolower is
// undefined for negative values other than EOF.
std::string folded(const std::string& s) {
    std::string out = s;
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

SelectCityViewController::SelectCityViewController() { pageName = "PageSelectCityViewController"; }

SelectCityViewController::~SelectCityViewController() {
    // Cancelling ends the request's busy exchange, which takes the indicator away once.
    if (request) request->cancel();
    if (hotCityRequest) hotCityRequest->cancel();
    imageV.reset();
}

void SelectCityViewController::loadView() {
    // viewDidLoad takes the sizes of both tables and the index bar from this view's bounds.
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void SelectCityViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("选择城市");
    // With no keys the table has no sections, so it stays blank until the reply fills these lists.
    cityKeys.clear();
    citys.clear();
    hotCitys.clear();
    const double w = MainScreen::bounds().width();
    const auto b = view()->bounds();
    auto me = weakSelf<SelectCityViewController>();
    mySearchBar = ui::SearchBar::create(gfx::Rect{0, 0, w, 44});
    mySearchBar->setPlaceholder("请输入城市名");
    mySearchBar->tintColor = gfx::Color::rgb255(184, 0, 0);
    mySearchBar->delegate = me;
    mySearchBar->testId = "localcity.search";
    view()->addSubview(mySearchBar);
    mySearchBar->setNeedsLayout();
    tableView = ui::TableView::create(gfx::Rect{0, 44, b.width(), b.height() - 44}, ui::TableViewStyle::Plain);
    tableView->setTableFooterView(ui::View::create());
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    tableView->testId = "localcity.table";
    view()->addSubview(tableView);
    // Same frame as the city table and added after it, so showing this one covers the other
    // without moving anything.
    searchResultsTableView = ui::TableView::create(tableView->frame(), ui::TableViewStyle::Plain);
    searchResultsTableView->setTableFooterView(ui::View::create());
    searchResultsTableView->setDataSource(me);
    searchResultsTableView->setDelegate(me);
    searchResultsTableView->setHidden(true);
    searchResultsTableView->testId = "localcity.results";
    view()->addSubview(searchResultsTableView);
    emptyResultLabel = ui::Label::create(gfx::Rect{0, 0, b.width(), 44});
    emptyResultLabel->setTextAlignment(gfx::TextAlignment::Center);
    emptyResultLabel->setFont(gfx::Font::boldSystem(18));
    emptyResultLabel->setTextColor(gfx::Color::gray());
    emptyResultLabel->setHidden(true);
    searchResultsTableView->addSubview(emptyResultLabel);
    indexBar = ui::View::create(gfx::Rect{w - 24, 44, 24, b.height() - 44});
    view()->addSubview(indexBar);

    auto& defaults = fnd::UserDefaults::standard();
    auto recent = defaults.string(kRecentlyCityKey);
    auto city2 = defaults.string(kCity2Key);
    // Both branches give the value under kCity2Key, the city that was current when a choice was
    // last made. It is empty when nothing is stored, and then there is no recent section.
    recentlyCity = recent && city2 && *recent == *city2 ? recent : city2;

    request = CityListRequest::create();
    local::prepareEnvelope(*request, CityListRequest::url());
    // The reply may come after the page is gone; the weak pointer lets it end quietly instead of
    // keeping the controller alive.
    std::weak_ptr<SelectCityViewController> weak = me;
    sendBusy(request, self(), nullptr, [weak](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto self = weak.lock();
        if (!self) return;
        if (!r.response) {
            ui::Hud::showToast("无法连接服务器");
            return;
        }
        if (!local::envelopeSucceeded(r.response->jsonDic)) {
            ui::Hud::showToast("获取信息失败");
            return;
        }
        const fnd::Value* data = local::objectAt(r.response->jsonDic, "data");
        // A reply without data is still handled, as an empty object, so the recent and hot
        // sections get built.
        self->cityListReply(data ? *data : fnd::Value::object());
    });
}

void SelectCityViewController::cityListReply(const fnd::Value& data) {
    const fnd::Value* cities = data.is_object() ? fnd::child(data, "Cities") : nullptr;
    const fnd::Value* hot = data.is_object() ? fnd::child(data, "HotCities") : nullptr;
    items.clear();
    // Names are kept twice: items holds plain strings for the search, with "" for a missing name,
    // while the sorting gets the optional values.
    std::vector<std::optional<std::string>> names;
    for (const auto& c : CitySelectInfo::listFrom(cities)) {
        items.push_back(c->Name.value_or(""));
        names.push_back(c->Name);
    }
    cityKeys = ChineseString::IndexArray(names);
    citys = ChineseString::LetterSortArray(names);
    // The recent section goes in before the hot one because hotSection() already counts it.
    // Letters A and B become 近, 热, A, B with a recent city and 热, A, B without. Each insert into
    // cityKeys needs its twin in citys at the same position, or headers and rows drift apart.
    if (recentlyCity) {
        cityKeys.insert(cityKeys.begin(), kRecentKey);
        citys.insert(citys.begin(), std::vector<std::string>{*recentlyCity});
    }
    for (const auto& c : CitySelectInfo::listFrom(hot)) hotCitys.push_back(c->Name.value_or(""));
    const auto at = static_cast<std::ptrdiff_t>(hotSection());
    cityKeys.insert(cityKeys.begin() + at, kHotKey);
    // The single empty string gives the hot section exactly one row, which HotCityCell fills with
    // buttons; the string itself is not shown.
    citys.insert(citys.begin() + at, std::vector<std::string>{""});
    tableView->reloadData();
    rebuildIndexBar();
}

void SelectCityViewController::rebuildIndexBar() {
    if (!indexBar) return;
    // Iterates over a copy, since removing a button changes the bar's own list of subviews.
    const auto old = indexBar->subviews();
    for (const auto& sub : old) sub->removeFromSuperview();
    if (cityKeys.empty()) return;
    // Buttons are 16 high unless that would overflow the bar, and the group is centred. In a bar
    // 460 high, 25 keys take 400 and start at 30, while 40 keys shrink to 11.5 each and start at
    // 0.
    const double h = std::min(16.0, indexBar->bounds().height() / static_cast<double>(cityKeys.size()));
    const double top = (indexBar->bounds().height() - h * static_cast<double>(cityKeys.size())) / 2;
    auto me = self<SelectCityViewController>();
    for (size_t i = 0; i < cityKeys.size(); ++i) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({0, top + h * static_cast<double>(i), 24, h});
        b->titleLabel()->setFont(gfx::Font::system(11));
        b->setTitleForState(cityKeys[i], ui::ControlStateBit::Normal);
        b->setTitleColorForState(colorWithHexColorAlpha("b80000", 1), ui::ControlStateBit::Normal);
        // The tag is the section number, which indexTouched checks against cityKeys before
        // scrolling there.
        b->tag = static_cast<int>(i);
        b->testId = "localcity.index." + cityKeys[i];
        b->addTarget(me, &SelectCityViewController::indexTouched, ui::ControlEvent::TouchUpInside);
        indexBar->addSubview(b);
    }
}

void SelectCityViewController::indexTouched(ui::Button& button) {
    if (button.tag < 0 || button.tag >= static_cast<int>(cityKeys.size())) return;
    tableView->scrollToSectionIndexTitle(button.tag);
}

std::vector<std::string> SelectCityViewController::sectionIndexTitlesForTableView(ui::TableView& table) {
    return &table == tableView.get() ? cityKeys : std::vector<std::string>{};
}

void SelectCityViewController::backToRootViewController() {
    // Despite the name this pops one level, back to the page that opened the picker.
    if (auto nav = navigationController()) nav->popViewController(true);
}

void SelectCityViewController::chooseCity(const std::string& name) {
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setString(kRecentlyCityKey, name);
    defaults.synchronize();
    // Stores the city being left, not the one just chosen; this is what the next visit shows as
    // recent. Without a current city the old entry is removed, so no outdated one is offered.
    if (currentCity)
        defaults.setString(kCity2Key, *currentCity);
    else
        defaults.remove(kCity2Key);
    defaults.synchronize();
    // The callback runs before the pop, while this page is still in the navigation stack.
    if (callback) callback(name);
    backToRootViewController();
}

// ---- Tables

int SelectCityViewController::numberOfSectionsInTableView(ui::TableView& table) {
    return &table == searchResultsTableView.get() ? 1 : static_cast<int>(cityKeys.size());
}

int SelectCityViewController::numberOfRowsInSection(ui::TableView& table, int section) {
    if (&table == searchResultsTableView.get()) return static_cast<int>(searchResults.size());
    // Rows are looked up in citys without a range check later on, so the counts given here must
    // match that list.
    return section >= 0 && section < static_cast<int>(citys.size())
               ? static_cast<int>(citys[static_cast<size_t>(section)].size())
               : 0;
}

std::shared_ptr<ui::TableViewCell> SelectCityViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& ip) {
    // Must come before the hot section test: the results table's only section is 0, which is also
    // hotSection() when there is no recent city. heightForRowAtIndexPath makes the same
    // distinction.
    if (&table == searchResultsTableView.get()) {
        auto cell = table.dequeueReusableCell(kResultCellId);
        if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kResultCellId);
        cell->textLabel()->setText(searchResults[static_cast<size_t>(ip.row)]);
        return cell;
    }
    if (ip.section == hotSection()) {
        auto cell = std::dynamic_pointer_cast<HotCityCell>(table.dequeueReusableCell(kHotCellId));
        if (!cell) {
            cell = HotCityCell::create(ui::TableViewCellStyle::Default, kHotCellId);
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        }
        cell->bindData(hotCitys);
        // The cell keeps this closure and may be reused, so it holds the controller weakly. The
        // chosen name is read from the tapped button's title.
        std::weak_ptr<SelectCityViewController> weak = weakSelf<SelectCityViewController>();
        cell->hotCityClick = [weak](ui::Button& button) {
            if (auto me = weak.lock()) me->chooseCity(button.titleForState(ui::ControlStateBit::Normal).value_or(""));
        };
        return cell;
    }
    auto cell = table.dequeueReusableCell(kCityCellId);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCityCellId);
    cell->textLabel()->setFont(gfx::Font::system(16));
    cell->textLabel()->setText(citys[static_cast<size_t>(ip.section)][static_cast<size_t>(ip.row)]);
    return cell;
}

double SelectCityViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (&table != searchResultsTableView.get() && ip.section == hotSection())
        return HotCityCell::heightFor(hotCitys.size());
    return 44;
}

double SelectCityViewController::heightForHeaderInSection(ui::TableView& table, int) {
    return &table == searchResultsTableView.get() ? 0.000001 : 20;
}

std::shared_ptr<ui::View> SelectCityViewController::viewForHeaderInSection(ui::TableView& table, int section) {
    if (&table == searchResultsTableView.get() || section < 0 || section >= static_cast<int>(cityKeys.size()))
        return nullptr;
    const double w = MainScreen::bounds().width();
    auto head = ui::View::create(gfx::Rect{0, 0, w, 20});
    head->setBackgroundColor(colorWithHexColorAlpha("F2F2F2", 1));
    auto label = ui::Label::create(gfx::Rect{13, 0, 250, 20});
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextColor(colorWithHexColorAlpha("434343", 1));
    label->setFont(gfx::Font::boldSystem(14));
    const std::string& key = cityKeys[static_cast<size_t>(section)];
    // The one-character keys serve the index bar; here they are spelled out, while letter keys are
    // shown as they are.
    label->setText(key.find(kRecentKey) != std::string::npos ? "最近访问城市"
                   : key.find(kHotKey) != std::string::npos  ? "热门城市"
                                                             : key);
    head->addSubview(label);
    return head;
}

void SelectCityViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (&table == searchResultsTableView.get()) {
        if (ip.row >= 0 && ip.row < static_cast<int>(searchResults.size()))
            chooseCity(searchResults[static_cast<size_t>(ip.row)]);
        return;
    }
    // The row behind the hot buttons holds only an empty string, so choosing it would report a
    // city without a name. The buttons do the choosing there.
    if (ip.section == hotSection()) return;
    chooseCity(citys[static_cast<size_t>(ip.section)][static_cast<size_t>(ip.row)]);
}

// ---- Search

void SelectCityViewController::filterContentForSearchText(const std::string& text) {
    searchResults.clear();
    // A plain substring match on the folded text, so any part of a name finds it. An empty text
    // would match every city, but searchBarTextDidChange returns before that.
    const std::string needle = folded(text);
    for (const auto& name : items)
        if (folded(name).find(needle) != std::string::npos) searchResults.push_back(name);
    // Made once and then only shown or hidden. It must exist before the label is placed, because
    // the label's frame starts 10 below it: with y = 15 the label is at 15 + 80 + 10 = 105.
    if (!imageV) {
        const double w = MainScreen::bounds().width();
        const double y = MainScreen::bounds().height() > 480 ? adaptiveFontSize({60, 105, 145}) : 15;
        imageV = ui::ImageView::create(gfx::imageNamed("nonecity"));
        imageV->setFrame({w / 2 - 126, y, 252, 80});
        searchResultsTableView->addSubview(imageV);
    }
    const bool found = !searchResults.empty();
    imageV->setHidden(found);
    searchResultsTableView->separatorStyle =
        found ? ui::TableViewCellSeparatorStyle::SingleLine : ui::TableViewCellSeparatorStyle::None;
    emptyResultLabel->setText(kEmptyResultText);
    emptyResultLabel->setHidden(found);
    emptyResultLabel->setFrame({0, imageV->frame().maxY() + 10, view()->bounds().width(), 44});
    searchResultsTableView->reloadData();
}

void SelectCityViewController::searchBarTextDidChange(ui::SearchBar&, const std::string& text) {
    // The results lie over the city table and its index.
    searchResultsTableView->setHidden(text.empty());
    // The index bar was added after the results table and would otherwise stay drawn on top of it.
    indexBar->setHidden(!text.empty());
    if (text.empty()) return;
    filterContentForSearchText(text);
}

void SelectCityViewController::searchBarCancelButtonClicked(ui::SearchBar& bar) {
    bar.setText("");
    bar.resignFirstResponder();
    // Visibility is restored here directly, so it does not depend on setText reporting a text
    // change.
    searchResultsTableView->setHidden(true);
    indexBar->setHidden(false);
}
