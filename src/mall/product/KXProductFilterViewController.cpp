#include "mall/product/KXProductFilterViewController.h"

#include <algorithm>

#include "kit/MainScreen.h"
#include "mall/product/KXProductFilterCell.h"
#include "mall/product/KXProductFilterPriceCell.h"
#include "platform/ui/Label.h"

double KXProductFilterViewController::panelWidth() const { return MainScreen::bounds().width(); }

void KXProductFilterViewController::loadView() {
    ui::ViewController::loadView();
    auto v = view();
    auto b = v->bounds();
    v->setBackgroundColor(gfx::Color::clear());
    v->setHidden(true);
    auto self = std::static_pointer_cast<KXProductFilterViewController>(shared_from_this());
    dim_ = ui::Button::createWithType(ui::ButtonType::Custom);
    dim_->setFrame(b);
    dim_->setBackgroundColor(gfx::Color(0, 0, 0, 0.4));
    dim_->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    dim_->addTarget(self, &KXProductFilterViewController::backgroundTapped, ui::ControlEvent::TouchUpInside);
    v->addSubview(dim_);
    panel_ = std::make_shared<ui::View>(gfx::Rect{b.width() - panelWidth(), 0, panelWidth(), b.height()});
    panel_->setBackgroundColor(gfx::Color::white());
    panel_->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleHeight;
    v->addSubview(panel_);
    menuTableView =
        std::make_shared<ui::TableView>(gfx::Rect{0, 0, panelWidth(), b.height() - 50}, ui::TableViewStyle::Plain);
    menuTableView->autoresizingMask = ui::Autoresizing::FlexibleHeight;
    menuTableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    menuTableView->setTableFooterView(std::make_shared<ui::View>());
    menuTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    menuTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    panel_->addSubview(menuTableView);
    auto button = [&](const char* title, double x, const gfx::Color& bg, const gfx::Color& fg,
                      void (KXProductFilterViewController::*action)(ui::Button&)) {
        auto btn = ui::Button::createWithType(ui::ButtonType::Custom);
        btn->setFrame({x, b.height() - 50, panelWidth() / 2, 50});
        btn->autoresizingMask = ui::Autoresizing::FlexibleTopMargin;
        btn->setBackgroundColor(bg);
        btn->titleLabel()->setFont(gfx::Font::system(16));
        btn->setTitleForState(title, ui::ControlStateBit::Normal);
        btn->setTitleColorForState(fg, ui::ControlStateBit::Normal);
        btn->addTarget(self, action, ui::ControlEvent::TouchUpInside);
        panel_->addSubview(btn);
        buttons_.push_back(btn);
    };
    button("重置", 0, gfx::Color::whiteLevel(0.95), gfx::Color::fromHex("333333"),
           &KXProductFilterViewController::resetAction);
    button("确定", panelWidth() / 2, gfx::Color::rgb255(225, 16, 33), gfx::Color::white(),
           &KXProductFilterViewController::doneAction);
}

void KXProductFilterViewController::setBgColor(const gfx::Color& c) {
    view();
    dim_->setBackgroundColor(c.withAlpha(0.4));
}

void KXProductFilterViewController::setFilterData(const std::shared_ptr<KXProductFilterDataManeger>& data) {
    filterData = data;
    view();
    if (!filterData) return;
    filterData->maxWidth = panelWidth() - 20;
    filterData->textFont = gfx::Font::system(14);
}

void KXProductFilterViewController::showHideSidebar() {
    auto v = view();
    isShow = !isShow;
    v->endEditing(true);
    v->setHidden(!isShow);
    if (isShow) {
        if (auto s = v->superview()) v->setFrame(s->bounds());
        layoutPanel();
        menuTableView->reloadData();
    }
    if (auto d = delegate.lock()) isShow ? d->sideDidShow() : d->sideDidHide();
}

void KXProductFilterViewController::layoutPanel() {
    auto b = view()->bounds();
    dim_->setFrame(b);
    panel_->setFrame({b.width() - panelWidth(), 0, panelWidth(), b.height()});
    menuTableView->setFrame({0, 0, panelWidth(), b.height() - 50});
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame({panelWidth() / 2 * static_cast<double>(i), b.height() - 50, panelWidth() / 2, 50});
}

int KXProductFilterViewController::kindOf(int section) const {
    if (!filterData) return 2;
    auto kinds = filterData->indexedSections();
    return section >= 0 && section < static_cast<int>(kinds.size()) ? kinds[static_cast<size_t>(section)] : 2;
}

int KXProductFilterViewController::numberOfSectionsInTableView(ui::TableView&) {
    return filterData ? static_cast<int>(filterData->indexedSections().size()) : 0;
}

