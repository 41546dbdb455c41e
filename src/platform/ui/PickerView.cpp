/*
 * Draws one column of rows per component and turns drags and taps into row selections. Counts,
 * titles, colours and sizes are asked of the data source and delegate on each use, so the view
 * itself stores little more than selected_, one row index per component. Gestures go through
 * userSelectRow, which selects and then tells the delegate, while selectRow changes the selection
 * silently. Painting and the reported texts both start from shownRows(), so they agree on which
 * rows exist and where.
 */
#include "platform/ui/PickerView.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

PickerView::PickerView(const gfx::Rect& frame)
    : View(frame.isEmpty() ? gfx::Rect{frame.x(), frame.y(), 320, kDefaultHeight} : frame) {
    setBackgroundColor(gfx::Color::white());
    setClipsToBounds(true);
}

void PickerView::didMoveToSuperview() { installGestures(); }

// Runs when the view joins a superview rather than in the constructor, because self() needs the
// shared owner that does not exist during construction. The pan_ check keeps later moves from
// adding a second pair, and the weak captures keep the recognizers from owning the view.
void PickerView::installGestures() {
    if (pan_) return;
    std::weak_ptr<PickerView> weak = self<PickerView>();
    pan_ = PanGestureRecognizer::create();
    pan_->addAction([weak](GestureRecognizer& g) {
        if (auto me = weak.lock()) me->handlePan(g);
    });
    tap_ = TapGestureRecognizer::create();
    tap_->addAction([weak](GestureRecognizer& g) {
        if (auto me = weak.lock()) me->handleTap(g);
    });
    addGestureRecognizer(pan_);
    addGestureRecognizer(tap_);
}

int PickerView::numberOfComponents() const {
    auto ds = dataSource_.lock();
    // The data source takes a non-const reference, hence the cast in this and the other const
    // queries.
    return ds ? std::max(0, ds->numberOfComponentsInPickerView(*const_cast<PickerView*>(this))) : 0;
}

int PickerView::numberOfRowsInComponent(int c) const {
    auto ds = dataSource_.lock();
    if (!ds || c < 0 || c >= numberOfComponents()) return 0;
    return std::max(0, ds->numberOfRowsInComponent(*const_cast<PickerView*>(this), c));
}

int PickerView::selectedRowInComponent(int c) const {
    if (c < 0 || c >= static_cast<int>(selected_.size())) return -1;
    int rows = numberOfRowsInComponent(c);
    // The stored row can be stale if the data source has shrunk since, so it is capped on reading;
    // -1 means no such component or no rows.
    return rows == 0 ? -1 : std::min(selected_[static_cast<size_t>(c)], rows - 1);
}

void PickerView::selectRow(int row, int c, bool) {
    if (c < 0) return;
    // Grows on demand, so a row can be selected in a component not seen before; the ones in
    // between start at row 0.
    if (static_cast<int>(selected_.size()) <= c) selected_.resize(static_cast<size_t>(c) + 1, 0);
    int rows = numberOfRowsInComponent(c);
    selected_[static_cast<size_t>(c)] = std::clamp(row, 0, std::max(0, rows - 1));
    setNeedsDisplay();
}

void PickerView::userSelectRow(int row, int c) {
    // Holds the view alive in case the delegate releases it from inside the callback.
    auto keep = self<PickerView>();
    selectRow(row, c, true);
    // Reports the row after clamping, not the one asked for, so a drag past the end tells the
    // delegate the last row.
    if (auto d = delegate_.lock()) d->didSelectRow(*this, selectedRowInComponent(c), c);
}

std::string PickerView::titleForRow(int row, int c) const {
    auto d = delegate_.lock();
    if (!d) return {};
    return d->titleForRow(*const_cast<PickerView*>(this), row, c).value_or("");
}

std::optional<gfx::Color> PickerView::titleColorForRow(int row, int c) const {
    auto d = delegate_.lock();
    if (!d) return std::nullopt;
    return d->titleColorForRow(*const_cast<PickerView*>(this), row, c);
}

void PickerView::reloadAllComponents() {
    int n = numberOfComponents();
    selected_.resize(static_cast<size_t>(std::max(0, n)), 0);
    // Clamps each selection to the current row count; the -1 of an empty component is stored as 0.
    for (int c = 0; c < n; ++c) selectRow(selectedRowInComponent(c), c, false);
    setNeedsDisplay();
}

void PickerView::reloadComponent(int c) {
    selectRow(selectedRowInComponent(c), c, false);
    setNeedsDisplay();
}

double PickerView::rowHeight(int c) const {
    auto d = delegate_.lock();
    double h = d ? d->rowHeightForComponent(*const_cast<PickerView*>(this), c) : 32;
    return h > 0 ? h : 32;
}

gfx::Rect PickerView::rectForComponent(int c) const {
    gfx::Rect b = bounds();
    int n = numberOfComponents();
    if (n == 0) return {};
    auto d = delegate_.lock();
    std::vector<double> widths(static_cast<size_t>(n), -1);
    double fixed = 0;
    int flexible = 0;
    // Columns without a positive width share what the fixed ones leave. In 320 points, one fixed
    // at 100 and two flexible ones get 100, 110 and 110; two fixed at 100 with no flexible one
    // total 200 and start at 60, centred.
    for (int i = 0; i < n; ++i) {
        double w = d ? d->widthForComponent(*const_cast<PickerView*>(this), i) : -1;
        widths[static_cast<size_t>(i)] = w;
        if (w > 0)
            fixed += w;
        else
            ++flexible;
    }
    double rest = flexible ? std::max(0.0, b.width() - fixed) / flexible : 0;
    double total = fixed + rest * flexible;
    double x = b.x() + (b.width() - total) / 2;
    // The index c must be below the component count, as it reads widths without a check of its
    // own.
    for (int i = 0; i < c; ++i) x += widths[static_cast<size_t>(i)] > 0 ? widths[static_cast<size_t>(i)] : rest;
    double w = widths[static_cast<size_t>(c)] > 0 ? widths[static_cast<size_t>(c)] : rest;
    return {x, b.y(), w, b.height()};
}

