/*
 * Builds the rows and the sliding panel of a drop-down menu that shows either two linked lists,
 * parents on the left and children on the right, or one sort list. The tables are made first, then
 * bindData hands over the rows, then showInView sizes the panel from the rows held by that time.
 * The panel is data source and delegate of its three tables and tells them apart by address.
 * tmpObj, secondItemSoruce and isSelectAll carry the current parent from one tap to the next, and
 * the table callbacks read them.
 */
#include "local/merchant/DownMenuView.h"

#include <algorithm>

#include "kit/MainScreen.h"
#include "local/common/AdaptiveFont.h"
#include "local/common/HexColor.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
// Has to equal what heightForRowAtIndexPath returns in the header: showInView multiplies it by the
// row count, so a difference would end the panel short of or past the last row.
constexpr double kMenuRowHeight = 44;
double menuScreenW() { return MainScreen::bounds().width(); }
}  // namespace

// ---- rows ----

categoryCell::categoryCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    textLabel()->setFont(gfx::Font::system(15));
    textLabel()->setTextColor(colorFromHexText("666666"));
    merchantCountLabel = ui::Label::create(gfx::Rect{});
    merchantCountLabel->setFont(gfx::Font::system(13));
    contentView()->addSubview(merchantCountLabel);
    setBackgroundColor(colorFromHexText("f3f3f3"));
    selectionStyle = ui::TableViewCellSelectionStyle::None;
}

// These colours alone show the selection, since the constructor sets selectionStyle to None. The
// cell and its contentView get the same colour, so neither shows the old one behind the other.
void categoryCell::setSelected(bool selected, bool animated) {
    ui::TableViewCell::setSelected(selected, animated);
    textLabel()->setTextColor(selected ? gfx::Color::rgb255(170, 40, 45) : colorFromHexText("666666"));
    setBackgroundColor(selected ? colorFromHexText("ffffff") : colorFromHexText("f3f3f3"));
    contentView()->setBackgroundColor(selected ? colorFromHexText("ffffff") : colorFromHexText("f3f3f3"));
}

void categoryCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double h = bounds().height();
    textLabel()->setFrame({10, 0, 135, h});
    merchantCountLabel->setFrame({150, 0, 20, h});
}

SubCategoryCell::SubCategoryCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    titleLabel = ui::Label::create(gfx::Rect{});
    titleLabel->setFont(gfx::Font::system(15));
    titleLabel->setTextColor(colorFromHexText("666666"));
    merchantCountLabel = ui::Label::create(gfx::Rect{});
    merchantCountLabel->setFont(gfx::Font::system(13));
    merchantCountLabel->setTextColor(colorFromHexText("999999"));
    merchantCountLabel->setTextAlignment(gfx::TextAlignment::Right);
    contentView()->setBackgroundColor(gfx::Color::white());
    contentView()->addSubview(titleLabel);
    contentView()->addSubview(merchantCountLabel);
    auto selectedBg = ui::View::create(gfx::Rect{0, 0, menuScreenW(), 40});
    selectedBg->setBackgroundColor(gfx::Color::white());
    setSelectedBackgroundView(selectedBg);
}

void SubCategoryCell::setSelected(bool selected, bool animated) {
    ui::TableViewCell::setSelected(selected, animated);
    titleLabel->setTextColor(selected ? colorFromHexText("b80000") : colorFromHexText("666666"));
}

void SubCategoryCell::setHighlighted(bool highlighted, bool animated) {
    ui::TableViewCell::setHighlighted(highlighted, animated);
    contentView()->setBackgroundColor(highlighted ? colorFromHexText("f3f3f3") : colorFromHexText("ffffff"));
}

// The title and the count share the row, and the count, added later, lies over the title's end. In
// a row 220 wide the title spans 15 to 210 and the right-aligned count 145 to 205.
void SubCategoryCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = bounds().width(), h = bounds().height();
    merchantCountLabel->setFrame({w - 15 - 60, 0, 60, h});
    titleLabel->setFrame({15, 0, w - 15 - 10, h});
}

// ---- the menu ----