std::shared_ptr<ui::View> KXProductFilterViewController::viewForHeaderInSection(ui::TableView&, int section) {
    static const char* titles[] = {"品牌", "分类", "价格区间"};
    int kind = kindOf(section);
    auto header = std::make_shared<ui::View>(gfx::Rect{0, 0, panelWidth(), 40});
    header->setBackgroundColor(gfx::Color::whiteLevel(0.96));
    auto label = ui::Label::create(gfx::Rect{10, 0, panelWidth() - 60, 40});
    label->setFont(gfx::Font::system(14));
    label->setTextColor(gfx::Color::fromHex("333333"));
    label->setText(titles[kind]);
    header->addSubview(label);
    if (kind != 2) {
        auto more = ui::Label::create(gfx::Rect{panelWidth() - 60, 0, 50, 40});
        more->setFont(gfx::Font::system(12));
        more->setTextColor(gfx::Color::whiteLevel(0.6));
        more->setTextAlignment(gfx::TextAlignment::Right);
        more->setText(filterData && filterData->sectionIsExpanded(section) ? "收起" : "全部");
        header->addSubview(more);
        auto toggle = ui::Button::createWithType(ui::ButtonType::Custom);
        toggle->setFrame(header->bounds());
        toggle->tag = section;
        toggle->addTarget(std::static_pointer_cast<KXProductFilterViewController>(shared_from_this()),
                          &KXProductFilterViewController::headerTapped, ui::ControlEvent::TouchUpInside);
        header->addSubview(toggle);
    }
    return header;
}

void KXProductFilterViewController::headerTapped(ui::Button& header) {
    if (!filterData) return;
    filterData->reverseSectionExpand(header.tag);
    menuTableView->reloadData();
}

double KXProductFilterViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    int kind = kindOf(ip.section);
    if (kind == 2 || !filterData) return 60;
    double h = kind == 0 ? filterData->heightForBrandsItem() : filterData->heightForCatesItem();
    return filterData->sectionIsExpanded(ip.section) ? h : std::min(h, 90.0);
}

std::shared_ptr<ui::TableViewCell> KXProductFilterViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    int kind = kindOf(ip.section);
    std::weak_ptr<KXProductFilterViewController> weak =
        std::static_pointer_cast<KXProductFilterViewController>(shared_from_this());
    if (kind == 2) {
        auto cell = std::dynamic_pointer_cast<KXProductFilterPriceCell>(table.dequeueReusableCell("priceCell"));
        if (!cell) cell = std::make_shared<KXProductFilterPriceCell>();
        auto me = std::static_pointer_cast<ui::TextFieldDelegate>(weak.lock());
        cell->minField->delegate = me;
        cell->maxField->delegate = me;
        cell->minField->setText(filterData ? filterData->minPrice.value_or("") : "");
        cell->maxField->setText(filterData ? filterData->maxPrice.value_or("") : "");
        return cell;
    }
    const char* id = kind == 0 ? "brandCell" : "cateCell";
    auto cell = std::dynamic_pointer_cast<KXProductFilterCell>(table.dequeueReusableCell(id));
    if (!cell) cell = std::make_shared<KXProductFilterCell>(ui::TableViewCellStyle::Default, id);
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
    cell->updateItemView();
    cell->indexChange = [weak, kind](int index) {
        auto me = weak.lock();
        if (!me || !me->filterData) return;
        if (kind == 1)
            me->filterData->setCateIndex(index);
        else
            me->filterData->setBrandIndex(index);
        if (auto d = me->delegate.lock()) d->didUpdateFilterCondition(me->filterData);
    };
    return cell;
}

void KXProductFilterViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (!filterData) return;
    std::optional<std::string> text;
    if (!field.text().empty()) text = field.text();
    if (field.testId == "filter.minPrice")
        filterData->setMinPrice(text);
    else
        filterData->setMaxPrice(text);
}

void KXProductFilterViewController::resetAction(ui::Button&) {
    view()->endEditing(true);
    if (!filterData) return;
    filterData->setCateIndex(-1);
    filterData->setBrandIndex(-1);
    filterData->setSelectedCategory(nullptr);
    filterData->setParentCategory(nullptr);
    filterData->setSelectedBrand(nullptr);
    filterData->setMaxPrice(std::nullopt);
    filterData->setMinPrice(std::nullopt);
    menuTableView->reloadData();
    if (auto d = delegate.lock()) d->didUpdateFilterCondition(filterData);
}

void KXProductFilterViewController::doneAction(ui::Button&) {
    // A price still being typed counts.
    view()->endEditing(true);
    if (auto d = delegate.lock()) d->didFilterSettingFinished(filterData);
}

void KXProductFilterViewController::backgroundTapped(ui::Button&) { showHideSidebar(); }
