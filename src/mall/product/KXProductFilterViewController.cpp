/*
 * Builds the side panel and answers its table from one shared filter state. Section positions are
 * first turned into kinds (0 brand, 1 category, 2 price), which decide title, row height and cell.
 * An option choice is written to the state and reported to the delegate at once; a typed price is
 * only stored when its field ends editing, so both bottom buttons end editing before they act.
 * loadView makes the table and the keyboard handler, so it must run before the methods that use
 * them.
 */
#include "mall/product/KXProductFilterViewController.h"

#include <algorithm>

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "mall/product/KXProductFilterCell.h"
#include "mall/product/KXProductFilterPriceCell.h"
#include "mall/product/KXProductFilterSectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr int kFilterMinPriceTag = 100;
constexpr int kFilterMaxPriceTag = 101;
constexpr double kFilterBarHeight = 44;
constexpr double kFilterTableLeft = 16;
}  // namespace

// The handler is made in loadView, so it is still null when the view was never loaded.
KXProductFilterViewController::~KXProductFilterViewController() {
    if (keyboardHandler) keyboardHandler->stopListen();
}

// The base call comes first because contentView is read right after it. The controller must
// already be owned by a shared_ptr here, since shared_from_this supplies the table's and the
// keyboard handler's delegate.
void KXProductFilterViewController::loadView() {
    SidebarViewController::loadView();
    const double s = MainScreen::factor();
    auto content = contentView;
    const auto b = content->bounds();
    content->setBackgroundColor(gfx::Color::whiteLevel(0.2).withAlpha(0.6));
    auto strip = std::make_shared<ui::View>(gfx::Rect{0, 0, 16 * s, b.height()});
    strip->setBackgroundColor(gfx::Color::black());
    strip->autoresizingMask = ui::Autoresizing::FlexibleHeight;
    auto mark = ui::ImageView::create(gfx::Rect{4 * s, (b.height() - 8 * s) / 2, 6 * s, 8 * s});
    mark->setImage(kitImage("i_sx_r"));
    mark->autoresizingMask = ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin;
    strip->addSubview(mark);
    content->addSubview(strip);

    auto me = std::static_pointer_cast<KXProductFilterViewController>(shared_from_this());
    // The two buttons share the table's width: with content 320 wide the table is 304 from x 16,
    // and the buttons are 152 each at x 16 and 168.
    const double tableWidth = b.width() - kFilterTableLeft;
    menuTableView = std::make_shared<ui::TableView>(
        gfx::Rect{kFilterTableLeft, 0, tableWidth, b.height() - kFilterBarHeight}, ui::TableViewStyle::Plain);
    menuTableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    menuTableView->separatorStyle = ui::TableViewCellSeparatorStyle::SingleLine;
    menuTableView->separatorColor = gfx::Color::whiteLevel(0.6);
    // An empty footer stops a plain table from ruling separator lines below its last row.
    menuTableView->setTableFooterView(std::make_shared<ui::View>());
    menuTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    menuTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    content->addSubview(menuTableView);

    // Makes one bottom button; the member pointer chooses what a tap runs, and the flexible top
    // margin keeps the button at the bottom when the content's height changes.
    auto button = [&](const char* title, double x, const gfx::Color& bg,
                      void (KXProductFilterViewController::*action)()) {
        auto btn = ui::Button::createWithType(ui::ButtonType::Custom);
        btn->setFrame({x, b.height() - kFilterBarHeight, tableWidth / 2, kFilterBarHeight});
        btn->autoresizingMask = ui::Autoresizing::FlexibleTopMargin;
        btn->setBackgroundColor(bg);
        btn->titleLabel()->setFont(gfx::Font::system(15));
        btn->setTitleForState(title, ui::ControlStateBit::Normal);
        btn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
        // The controller holds the button and the button holds this action, so a strong pointer
        // would keep both alive for good.
        std::weak_ptr<KXProductFilterViewController> weak = me;
        btn->addAction(ui::ControlEvent::TouchUpInside, [weak, action](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*action)();
        });
        content->addSubview(btn);
        return btn;
    };
    resetButton =
        button("重置", kFilterTableLeft, gfx::Color::rgb255(235, 155, 40), &KXProductFilterViewController::resetEvent);
    doneButton = button("确定", kFilterTableLeft + tableWidth / 2, gfx::Color::rgb255(216, 42, 46),
                        &KXProductFilterViewController::doneEvent);

    keyboardHandler =
        KXKeyboardHandler::createWithDelegateView(std::static_pointer_cast<KXKeyboardHandlerDelegate>(me), view());
    keyboardHandler->startListen();
}