void PickerView::handlePan(GestureRecognizer& g) {
    auto& pan = static_cast<PanGestureRecognizer&>(g);
    if (pan.state() == GestureState::Began) {
        // The pan begins some distance after the finger landed, so the translation is taken off to
        // find the column where the drag started.
        gfx::Point start = pan.locationInView(this) - pan.translationInView(this);
        panComponent_ = -1;
        for (int c = 0; c < numberOfComponents(); ++c)
            if (rectForComponent(c).contains(start)) panComponent_ = c;
        panStartRow_ = selectedRowInComponent(panComponent_);
    }
    if (panComponent_ < 0) return;
    // Dragging up moves to later rows: with 32-point rows, a translation of -70 gives 2.19,
    // rounded to 2. The delta counts from panStartRow_, not from the last move, so rounding does
    // not build up.
    int delta = static_cast<int>(std::lround(-pan.translationInView(this).y / rowHeight(panComponent_)));
    if (pan.state() == GestureState::Changed || pan.state() == GestureState::Began) {
        // The wheel follows the finger silently; the delegate hears once, when the drag ends.
        selectRow(panStartRow_ + delta, panComponent_, false);
    } else if (pan.state() == GestureState::Ended) {
        userSelectRow(panStartRow_ + delta, panComponent_);
        panComponent_ = -1;
    }
}

void PickerView::handleTap(GestureRecognizer& g) {
    if (g.state() != GestureState::Ended) return;
    gfx::Point p = g.locationInView(this);
    for (int c = 0; c < numberOfComponents(); ++c) {
        if (!rectForComponent(c).contains(p)) continue;
        double h = rowHeight(c);
        // Counts rows from the top of the middle band. With a height of 216 and 32-point rows the
        // band is 92 to 124, so a tap at 130 gives 1 and one at 80 gives -1. Floor matters here,
        // as truncation would turn -0.375 into 0.
        int delta = static_cast<int>(std::floor((p.y - (bounds().midY() - h / 2)) / h));
        if (delta != 0) userSelectRow(selectedRowInComponent(c) + delta, c);
    }
}

std::vector<PickerView::ShownRow> PickerView::shownRows() const {
    std::vector<ShownRow> out;
    gfx::Rect b = bounds();
    for (int c = 0; c < numberOfComponents(); ++c) {
        gfx::Rect col = rectForComponent(c);
        double h = rowHeight(c);
        int sel = selectedRowInComponent(c);
        int rows = numberOfRowsInComponent(c);
        double mid = b.midY() - h / 2;
        // Enough rows to fill half the height, plus one: 108 / 32 rounds up to 4, giving 5 on each
        // side of the selection.
        int span = static_cast<int>(std::ceil(b.height() / 2 / h)) + 1;
        for (int r = std::max(0, sel - span); r < std::min(rows, sel + span + 1); ++r) {
            double y = mid + (r - sel) * h;
            gfx::Color color = titleColorForRow(r, c).value_or(r == sel ? gfx::Color::black() : gfx::Color::gray());
            gfx::TextLayout layout(titleForRow(r, c), gfx::Font::system(r == sel ? 20 : 17), color);
            layout.setAlignment(gfx::TextAlignment::Center);
            layout.setMaxWidth(col.width());
            layout.setNumberOfLines(1);
            layout.setLineBreakMode(gfx::LineBreakMode::TruncateTail);
            gfx::Size s = layout.size();
            out.push_back({std::move(layout), {col.x(), y + (h - s.height) / 2}});
        }
    }
    return out;
}

std::vector<View::PaintedText> PickerView::paintedTexts() const {
    std::vector<PaintedText> out;
    gfx::Rect b = bounds();
    for (const auto& row : shownRows()) {
        if (row.layout.text().empty()) continue;
        PaintedText t = paintedText(row.layout, row.origin);
        bool inView = !t.lines.empty();
        // A title counts when each of its lines lies inside the bounds; one with no lines is left
        // out.
        for (auto& line : t.lines) inView = inView && line.y() >= b.y() && line.maxY() <= b.maxY();
        if (inView) out.push_back(std::move(t));
    }
    return out;
}

void PickerView::draw(gfx::Context& ctx, const gfx::Rect&) {
    gfx::Rect b = bounds();
    for (const auto& row : shownRows()) row.layout.draw(ctx, row.origin);
    if (showsSelectionIndicator) {
        // The band is sized from the first component, with 32 points when there is none.
        double h = numberOfComponents() > 0 ? rowHeight(0) : 32;
        gfx::Color line = gfx::Color::rgb255(200, 199, 204);
        ctx.strokeLine({0, b.midY() - h / 2}, {b.width(), b.midY() - h / 2}, line, 0.5);
        ctx.strokeLine({0, b.midY() + h / 2}, {b.width(), b.midY() + h / 2}, line, 0.5);
    }
}

}  // namespace ui
