/*
 * Draws a thin separator along the bottom edge of list cells and section headers. The setters only
 * store a value and request layout; the layout pass then places or hides the line. The cell
 * creates its line lazily, while the header creates it in the constructor and can rely on it from
 * then on.
 */
#include "kit/loading/KXBaseLineCell.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"

gfx::Image baseLineSeparatorImage() { return gfx::imageNamed("line_cell_top").stretchable(2, 0); }

KXBaseLineCell::KXBaseLineCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    contentView()->setBackgroundColor(gfx::Color::white());
}

// Puts inset and visibility back to their defaults, so values set before this call are lost.
void KXBaseLineCell::awakeFromNib() {
    separatorLeftInset_ = 16;
    hiddenLine_ = false;
    contentView()->setBackgroundColor(gfx::Color::white());
}

void KXBaseLineCell::setSeparatorLeftInset(double inset) {
    separatorLeftInset_ = inset;
    setNeedsLayout();
}

void KXBaseLineCell::setHiddenLine(bool hidden) {
    hiddenLine_ = hidden;
    setNeedsLayout();
}

const std::shared_ptr<ui::ImageView>& KXBaseLineCell::lineView() {
    if (!lineView_) {
        // The line starts at the top edge here; layoutSubviews moves it to the bottom.
        lineView_ = ui::ImageView::create(gfx::Rect{separatorLeftInset_, 0, bounds().width() - separatorLeftInset_, 1});
        lineView_->setImage(baseLineSeparatorImage());
        addSubview(lineView_);
    }
    return lineView_;
}

void KXBaseLineCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (hiddenLine_) {
        // Uses the field, not lineView(), so a cell whose line is hidden from the start does not
        // create one.
        if (lineView_) lineView_->setHidden(true);
        return;
    }
    auto b = bounds();
    auto& line = lineView();
    // The width shrinks by the inset so that the line ends at the right edge: a 320 by 44 cell
    // with inset 16 gets (16, 43, 304, 1).
    line->setFrame({separatorLeftInset_, b.height() - 1, b.width() - separatorLeftInset_, 1});
    line->setHidden(false);
    // Above the content view, which would cover it.
    bringSubviewToFront(line.get());
}

KXBaseLineHeadView::KXBaseLineHeadView(const gfx::Rect& frame) : ui::View(frame) { createLine(); }

void KXBaseLineHeadView::awakeFromNib() {
    separatorLeftInset_ = 16;
    hiddenLine_ = false;
    // The constructor has already added a line, and createLine overwrites the pointer without
    // removing the old view, which would stay behind as a second line.
    if (lineView_) lineView_->removeFromSuperview();
    createLine();
}

void KXBaseLineHeadView::createLine() {
    lineView_ = ui::ImageView::create(gfx::Rect{separatorLeftInset_, 0, bounds().width() - separatorLeftInset_, 1});
    lineView_->setImage(baseLineSeparatorImage());
    addSubview(lineView_);
    setNeedsLayout();
}

void KXBaseLineHeadView::setSeparatorLeftInset(double inset) {
    separatorLeftInset_ = inset;
    setNeedsLayout();
}

void KXBaseLineHeadView::setHiddenLine(bool hidden) {
    hiddenLine_ = hidden;
    setNeedsLayout();
}

void KXBaseLineHeadView::layoutSubviews() {
    ui::View::layoutSubviews();
    // Set in both directions, so clearing hiddenLine brings the line back on the next pass.
    lineView_->setHidden(hiddenLine_);
    if (hiddenLine_) return;
    auto b = bounds();
    lineView_->setFrame({separatorLeftInset_, b.height() - 1, b.width() - separatorLeftInset_, 1});
}
