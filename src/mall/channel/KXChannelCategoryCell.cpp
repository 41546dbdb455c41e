/*
 * Shows category names as a strip of tabs that scrolls sideways, and reports the tapped position.
 * fill rebuilds the strip from items and clears the highlight, so after setItems with a new list
 * the owner has to set selectedIdx again. A tap only calls cateCallback; the highlight moves when
 * setSelectedIdx is called.
 */
#include "mall/channel/KXChannelCategoryCell.h"

#include "HttpKit/Mall/KXChannelCategory.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

std::shared_ptr<KXChannelCategoryCell> KXChannelCategoryCell::create(const std::string& reuseIdentifier) {
    return std::make_shared<KXChannelCategoryCell>(reuseIdentifier);
}

KXChannelCategoryCell::KXChannelCategoryCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSeparatorLeftInset(0);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setBackgroundColor(gfx::Color::white());
    cateScroll = std::make_shared<ui::ScrollView>(bounds());
    cateScroll->bounces = false;
    cateScroll->scrollsToTop = false;
    cateScroll->showsHorizontalScrollIndicator = false;
    contentView()->addSubview(cateScroll);
}

void KXChannelCategoryCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // Rebuilt only when the size changes, since fill also scrolls the strip back to its start.
    if (!(cateScroll->frame() == bounds())) {
        cateScroll->setFrame(bounds());
        // Laid out again for the new size; the highlighted tab stays.
        const int64_t keep = selectedIdx;
        fill();
        setSelectedIdx(keep);
    }
}

void KXChannelCategoryCell::setItems(const std::vector<std::shared_ptr<KXChannelCategory>>& list) {
    // Compares pointers; the same list keeps its highlight and scroll position.
    if (list == items) return;
    items = list;
    fill();
}

void KXChannelCategoryCell::fill() {
    // Walks a copy, because removing a view changes the list of subviews.
    for (auto& v : std::vector<std::shared_ptr<ui::View>>(cateScroll->subviews())) v->removeFromSuperview();
    tabs_.clear();
    const gfx::Font font = gfx::Font::system(14);
    const double h = bounds().height();
    double x = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string name = items[i] ? items[i]->categoryName : std::string();
        // A name 28 points wide makes a tab of 48.
        const double width = gfx::TextLayout(name, font, gfx::Color::black()).size().width + 20;
        auto tab = ui::Button::createWithType(ui::ButtonType::Custom);
        tab->setFrame({x, 0, width, h});
        tab->tag = static_cast<int>(i + 1);
        tab->titleLabel()->setFont(font);
        tab->setTitleForState(name, ui::ControlStateBit::Normal);
        tab->setTitleColorForState(gfx::Color::whiteLevel(0.33), ui::ControlStateBit::Normal);
        tab->setTitleColorForState(gfx::Color::rgb255(255, 60, 85), ui::ControlStateBit::Selected);
        tab->addTarget(self<KXChannelCategoryCell>(), &KXChannelCategoryCell::cateAction,
                       ui::ControlEvent::TouchUpInside);
        cateScroll->addSubview(tab);
        tabs_.push_back(tab);
        x += width;
        // No line follows the last tab. A line lies on the first half point of the next tab and
        // does not advance x.
        if (i + 1 < items.size()) {
            auto separator = std::make_shared<ui::View>(gfx::Rect{x, 10, 0.5, h - 20});
            separator->setBackgroundColor(gfx::Color::whiteLevel(0.83));
            cateScroll->addSubview(separator);
        }
    }
    cateScroll->setContentSize({x, h});
    const double room = cateScroll->bounds().width() - x;
    auto inset = cateScroll->contentInset();
    // Centres a strip narrower than the cell: 200 points of tabs in 320 leave 60 on each side, and
    // the offset starts at -60. A strip of 400 gets no inset and scrolls.
    inset.left = inset.right = room > 0 ? room / 2 : 0;
    cateScroll->setContentInset(inset);
    cateScroll->setContentOffset({-inset.left, 0});
    // The new tabs are unselected, and -1 lets setSelectedIdx pass its equality check even for the
    // former position.
    selectedIdx = -1;
}

void KXChannelCategoryCell::setSelectedIdx(int64_t index) {
    if (index == selectedIdx) return;
    selectedIdx = index;
    // Tags start at 1, so an index of -1 matches no tab and clears the highlight.
    for (auto& tab : tabs_) tab->setSelected(tab->tag == index + 1);
}

void KXChannelCategoryCell::cateAction(ui::Control& sender) {
    if (cateCallback) cateCallback(sender.tag - 1);
}