DownMenuView::DownMenuView(const gfx::Rect& frame, std::function<void()> hiddenBlock)
    : ui::View(frame), hiddenblock(std::move(hiddenBlock)) {
    sortItemSoruce = {"离我最近", "最新发布"};
    // Opening and closing animate the height of this view, so whatever reaches below its edge has
    // to be cut off, or rows would hang under a half-open panel.
    setClipsToBounds(true);
    buttomImageView = ui::ImageView::create(gfx::Rect{0, 0, menuScreenW(), 21});
    buttomImageView->setImage(gfx::imageNamed("icon_chose_bottom"));
    addSubview(buttomImageView);
}

std::shared_ptr<DownMenuView> DownMenuView::initWithFrame(const gfx::Rect& frame, std::function<void()> hiddenBlock) {
    return std::make_shared<DownMenuView>(frame, std::move(hiddenBlock));
}

// Creates the two tables once; a later call finds them and adds nothing. Call it before bindData,
// which reloads and selects only in tables that already exist. The right table is added after the
// left one and so covers it from x = 100 on when showInView widens the left one to the screen.
void DownMenuView::initCategoryTable() {
    auto me = std::static_pointer_cast<DownMenuView>(self<ui::View>());
    if (!leftTableView) {
        leftTableView = ui::TableView::create(gfx::Rect{0, 0, 100, frame().height()}, ui::TableViewStyle::Plain);
        leftTableView->setBackgroundColor(colorFromHexText("f3f3f3"));
        leftTableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
        leftTableView->setTableFooterView(ui::View::create(gfx::Rect{}));
        leftTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
        leftTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
        leftTableView->testId = "downmenu.left";
        addSubview(leftTableView);
    }
    if (!rightableView) {
        rightableView =
            ui::TableView::create(gfx::Rect{100, 0, menuScreenW() - 100, frame().height()}, ui::TableViewStyle::Plain);
        rightableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
        rightableView->setTableFooterView(ui::View::create(gfx::Rect{}));
        rightableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
        rightableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
        rightableView->testId = "downmenu.right";
        addSubview(rightableView);
    }
    // The constructor added the image before any table existed, so a new table would cover the
    // strip where the two overlap.
    bringSubviewToFront(buttomImageView.get());
}

void DownMenuView::initSortTable() {
    if (sortTableView) return;
    auto me = std::static_pointer_cast<DownMenuView>(self<ui::View>());
    sortTableView = ui::TableView::create(gfx::Rect{0, 0, menuScreenW(), frame().height()}, ui::TableViewStyle::Plain);
    sortTableView->setTableFooterView(ui::View::create(gfx::Rect{}));
    sortTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    sortTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    sortTableView->testId = "downmenu.sort";
    addSubview(sortTableView);
    bringSubviewToFront(buttomImageView.get());
}

void DownMenuView::bindData(const std::vector<std::shared_ptr<DownMenuItem>>& data, int index) {
    categoryType = index;
    categoryDateSource = data;
    // The sort rows come from sortItemSoruce, so the data passed in is kept but sets none of them.
    if (index == 2) {
        if (sortTableView) sortTableView->reloadData();
        return;
    }
    if (data.empty()) {
        if (sortTableView) sortTableView->reloadData();
        return;
    }
    // Makes the first parent current and loads its children before any tap, so both columns agree.
    // front() needs the check for empty data above.
    tmpObj = data.front();
    secondItemSoruce = tmpObj->menuChildren();
    if (leftTableView) leftTableView->reloadData();
    if (rightableView) rightableView->reloadData();
    // Row 1 is data.front(), because row 0 is the entry for everything. This comes after
    // reloadData, as a reload may drop the selection.
    if (leftTableView)
        leftTableView->selectRowAtIndexPath(ui::IndexPath{0, 1}, false, ui::TableViewScrollPosition::None);
}

// Both columns of the two-level menu have an extra first row for "all", so 6 parents give 7 rows,
// and row 3 is element 2 in the methods below. While isSelectAll is set the right list is empty,
// without even that first row.
int DownMenuView::numberOfRowsInSection(ui::TableView& table, int) {
    if (&table == sortTableView.get()) return static_cast<int>(sortItemSoruce.size());
    if (&table == leftTableView.get()) return static_cast<int>(categoryDateSource.size()) + 1;
    if (&table == rightableView.get()) return isSelectAll ? 0 : static_cast<int>(secondItemSoruce.size()) + 1;
    return 0;
}