// Asking for the view first makes it load, because contentView and menuTableView are used below. A
// null state is accepted and leaves the table without sections.
void KXProductFilterViewController::setFilterData(const std::shared_ptr<KXProductFilterDataManeger>& data) {
    view();
    if (data != filterData) {
        filterData = data;
        if (filterData) {
            // Width and font go into the state before the reload, since the cells copy them and
            // the row heights are asked of the state. The width follows the panel as it is now and
            // is not set again for the same object.
            filterData->maxWidth = contentView->bounds().width() - 20;
            filterData->textFont = gfx::Font::system(14);
        }
    }
    // Reloads for the same object too: the state is edited in place, so its contents may differ
    // although the pointer does not.
    menuTableView->reloadData();
}

// Takes up listening again after didHide stopped it, so a panel that is shown repeatedly keeps
// reacting to the keyboard.
void KXProductFilterViewController::sidebarDidShown() {
    keyboardHandler->startListen();
    if (auto d = delegate.lock()) d->sideDidShow();
}

// A hidden panel stops listening, so keyboards raised for other screens do not scroll its table.
void KXProductFilterViewController::didHide() {
    keyboardHandler->stopListen();
    if (auto d = delegate.lock()) d->sideDidHide();
}

// Only the flag in the state changes here; the reload then asks again for row heights and headers,
// which read it.
void KXProductFilterViewController::didExpandCellWithSection(int section) {
    if (filterData) filterData->reverseSectionExpand(section);
    menuTableView->reloadData();
}

// Maps a table position to a kind through the state's current list, as positions depend on which
// sections it holds. No state or a position out of range gives 2, the price kind, whose height and
// cell can do without a state.
int KXProductFilterViewController::kindOf(int section) const {
    if (!filterData) return 2;
    auto kinds = filterData->indexedSections();
    return section >= 0 && section < static_cast<int>(kinds.size()) ? kinds[static_cast<size_t>(section)] : 2;
}

// Without a state the table is empty, price section included.
int KXProductFilterViewController::numberOfSectionsInTableView(ui::TableView&) {
    return filterData ? static_cast<int>(filterData->indexedSections().size()) : 0;
}

std::shared_ptr<ui::View> KXProductFilterViewController::viewForHeaderInSection(ui::TableView& table, int section) {
    int kind = kindOf(section);
    auto header = KXProductFilterSectionView::create(gfx::Rect{0, 0, table.bounds().width(), 40});
    // The tag carries the section's position, the number a tap on the header reports.
    header->tag = section;
    // The header is new on each call, so its arrow is put straight into place instead of being
    // animated.
    header->setIsExpend(filterData && filterData->sectionIsExpanded(section), false);
    if (kind == 0)
        header->setTitle(filterData && filterData->brandInfo ? filterData->brandInfo->attributeName.value_or("")
                                                             : std::string());
    else
        header->setTitle(kind == 1 ? "分类" : "价格");
    header->delegate = std::static_pointer_cast<KXMallFullOrderSectionDelegate>(
        std::static_pointer_cast<KXProductFilterViewController>(shared_from_this()));
    return header;
}

// The footer is a 20-point gap, left out at position 2. The height here and the view below test
// the same position and must be changed together.
double KXProductFilterViewController::heightForFooterInSection(ui::TableView&, int section) {
    return section == 2 ? 0 : 20;
}

std::shared_ptr<ui::View> KXProductFilterViewController::viewForFooterInSection(ui::TableView& table, int section) {
    if (section == 2) return nullptr;
    auto footer = std::make_shared<ui::View>(gfx::Rect{0, 0, table.bounds().width(), 20});
    footer->setBackgroundColor(gfx::Color::rgb255(247, 247, 247));
    return footer;
}

// The price row is a fixed 60 points. Other rows ask the state for the height of all their
// options.
double KXProductFilterViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    int kind = kindOf(ip.section);
    if (kind == 2 || !filterData) return 60;
    double h = kind == 0 ? filterData->heightForBrandsItem() : filterData->heightForCatesItem();
    // Folding caps the height instead of removing the row: options 150 high show 90 folded and 150
    // expanded, while options 60 high stay at 60 either way.
    return filterData->sectionIsExpanded(ip.section) ? h : std::min(h, 90.0);
}

