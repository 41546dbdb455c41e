/*
 * Lays out a wrapping grid of option views and tracks the chosen one by position. A new list goes
 * from setItems() to updateItemView(), which rebuilds the views from the frames
 * KXProductFilterDataManeger computes; a tap goes through didSelectItem(), which moves the mark
 * and hands the new position to indexChange. View and position are tied by tag, 1000 plus the
 * position. Set textFont and maxWidth before the items, because the frames are worked out from
 * them during the rebuild.
 */
#include "mall/product/KXProductFilterCell.h"

#include "mall/product/KXMallParamItemView.h"
#include "mall/product/KXProductFilterDataManeger.h"

KXProductFilterCell::KXProductFilterCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    contentView()->setClipsToBounds(true);
    setClipsToBounds(true);
    setSeparatorLeftInset(0);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
}

void KXProductFilterCell::prepareForReuse() {
    KXBaseLineCell::prepareForReuse();
    currSelectIndex = -1;
}

// An empty list rebuilds even when unchanged, which still redraws the curSelectItem option. With a
// new list, a position of 1 or more falls back to 0, while 0 and -1 stay.
void KXProductFilterCell::setItems(const std::vector<std::string>& list) {
    if (built_ && list == items && !list.empty()) return;
    bool different = !built_ || list != items;
    built_ = true;
    items = list;
    if (different && currSelectIndex >= 1) currSelectIndex = 0;
    updateItemView();
}

void KXProductFilterCell::setCurSelectItem(const std::optional<std::string>& item) {
    if (item == curSelectItem) return;
    curSelectItem = item;
    if (item) currSelectIndex = -1;
}

// Position -1 gives tag 999, the curSelectItem option, so callers can unmark that one with the
// same sum as a grid option.
std::shared_ptr<KXMallParamItemView> KXProductFilterCell::optionTagged(int tag) const {
    for (auto& v : contentView()->subviews())
        if (v->tag == tag)
            if (auto o = std::dynamic_pointer_cast<KXMallParamItemView>(v)) return o;
    return nullptr;
}

void KXProductFilterCell::setCurrSelectIndex(int index) {
    if (index == currSelectIndex) return;
    if (auto old = optionTagged(1000 + currSelectIndex)) old->setIsSelected(false);
    if (auto now = optionTagged(1000 + index)) now->setIsSelected(true);
    currSelectIndex = index;
}

void KXProductFilterCell::updateItemView() {
    // A copy, so removing views does not disturb the loop.
    auto subviews = contentView()->subviews();
    for (auto& v : subviews)
        if (std::dynamic_pointer_cast<KXMallParamItemView>(v)) v->removeFromSuperview();
    auto self = std::static_pointer_cast<KXProductFilterCell>(shared_from_this());
    auto add = [&](const gfx::Rect& frame, const std::string& title, int tag, bool selected) {
        auto option = KXMallParamItemView::initWithFrameAndGoodsParamDescription(frame, title, textFont);
        option->tag = tag;
        option->setIsSelected(selected);
        option->addTarget(self, &KXProductFilterCell::didSelectItem, ui::ControlEvent::TouchUpInside);
        contentView()->addSubview(option);
    };
    double top = 10;
    if (curSelectItem) {
        currSelectIndex = -1;
        double w = KXProductFilterDataManeger::optionWidth(*curSelectItem, textFont, maxWidth);
        add({10, 10, w, 30}, *curSelectItem, 999, true);
        if (!curSelectItem->empty()) top = 50;
    }
    auto frames = KXProductFilterDataManeger::optionFrames(items, textFont, maxWidth, top);
    for (size_t i = 0; i < items.size(); ++i)
        add(frames[i], items[i], 1000 + static_cast<int>(i), static_cast<int>(i) == currSelectIndex);
}

void KXProductFilterCell::didSelectItem(KXMallParamItemView& option) {
    option.setIsSelected(!option.isSelected());
    // The option is already toggled here. From position 2, a tap on tag 1004 unmarks 1002 and
    // reports 4; tapping 1004 again reports -1.
    if (option.tag != 1000 + currSelectIndex || option.isSelected()) {
        if (auto old = optionTagged(1000 + currSelectIndex); old && old.get() != &option) old->setIsSelected(false);
        currSelectIndex = option.tag - 1000;
    } else {
        currSelectIndex = -1;
    }
    if (indexChange) indexChange(currSelectIndex);
}