std::shared_ptr<ui::TableViewCell> DownMenuView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (&table == leftTableView.get()) {
        auto cell = std::dynamic_pointer_cast<categoryCell>(table.dequeueReusableCell("categoryCell"));
        if (!cell) cell = std::make_shared<categoryCell>("categoryCell");
        if (ip.row == 0)
            cell->textLabel()->setText(categoryType == 0 ? "全部分类" : "全城");
        else if (ip.row - 1 < static_cast<int>(categoryDateSource.size()))
            cell->textLabel()->setText(categoryDateSource[ip.row - 1]->menuName());
        cell->merchantCountLabel->setText("");
        return cell;
    }
    if (&table == rightableView.get()) {
        auto cell = std::dynamic_pointer_cast<SubCategoryCell>(table.dequeueReusableCell("sub"));
        if (!cell) cell = std::make_shared<SubCategoryCell>("sub");
        // Cells are reused, so the count is cleared first; otherwise the "全部" row or an area could
        // show the number left by the row that had the cell before.
        cell->merchantCountLabel->setText("");
        if (ip.row == 0) {
            cell->titleLabel->setText("全部");
        } else if (ip.row - 1 < static_cast<int>(secondItemSoruce.size())) {
            const auto& child = secondItemSoruce[ip.row - 1];
            cell->titleLabel->setText(child->menuName());
            // MerchantCount belongs to categoryInfo and not to the shared DownMenuItem, hence the
            // cast; a child of another type just keeps a blank count.
            if (auto c = std::dynamic_pointer_cast<categoryInfo>(child); c && categoryType == 0)
                cell->merchantCountLabel->setText(std::to_string(c->MerchantCount));
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<SubCategoryCell>(table.dequeueReusableCell("cellID"));
    if (!cell) cell = std::make_shared<SubCategoryCell>("cellID");
    cell->merchantCountLabel->setText("");
    if (ip.row < static_cast<int>(sortItemSoruce.size())) cell->titleLabel->setText(sortItemSoruce[ip.row]);
    return cell;
}

// Tapping a parent only swaps the right list and reports nothing. The delegate hears of the left
// list's first row, of right rows and of sort rows. It is held weakly, so it is locked once here,
// and the left list still works when it is gone.
void DownMenuView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto d = delegate.lock();
    if (&table == leftTableView.get()) {
        if (ip.row >= 1 && ip.row - 1 < static_cast<int>(categoryDateSource.size())) {
            isSelectAll = false;
            tmpObj = categoryDateSource[ip.row - 1];
            secondItemSoruce = tmpObj->menuChildren();
            rightableView->reloadData();
        } else if (ip.row == 0) {
            // The right list is emptied before the delegate is told, because the delegate may
            // close the menu within that call.
            isSelectAll = true;
            rightableView->reloadData();
            if (d) d->selectedRowWithIndx(0);
        }
        return;
    }
    if (&table == rightableView.get()) {
        if (!d) return;
        // Stands for the whole parent, so tmpObj, kept from bindData or the last tap on a parent,
        // goes out with the flag set.
        if (ip.row == 0)
            d->selectedRowWithObjIsAll(tmpObj, true);
        else if (ip.row - 1 < static_cast<int>(secondItemSoruce.size()))
            d->selectedRowWithObj(secondItemSoruce[ip.row - 1]);
        return;
    }
    if (d && ip.row < static_cast<int>(sortItemSoruce.size())) d->selectedRowWithItem(sortItemSoruce[ip.row]);
}

