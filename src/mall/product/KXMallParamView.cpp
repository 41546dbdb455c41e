/*
 * Lays out product options as wrapping lines of items and keeps one of them selected. setParamInfo
 * stores the list and rebuilds the items; rowLimit and the attribute choice have to be set before
 * it, since changing them alone lays nothing out. A tap runs through didSelectItem, which moves
 * the selection and then tells the delegate; setCurrSelectIndex called from code tells nobody.
 */
#include "mall/product/KXMallParamView.h"

#include "HttpKit/Product/KXMallGoodsDetail.h"

KXMallParamView::KXMallParamView(const gfx::Rect& frame) : ui::View(frame) {}

std::vector<std::shared_ptr<KXMallParamItemView>> KXMallParamView::items() const {
    std::vector<std::shared_ptr<KXMallParamItemView>> out;
    for (const auto& v : subviews())
        if (auto item = std::dynamic_pointer_cast<KXMallParamItemView>(v)) out.push_back(item);
    return out;
}

void KXMallParamView::setCurrSelectIndex(int64_t index) {
    if (index == currSelectIndex_) return;
    // Positions are matched by tag, not by place among the views, as skipped SKUs leave gaps. An
    // index without an option, such as -1, just clears the old selection.
    for (const auto& item : items()) {
        if (item->tag == currSelectIndex_) item->setIsSelected(false);
        if (item->tag == index) item->setIsSelected(true);
    }
    currSelectIndex_ = index;
}

void KXMallParamView::setParamInfo(const std::vector<std::shared_ptr<KXProductSKU>>& skus) {
    // The same list is laid out again only while the grid is empty.
    if (skus == paramInfo_ && !subviews().empty()) return;
    paramInfo_ = skus;
    layoutItems();
}

void KXMallParamView::layoutItems() {
    for (const auto& item : items()) item->removeFromSuperview();
    const double limit = rowLimit > 0 ? rowLimit : skuOptionRowLimit();
    double x = 0, y = 0;
    std::weak_ptr<KXMallParamView> weak = std::static_pointer_cast<KXMallParamView>(shared_from_this());
    for (size_t n = 0; n < paramInfo_.size(); ++n) {
        const auto& sku = paramInfo_[n];
        std::string value = (showAttribute1_ ? sku->attributeValue1 : sku->attributeValue2).value_or("");
        // Skips the view but not the number: values "S", "" and "L" give two options tagged 0 and
        // 2.
        if (value.empty()) continue;
        double w = skuOptionWidth(value);
        // The gap after an option counts too, so an option that fits without its gap still moves
        // to the next line.
        if (x + w + kSkuOptionGap > limit) {
            x = 0;
            y += kSkuOptionLineStep;
        }
        auto item = KXMallParamItemView::initWithFrameAndGoodsParamDescription(gfx::Rect{x, y, w, kSkuOptionHeight},
                                                                               value, gfx::Font::system(14));
        item->itemSize = {w, kSkuOptionHeight};
        item->tag = static_cast<int>(n);
        // The selected position outlives a new list, so the option at that position starts out
        // selected.
        item->setIsSelected(static_cast<int64_t>(n) == currSelectIndex_);
        item->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control& c) {
            if (auto self = weak.lock()) self->didSelectItem(static_cast<KXMallParamItemView&>(c));
        });
        addSubview(item);
        x += w + kSkuOptionGap;
    }
    // y is the top of the last line; with no options the height is that of one line.
    height_ = y + kSkuOptionHeight;
}

void KXMallParamView::didSelectItem(KXMallParamItemView& item) {
    // Tapping the chosen option neither clears it nor tells the delegate again.
    if (item.isSelected()) return;
    // Done before the index moves, because setCurrSelectIndex returns at once when the position is
    // already the current one.
    item.setIsSelected(true);
    setCurrSelectIndex(item.tag);
    auto d = delegate.lock();
    if (d && item.tag >= 0 && static_cast<size_t>(item.tag) < paramInfo_.size())
        d->didSelectProductParam(paramInfo_[static_cast<size_t>(item.tag)], item.tag, showAttribute1_);
}
