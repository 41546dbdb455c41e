/*
 * Puts a multi-line label under the key of the grey row and resizes the row around it when a new
 * text arrives. The static height function measures the text alone, within its own limits, so its
 * result can differ from the laid-out row.
 */
#include "mall/returns/KXGoodsRetDetailCell.h"

#include "platform/gfx/TextLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

KXGoodsRetDetailCell::KXGoodsRetDetailCell(std::string reuseIdentifier)
    : KXGoodsRetGrayCell(std::move(reuseIdentifier)) {
    setNessary(false);
    setIsGray(false);
    setSelectable(false);
    // Lines the text up with the key, which starts at the mark's place once the mark is off: 15 +
    // 3 = 18, with the same margin on the right.
    const double left = grayView->frame().x() + nessaryImage->frame().x();
    detailLab = ui::Label::create(gfx::Rect{left, grayView->frame().maxY() - 5, rowWidth() - 2 * left, 0});
    detailLab->setTextColor(gfx::Color::gray());
    detailLab->setFont(gfx::Font::system(14));
    detailLab->setNumberOfLines(0);
    detailLab->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(detailLab);
}

void KXGoodsRetDetailCell::setDetailContent(const std::string& text) {
    // laidOut_ lets the first call through even for an empty text, which already equals the
    // initial detailContent.
    if (laidOut_ && text == detailContent) return;
    laidOut_ = true;
    detailContent = text;
    auto f = detailLab->frame();
    detailLab->setText(text);
    const double height = text.empty() ? 0 : std::min(1000.0, detailLab->sizeThatFits({f.width(), 1000}).height);
    detailLab->setFrame({f.x(), f.y(), f.width(), height});
    const double rowHeight = detailLab->frame().maxY() + 5;
    setFrame({frame().x(), frame().y(), frame().width(), rowHeight});
    contentView()->setFrame({0, 0, frame().width(), rowHeight});
}

double KXGoodsRetDetailCell::heightForDetailContent(const std::string& text) {
    gfx::TextLayout layout(text, gfx::Font::system(14));
    layout.setMaxWidth(290);
    layout.setMaxHeight(50);
    const double h = text.empty() ? 0 : layout.size().height;
    return h == 0 ? 42 : h + 32;
}
