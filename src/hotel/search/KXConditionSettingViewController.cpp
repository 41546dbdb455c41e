/*
 * Offers filter options in two tables side by side: the kinds of condition on the left, the
 * options of the chosen kind on the right. One controller serves both tables and tells them apart
 * by address. The kinds on offer come from the bit mask viewType, and leftIndex says which of them
 * is open. loadDataSource turns these two into the row lists and the marked row. A tap on the left
 * reloads both tables, while a tap on the right stores the choice, leaves the page and tells the
 * delegate.
 */
#include "hotel/search/KXConditionSettingViewController.h"

#include "kit/MainScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

// The checked kind turns white like the right table's background, so the two look joined.
// Unchecked cells are clear and show the grey of the left table.
void KXHotelConditionLeftCell::setCheck(bool c) {
    check = c;
    setBackgroundColor(c ? gfx::Color::white() : gfx::Color::clear());
    contentView()->setBackgroundColor(c ? gfx::Color::white() : gfx::Color::clear());
}

void KXHotelConditionRightCell::setCheck(bool c) {
    check = c;
    textLabel()->setTextColor(c ? gfx::Color::rgb255(77, 208, 246) : gfx::Color::darkGray());
}

KXConditionSettingViewController::KXConditionSettingViewController() {
    pageName = "PageKXConditionSettingViewController";
}

void KXConditionSettingViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(223, 223, 223));
    setView(v);
    // Both tables get the same weak reference as data source and delegate, so each callback has to
    // check which table is asking.
    auto me = weakSelf<KXConditionSettingViewController>();
    lTableView = ui::TableView::create(gfx::Rect{0, 0, 120, v->bounds().height()}, ui::TableViewStyle::Plain);
    lTableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    lTableView->setBackgroundColor(gfx::Color::whiteLevel(0.96));
    lTableView->setScrollEnabled(false);
    lTableView->setDataSource(me);
    lTableView->setDelegate(me);
    v->addSubview(lTableView);
    rTableView =
        ui::TableView::create(gfx::Rect{120, 0, screen.width() - 120, v->bounds().height()}, ui::TableViewStyle::Plain);
    rTableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    rTableView->setBackgroundColor(gfx::Color::white());
    rTableView->setDataSource(me);
    rTableView->setDelegate(me);
    v->addSubview(rTableView);
}

void KXConditionSettingViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    setTitle("筛选");
    // The lists are filled here and on a tap on the left, so condition and viewType need to be set
    // before the view loads.
    loadDataSource();
}

// Finds the bit of viewType that belongs to the open left row by counting set bits from the lowest
// up. With viewType 5 and leftIndex 1, bit 1 is number 0 and bit 4 is number 1, so the result is
// 4. If there are fewer set bits than leftIndex needs, it is 0. This works only while the left
// list names the kinds in the same ascending order.
int64_t KXConditionSettingViewController::selectedType() const {
    int64_t n = 0;
    for (int64_t bit = 1; bit <= 64; bit <<= 1)
        if (viewType & bit) {
            if (n == leftIndex) return bit;
            ++n;
        }
    return 0;
}

void KXConditionSettingViewController::loadDataSource() {
    // Without a condition the lists stay as they are.
    if (!condition) return;
    lDataSource = condition->getConditionListWithType(viewType);
    int64_t type = selectedType();
    // A kind that has no option list gives an empty right table.
    rDataSource = condition->getSubConditionListWithType(type).value_or(std::vector<KXHotelConditionOption>{});
    switch (type) {
        case KXHotelCondition::Commercial:
            selectedIndex = condition->commercialIndex;
            break;
        case KXHotelCondition::District:
            selectedIndex = condition->districtIndex;
            break;
        case KXHotelCondition::Distance:
            selectedIndex = condition->distance()->index();
            break;
        default:
            // No row has index -1, so nothing is marked for the other kinds.
            selectedIndex = -1;
    }
}

// Gives the row text for whichever type the option holds. A null pointer inside the option becomes
// an empty text.
std::string KXConditionSettingViewController::displayForObject(const KXHotelConditionOption& option) {
    struct Text {
        std::string operator()(const std::string& t) const { return t; }
        std::string operator()(const std::shared_ptr<KXHotelCommercialInfo>& c) const { return c ? c->name : ""; }
        std::string operator()(const std::shared_ptr<KXHotelDistrictInfo>& d) const { return d ? d->name : ""; }
        std::string operator()(const std::shared_ptr<KXHotelDistance>& d) const { return d ? d->distanceDesc() : ""; }
    };
    return std::visit(Text{}, option);
}

int KXConditionSettingViewController::numberOfRowsInSection(ui::TableView& table, int) {
    return static_cast<int>(&table == lTableView.get() ? lDataSource.size() : rDataSource.size());
}

std::shared_ptr<ui::TableViewCell> KXConditionSettingViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& ip) {
    auto row = static_cast<size_t>(ip.row);
    if (&table == lTableView.get()) {
        auto cell = std::dynamic_pointer_cast<KXHotelConditionLeftCell>(table.dequeueReusableCell("leftCellId"));
        // Settings that are the same for every row are made once, when the cell is created. Text
        // and check mark depend on the row and are set each time below, since a reused cell still
        // carries those of its former row.
        if (!cell) {
            cell = std::make_shared<KXHotelConditionLeftCell>(ui::TableViewCellStyle::Default, "leftCellId");
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
            cell->setHiddenLine(true);
            cell->textLabel()->setTextAlignment(gfx::TextAlignment::Center);
            cell->textLabel()->setFont(gfx::Font::system(16));
            cell->textLabel()->setBackgroundColor(gfx::Color::clear());
        }
        cell->textLabel()->setText(row < lDataSource.size() ? lDataSource[row] : "");
        cell->setCheck(ip.row == leftIndex);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXHotelConditionRightCell>(table.dequeueReusableCell("rightCellId"));
    if (!cell) {
        cell = std::make_shared<KXHotelConditionRightCell>(ui::TableViewCellStyle::Default, "rightCellId");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
        cell->setHiddenLine(true);
        cell->textLabel()->setFont(gfx::Font::system(16));
        cell->textLabel()->setBackgroundColor(gfx::Color::clear());
    }
    cell->textLabel()->setText(row < rDataSource.size() ? displayForObject(rDataSource[row]) : "");
    // The marked row comes from the stored choice of the open kind, as loadDataSource() read it.
    cell->setCheck(ip.row == selectedIndex);
    return cell;
}

void KXConditionSettingViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (&table == lTableView.get()) {
        // A tap on the kind already open changes nothing, so the reload is spared.
        if (ip.row == leftIndex) return;
        // leftIndex has to change before loadDataSource(), which uses it through selectedType() to
        // pick the options. The left table is reloaded as well, to move its highlight.
        leftIndex = ip.row;
        loadDataSource();
        lTableView->reloadData();
        rTableView->reloadData();
        return;
    }
    if (!condition) return;
    // The choice is stored in the condition first, so the delegate already finds it there.
    condition->selectConditionType(selectedType(), ip.row);
    table.deselectRowAtIndexPath(ip, true);
    auto cond = condition;
    // The delegate is locked before the pop and told after it. If it no longer exists, the choice
    // is still stored and the page still closes.
    auto d = delegate.lock();
    if (auto nav = navigationController()) nav->popViewController(true);
    if (d) d->didSelectCondition(*cond, viewType);
}