void DownMenuView::showInView(const std::shared_ptr<ui::View>& parent, int index) {
    if (!parent) return;
    categoryType = index;
    const double w = menuScreenW(), h = MainScreen::bounds().height();
    if (!backgroundView) {
        backgroundView = ui::View::create(gfx::Rect{0, 108, w, h - 44});
        backgroundView->tag = 100;
        backgroundView->setBackgroundColor(gfx::Color::black().withAlpha(0.4));
        backgroundView->testId = "downmenu.background";
        backgroundBtn = ui::Button::createWithType(ui::ButtonType::System);
        backgroundBtn->tag = 101;
        backgroundBtn->setBackgroundColor(gfx::Color::clear());
        backgroundBtn->setFrame(backgroundView->bounds());
        backgroundBtn->testId = "downmenu.dim";
        // The menu owns the button and the button owns this action, so a strong pointer here would
        // keep both alive for good.
        auto weak = std::weak_ptr<DownMenuView>(std::static_pointer_cast<DownMenuView>(self<ui::View>()));
        backgroundBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto me = weak.lock()) me->dismiss();
        });
    }
    backgroundView->setAlpha(1);
    backgroundView->addSubview(backgroundBtn);
    // Added after the button and so above it: taps on rows reach the tables, and taps beside the
    // panel reach the button and dismiss.
    backgroundView->addSubview(self<ui::View>());
    parent->addSubview(backgroundView);
    int rows = 0;
    if (index == 2) {
        rows = static_cast<int>(sortItemSoruce.size());
    } else {
        const int left = static_cast<int>(categoryDateSource.size()) + 1;
        const int right = isSelectAll ? 0 : static_cast<int>(secondItemSoruce.size()) + 1;
        // The longer column decides the height: 8 parents and 5 children give max(9, 6) = 9 rows.
        rows = std::max(left, right);
    }
    // Beyond the cap from adaptiveFontSize the tables scroll. Two sort rows give 88, if the cap is
    // not lower: the table is 88 high, the panel 106, and the image sits at 85 to 103, overlapping
    // the table by 3.
    const double menuH = std::min(rows * kMenuRowHeight, adaptiveFontSize({300, 400, 450}));
    auto weak = std::weak_ptr<DownMenuView>(std::static_pointer_cast<DownMenuView>(self<ui::View>()));
    if (index == 2) {
        ui::View::animate(
            0.4,
            [this, w, menuH] {
                setFrame({0, 0, w, menuH + 18});
                buttomImageView->setFrame({0, menuH - 3, w, 18});
                if (sortTableView) sortTableView->setFrame({0, 0, w, menuH});
            },
            [weak](bool) {
                if (auto me = weak.lock(); me && me->superview()) me->isShow_ = true;
            });
        isShow_ = true;  // taps may arrive while it drops
    } else {
        isShow_ = true;
        ui::View::animate(0.3, [this, w, menuH] {
            setFrame({0, 0, w, menuH + 18});
            buttomImageView->setFrame({0, menuH - 3, w, 18});
            if (leftTableView) leftTableView->setFrame({0, 0, w, menuH});
            if (rightableView) rightableView->setFrame({100, 0, w - 100, menuH});
        });
    }
    bringSubviewToFront(buttomImageView.get());
}

void DownMenuView::close(bool callBlock) {
    // A panel that is in no view has nothing to close, so neither the animation nor hiddenblock
    // runs.
    if (!superview()) return;
    const double w = menuScreenW();
    auto weak = std::weak_ptr<DownMenuView>(std::static_pointer_cast<DownMenuView>(self<ui::View>()));
    auto background = backgroundView;
    auto button = backgroundBtn;
    // Closed at once for what the member can touch; the drawing follows.
    isShow_ = false;
    // Letting go here makes a showInView during the fade build a new background instead of reusing
    // the one about to be removed. The local copies keep the old pair alive for the completion,
    // which takes them off the screen.
    backgroundView.reset();
    backgroundBtn.reset();
    ui::View::animate(
        0.3,
        [this, w, background] {
            if (background) background->setAlpha(0);
            setFrame({0, 0, w, 0});
            buttomImageView->setFrame({0, 0, w, 0});
            if (leftTableView) leftTableView->setFrame({0, 0, w, 0});
            if (sortTableView) sortTableView->setFrame({0, 0, w, 0});
            if (rightableView) rightableView->setFrame({100, 0, w - 100, 0});
        },
        [weak, background, button](bool) {
            auto me = weak.lock();
            // A menu shown again meanwhile sits in a new background.
            if (me && me->superview().get() == background.get()) me->removeFromSuperview();
            if (button) button->removeFromSuperview();
            if (background) background->removeFromSuperview();
        });
    // Runs right away, not after the fade, so hiddenblock already finds isShow() false while the
    // panel is still being drawn. hidenView closes in the same way without this call.
    if (callBlock && hiddenblock) hiddenblock();
}

void DownMenuView::dismiss() { close(true); }
void DownMenuView::hidenView() { close(false); }