// Cells are reused, so whatever depends on the state is assigned on each call, for a new cell and
// a dequeued one alike.
std::shared_ptr<ui::TableViewCell> KXProductFilterViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    int kind = kindOf(ip.section);
    auto me = std::static_pointer_cast<KXProductFilterViewController>(shared_from_this());
    std::weak_ptr<KXProductFilterViewController> weak = me;
    if (kind == 2) {
        auto cell = std::dynamic_pointer_cast<KXProductFilterPriceCell>(table.dequeueReusableCell("priceCell"));
        if (!cell) cell = std::make_shared<KXProductFilterPriceCell>();
        // Both fields share one delegate; the tags let textFieldDidEndEditing tell the lower bound
        // from the upper.
        cell->minField->tag = kFilterMinPriceTag;
        cell->maxField->tag = kFilterMaxPriceTag;
        for (auto& f : {cell->minField, cell->maxField}) {
            f->keyboardType = ui::KeyboardType::NumberPad;
            f->delegate = std::static_pointer_cast<ui::TextFieldDelegate>(me);
        }
        cell->minField->setText(filterData ? filterData->minPrice.value_or("") : "");
        cell->maxField->setText(filterData ? filterData->maxPrice.value_or("") : "");
        textField = cell->minField;
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXProductFilterCell>(table.dequeueReusableCell("sidebarMenuCellIdentifier"));
    if (!cell)
        cell = std::make_shared<KXProductFilterCell>(ui::TableViewCellStyle::Default, "sidebarMenuCellIdentifier");
    // The state can be read unchecked from here on, because kindOf returns 2 when there is none
    // and that case has returned above.
    cell->maxWidth = filterData->maxWidth;
    cell->textFont = filterData->textFont;
    if (kind == 1) {
        cell->currSelectIndex = filterData->cateIndex;
        cell->setCurSelectItem(filterData->selectedCategory ? filterData->selectedCategory->cate_name : std::nullopt);
        cell->setItems(filterData->cateTitles);
    } else {
        cell->currSelectIndex = filterData->brandIndex;
        cell->setCurSelectItem(std::nullopt);
        cell->setItems(filterData->brandTitles);
    }
    // Called last, once width, font, selection and titles are all in place.
    cell->updateItemView();
    // The cell is reachable from the controller through the table, hence the weak pointer. The
    // kind is captured by value and settles which index a choice changes; the callback is replaced
    // on each use, so a reused cell does not keep an old kind.
    cell->indexChange = [weak, kind](int index) {
        auto self = weak.lock();
        if (!self || !self->filterData) return;
        if (kind == 1)
            self->filterData->setCateIndex(index);
        else
            self->filterData->setBrandIndex(index);
        self->didUpdateCondition();
    };
    return cell;
}

// A tap on a row outside its options closes the panel; the isShow test keeps the call from being
// made on one that is already closed.
void KXProductFilterViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (isShow) showHideSidebar();
}

// Dragging closes the keyboard, which also ends editing and so stores a half-typed price.
void KXProductFilterViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

// Tells the handler which field has the focus; inputViewWillCoveredWithOffset is the call that
// answers it.
void KXProductFilterViewController::textFieldDidBeginEditing(ui::TextField& field) {
    keyboardHandler->inputView = std::static_pointer_cast<ui::View>(field.shared_from_this());
}

// The one place where typed prices reach the state, and it does not tell the delegate: they are
// handed over with the next report or with doneEvent.
void KXProductFilterViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (!filterData) return;
    if (field.tag == kFilterMinPriceTag)
        filterData->setMinPrice(field.text());
    else if (field.tag == kFilterMaxPriceTag)
        filterData->setMaxPrice(field.text());
}

// Scrolls on from the present position by the offset plus 74 points: at y 100 an offset of 30
// leads to 204.
void KXProductFilterViewController::inputViewWillCoveredWithOffset(ui::View&, double offset) {
    auto table = menuTableView;
    auto to = table->contentOffset();
    to.y += offset + 74;
    table->setContentOffsetAnimated(to, true);
}

// Hands over the panel's own state object, not a copy, so the receiver sees later edits as well.
void KXProductFilterViewController::didUpdateCondition() {
    if (auto d = delegate.lock()) d->didUpdateFilterCondition(filterData);
}

// Clears choices and prices, then reports once. An index of -1 stands for no choice.
void KXProductFilterViewController::resetEvent() {
    // Must come before the clearing: ending editing stores the field's text, which would otherwise
    // put the old price back after the reset.
    view()->endEditing(true);
    if (filterData) {
        filterData->setCateIndex(-1);
        filterData->setBrandIndex(-1);
        filterData->setSelectedCategory(nullptr);
        filterData->setParentCategory(nullptr);
        filterData->setSelectedBrand(nullptr);
        filterData->setMaxPrice(std::nullopt);
        filterData->setMinPrice(std::nullopt);
    }
    // The cells copied their selection and prices when they were made, so they need building again
    // to show the cleared state.
    menuTableView->reloadData();
    if (auto d = delegate.lock()) d->didUpdateFilterCondition(filterData);
}

void KXProductFilterViewController::doneEvent() {
    // A price still being typed counts.
    view()->endEditing(true);
    if (auto d = delegate.lock()) d->didFilterSettingFinished(filterData);
}
