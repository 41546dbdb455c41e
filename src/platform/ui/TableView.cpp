/*
 * Lays out rows in sections inside a scroll view, working out the position of the whole table up
 * front and fetching cells just for rows in view. A rebuild asks the data source and delegate for
 * counts and heights and stores them as y positions in sections_. Layout compares these with the
 * bounds, returns cells that left to a pool, fetches missing ones and places section headers and
 * footers. Batched updates compare the counts stored before the change with the data source's new
 * ones, so the data must have changed by the time the outermost batch ends. Taps and swipes are
 * turned into rows through the same stored positions.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

namespace {
// Duplicates are counted separately, so a path listed twice in an update changes the expected row
// count by two.
int countIn(const std::vector<IndexPath>& ips, int section) {
    return static_cast<int>(
        std::count_if(ips.begin(), ips.end(), [&](const IndexPath& ip) { return ip.section == section; }));
}
bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }
}  // namespace

TableView::TableView(const gfx::Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    alwaysBounceVertical = true;
    setBackgroundColor(style == TableViewStyle::Grouped ? gfx::Color::rgb255(239, 239, 244) : gfx::Color::white());
}

void TableView::installGestures() {
    // rebuild() calls this on each run, so tap_ serves as the mark that both recognizers are
    // already in place.
    if (tap_) return;
    // The table owns the recognizers and they own these callbacks; a strong pointer here would
    // form a cycle and keep the table alive.
    std::weak_ptr<TableView> weak = self<TableView>();
    auto tap = TapGestureRecognizer::create();
    tap->cancelsTouchesInView = false;
    tap->addAction([weak](GestureRecognizer& g) {
        if (auto me = weak.lock()) me->handleTap(g);
    });
    auto swipe = SwipeGestureRecognizer::create();
    swipe->direction = SwipeDirection::Left;
    swipe->addAction([weak](GestureRecognizer& g) {
        if (auto me = weak.lock()) me->handleSwipe(g);
    });
    tap_ = tap;
    swipe_ = swipe;
    addGestureRecognizer(tap_);
    addGestureRecognizer(swipe_);
}

// The delegate is held here under its own type and also passed to the scroll view as a
// ScrollViewDelegate. Row and section heights can come from it, so a new one makes the stored
// positions stale.
void TableView::setDelegate(const std::weak_ptr<TableViewDelegate>& d) {
    delegate_ = d;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
    setNeedsReload();
}

// Null removes the current view. The view's height is the y at which section 0 starts, so a change
// needs a reload and not just a layout.
void TableView::setTableHeaderView(std::shared_ptr<View> v) {
    if (headerView_) headerView_->removeFromSuperview();
    headerView_ = std::move(v);
    if (headerView_) addSubview(headerView_);
    setNeedsReload();
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
    if (footerView_) footerView_->removeFromSuperview();
    footerView_ = std::move(v);
    if (footerView_) addSubview(footerView_);
    setNeedsReload();
}

// The background takes no room in the content, so no reload is needed. Index 0 keeps it behind the
// cells, which layoutSubviews() inserts from index 1 when a background exists.
void TableView::setBackgroundView(std::shared_ptr<View> v) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    if (backgroundView_) insertSubviewAt(backgroundView_, 0);
    setNeedsLayout();
}

void TableView::registerCell(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> make) {
    makers_[identifier] = std::move(make);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    auto& pool = pool_[identifier];
    if (!pool.empty()) {
        auto cell = pool.back();
        pool.pop_back();
        // Reset happens when a cell leaves the pool, not when it enters, so a cell waiting in the
        // pool still holds its old content.
        cell->prepareForReuse();
        return cell;
    }
    // The second test skips an empty function, which would throw if called.
    if (auto it = makers_.find(identifier); it != makers_.end() && it->second) return it->second();
    return nullptr;
}

// Pooled cells have been taken out of the view tree, so a walk over subviews does not reach them;
// this does.
void TableView::eachPooledView(const std::function<void(const std::shared_ptr<View>&)>& fn) const {
    for (const auto& [id, cells] : pool_)
        for (const auto& cell : cells) fn(cell);
}

// Structure

double TableView::resolvedHeader(int section) const {
    // The first answer that is not negative wins: the delegate's height, then sectionHeaderHeight,
    // then a default by style. Zero counts as an answer and hides the header. In a grouped table a
    // titled section gets 38, an untitled section 0 gets 35 and an untitled section 2 gets 10.
    auto d = delegate_.lock();
    auto ds = dataSource_.lock();
    auto self_ = const_cast<TableView*>(this);
    double h = d ? d->heightForHeaderInSection(*self_, section) : kTableAutomaticDimension;
    if (h >= 0) return h;
    if (sectionHeaderHeight >= 0) return sectionHeaderHeight;
    bool titled = ds && ds->titleForHeaderInSection(*self_, section).has_value();
    // This only looks up a view already asked for, so appendSection() must fill headers_ before it
    // calls here.
    auto view = headers_.find(section);
    bool hasView = view != headers_.end() && view->second;
    if (style_ == TableViewStyle::Plain) return titled || hasView ? 22 : 0;
    return titled ? 38 : (section == 0 ? 35 : 10);
}

// Follows the same order as resolvedHeader(), but an untitled grouped footer is 10 high for the
// first section too.
double TableView::resolvedFooter(int section) const {
    auto d = delegate_.lock();
    auto ds = dataSource_.lock();
    auto self_ = const_cast<TableView*>(this);
    double h = d ? d->heightForFooterInSection(*self_, section) : kTableAutomaticDimension;
    if (h >= 0) return h;
    if (sectionFooterHeight >= 0) return sectionFooterHeight;
    bool titled = ds && ds->titleForFooterInSection(*self_, section).has_value();
    auto view = footers_.find(section);
    bool hasView = view != footers_.end() && view->second;
    if (style_ == TableViewStyle::Plain) return titled || hasView ? 22 : 0;
    return titled ? 38 : 10;
}

void TableView::rebuild() {
    // Cleared before the callbacks below: a delegate that asks for numberOfSections() while
    // heights are collected gets the sections built so far instead of starting another rebuild.
    needsReload_ = false;
    installGestures();
    // Clearing the maps drops the table's own pointers but not the subviews, so the views must be
    // taken out first or old headers would stay on screen.
    for (auto& [s, v] : headers_)
        if (v) v->removeFromSuperview();
    for (auto& [s, v] : footers_)
        if (v) v->removeFromSuperview();
    headers_.clear();
    footers_.clear();
    sections_.clear();
    // The range refers to the old sections, whose headers and footers are already gone.
    shownFrom_ = shownTo_ = 0;
    contentTop_ = headerView_ ? headerView_->frame().height() : 0;
    appendSections();
}

// Needs a live data source. appendSections() uses a count of zero when there is none, so its loop
// does not get here.
void TableView::appendSection(int s, double& y) {
    auto ds = dataSource_.lock();
    auto d = delegate_.lock();
    Section sec;
    // A negative count from the data source is treated as an empty section.
    sec.rows = std::max(0, ds->numberOfRowsInSection(*this, s));
    // A view is asked for now only where the height depends on whether there is one: a long list
    // does not make the heads of all its sections. A section asked for none keeps a null.
    if (d && d->heightForHeaderInSection(*this, s) < 0 && sectionHeaderHeight < 0)
        headers_[s] = d->viewForHeaderInSection(*this, s);
    if (d && d->heightForFooterInSection(*this, s) < 0 && sectionFooterHeight < 0)
        footers_[s] = d->viewForFooterInSection(*this, s);
    // Must come after the views are asked for above, because the default height in a plain table
    // depends on whether there is one.
    sec.header = resolvedHeader(s);
    sec.footer = resolvedFooter(s);
    // With y at 100, a header of 22, two rows of 44 and no footer, the rows start at 122 and 166
    // and y ends at 210, the top of the next section.
    sec.top = y;
    y += sec.header;
    sec.rowTops.reserve(static_cast<size_t>(sec.rows));
    sec.rowHeights.reserve(static_cast<size_t>(sec.rows));
    for (int r = 0; r < sec.rows; ++r) {
        double h = d ? d->heightForRowAtIndexPath(*this, {s, r}) : kTableAutomaticDimension;
        // A negative height means the delegate leaves it to rowHeight. Zero is kept, and
        // layoutSubviews() makes no cell for such a row.
        if (h < 0) h = rowHeight;
        sec.rowTops.push_back(y);
        sec.rowHeights.push_back(h);
        y += h;
    }
    y += sec.footer;
    sections_.push_back(std::move(sec));
}

void TableView::appendSections() {
    auto ds = dataSource_.lock();
    double y = contentTop_;
    // No running y is stored between calls, so it is worked out from the last section: its last
    // row's bottom plus the footer, for example 166 + 44 + 0 = 210. A section without rows ends at
    // its top plus header and footer.
    if (!sections_.empty()) {
        const Section& last = sections_.back();
        y = (last.rows > 0 ? last.rowTops.back() + last.rowHeights.back() : last.top + last.header) + last.footer;
    }
    int n = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
    for (int s = static_cast<int>(sections_.size()); s < n; ++s) appendSection(s, y);
    double footerH = footerView_ ? footerView_->frame().height() : 0;
    // The content is as wide as the view, and the footer view's height is added below the last
    // section, where layoutSubviews() puts it.
    ScrollView::setContentSize({bounds().width(), y + footerH});
    // A selection beyond the new end is dropped. The section is tested first, so the row test does
    // not index past sections_.
    if (selected_ &&
        (selected_->section >= n || selected_->row >= sections_[static_cast<size_t>(selected_->section)].rows))
        selected_.reset();
}

int TableView::numberOfSections() const {
    // Brings stale positions up to date on demand. This may clear and refill sections_, so callers
    // must take references into it after this call and not before.
    if (needsReload_) const_cast<TableView*>(this)->rebuild();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return sections_[static_cast<size_t>(section)].rows;
}

// Adds up the section's rows on each call, so the cost grows with the number of rows.
gfx::Rect TableView::rectForSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    auto& s = sections_[static_cast<size_t>(section)];
    double h = s.header + s.footer;
    for (double rh : s.rowHeights) h += rh;
    return {0, s.top, bounds().width(), h};
}

// A path outside the table gives an empty rectangle, which scrollToRowAtIndexPath() takes as
// nothing to scroll to.
gfx::Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= numberOfSections()) return {};
    auto& s = sections_[static_cast<size_t>(ip.section)];
    if (ip.row < 0 || ip.row >= s.rows) return {};
    return {0, s.rowTops[static_cast<size_t>(ip.row)], bounds().width(), s.rowHeights[static_cast<size_t>(ip.row)]};
}

gfx::Rect TableView::rectForHeaderInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    auto& s = sections_[static_cast<size_t>(section)];
    return {0, s.top, bounds().width(), s.header};
}

gfx::Rect TableView::rectForFooterInSection(int section) const {
    gfx::Rect r = rectForSection(section);
    // Also catches a section number out of range, before it is used as an index below.
    if (r.isEmpty()) return {};
    double f = sections_[static_cast<size_t>(section)].footer;
    return {0, r.maxY() - f, r.width(), f};
}

// Takes a point in content coordinates. A row owns its top edge but not its bottom: with rows at
// 44 and 88, each 44 high, y = 88 belongs to the second. Points on headers, footers or past the
// rows give nothing.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(gfx::Point p) const {
    int n = numberOfSections();
    for (int s = 0; s < n; ++s) {
        auto& sec = sections_[static_cast<size_t>(s)];
        for (int r = 0; r < sec.rows; ++r) {
            double top = sec.rowTops[static_cast<size_t>(r)];
            if (p.y >= top && p.y < top + sec.rowHeights[static_cast<size_t>(r)] && p.x >= 0 && p.x < bounds().width())
                return IndexPath{s, r};
        }
    }
    return std::nullopt;
}

// Looks among the cells on screen and does not create one; a row out of view gives null. The data
// source's method of the same name is the one that supplies cells.
std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& ip) const {
    auto it = visible_.find(ip);
    return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    for (auto& [ip, c] : visible_)
        if (c.get() == cell) return ip;
    return std::nullopt;
}

// Returns a copy, which lets callers recycle cells while they loop over the result.
std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> out;
    for (auto& [ip, c] : visible_) out.push_back(ip);
    return out;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (auto& [ip, c] : visible_) out.push_back(c);
    return out;
}

// Null may mean that the section has no header or that its title view has not been made yet, since
// title views are built when they come into view.
std::shared_ptr<View> TableView::headerViewForSection(int section) const {
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

void TableView::reloadData() {
    // The cells go to the pool first, so the layout below can use them again for the new rows.
    recycleAll();
    needsReload_ = true;
    rebuild();
    layoutIfNeeded();
    // The call above does nothing if no layout was pending; marking the table again makes sure a
    // pass runs before this returns.
    setNeedsLayout();
    layoutIfNeeded();
}

void TableView::recycle(const IndexPath& ip) {
    auto it = visible_.find(ip);
    if (it == visible_.end()) return;
    // This pointer keeps the cell alive after it leaves the map, until the delegate has been told.
    // By then a lookup of the path no longer finds it.
    auto cell = it->second;
    visible_.erase(it);
    cell->hideDeleteConfirmation();
    cell->removeFromSuperview();
    // A cell without an identifier cannot be asked for again, so it is let go instead of pooled.
    if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
    if (auto d = delegate_.lock()) d->didEndDisplayingCell(*this, *cell, ip);
}

void TableView::recycleAll() {
    // Works on a copy of the keys because recycle() erases from visible_.
    auto keys = indexPathsForVisibleRows();
    for (auto& ip : keys) recycle(ip);
    confirming_.reset();
}

// The map entry has three states: missing means the delegate has not been asked, null means it was
// asked and gave none, and a view is used again as it is. Without a delegate view, a title from
// the data source is wrapped in a label and stored over the null.
std::shared_ptr<View> TableView::makeHeaderFooter(int section, bool header) {
    auto& map = header ? headers_ : footers_;
    auto it = map.find(section);
    if (it != map.end() && it->second) return it->second;
    if (it == map.end()) {
        auto d = delegate_.lock();
        auto v = !d       ? nullptr
                 : header ? d->viewForHeaderInSection(*this, section)
                          : d->viewForFooterInSection(*this, section);
        map[section] = v;
        if (v) return v;
    }
    auto ds = dataSource_.lock();
    if (!ds) return nullptr;
    auto title = header ? ds->titleForHeaderInSection(*this, section) : ds->titleForFooterInSection(*this, section);
    if (!title) return nullptr;
    auto v = View::create();
    if (style_ == TableViewStyle::Plain) v->setBackgroundColor(gfx::Color::rgb255(247, 247, 247));
    auto label = Label::create();
    label->setText(*title);
    label->setFont(style_ == TableViewStyle::Plain ? gfx::Font::boldSystem(14) : gfx::Font::system(13));
    label->setTextColor(style_ == TableViewStyle::Plain ? gfx::Color::black() : gfx::Color::rgb255(109, 109, 114));
    label->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    v->addSubview(label);
    map[section] = v;
    return v;
}

void TableView::configureSeparator(TableViewCell& cell, const IndexPath& ip) {
    // Without a value here the cell keeps its own inset.
    if (separatorInset) cell.separatorInset = *separatorInset;
    cell.setSeparatorVisible(separatorStyle != TableViewCellSeparatorStyle::None, separatorColor);
    (void)ip;
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // Data source and delegate callbacks below may drop the last outside pointer to the table;
    // this one keeps it alive until the layout ends.
    auto keep = self<TableView>();
    if (needsReload_) {
        // The visible cells are filed under the old paths, so they must go before the new
        // structure is read.
        recycleAll();
        rebuild();
    }
    gfx::Rect b = bounds();
    if (backgroundView_) backgroundView_->setFrame(b);
    if (headerView_) {
        gfx::Rect f = headerView_->frame();
        // Follows the view's width but keeps its own height. Section tops use the height read at
        // the last rebuild.
        headerView_->setFrame({0, 0, b.width(), f.height()});
    }
    if (footerView_) {
        gfx::Rect f = footerView_->frame();
        // Sits at the content's end: with a content height of 1000 and a footer of 60, it starts
        // at 940.
        footerView_->setFrame({0, contentSize().height - f.height(), b.width(), f.height()});
    }
    auto ds = dataSource_.lock();
    auto d = delegate_.lock();
    // Sections lie top to bottom: only those from the last one starting at or above the view's top
    // to the view's bottom can show anything.
    const int count = static_cast<int>(sections_.size());
    // With section tops at 0, 210 and 420 and the view's top at 300, the search finds index 2, so
    // the first section is 1. When the table is pulled down past its top the search gives 0, and
    // the clamp turns -1 into 0.
    auto firstShown = std::upper_bound(sections_.begin(), sections_.end(), b.y(),
                                       [](double y, const Section& sec) { return y < sec.top; });
    const int from = std::max(0, static_cast<int>(firstShown - sections_.begin()) - 1);
    int to = from;
    while (to < count && sections_[static_cast<size_t>(to)].top < b.maxY()) ++to;
    std::vector<IndexPath> wanted;
    for (int s = from; s < to; ++s) {
        auto& sec = sections_[static_cast<size_t>(s)];
        for (int r = 0; r < sec.rows; ++r) {
            double top = sec.rowTops[static_cast<size_t>(r)], h = sec.rowHeights[static_cast<size_t>(r)];
            // Rows that just touch an edge of the view do not count as visible.
            if (top + h > b.y() && top < b.maxY() && h > 0) wanted.push_back({s, r});
        }
    }
    // Leaving cells are recycled before new ones are fetched, so a row scrolling in can take the
    // cell of one that scrolled out in the same pass.
    auto current = indexPathsForVisibleRows();
    for (auto& ip : current)
        if (std::find(wanted.begin(), wanted.end(), ip) == wanted.end()) recycle(ip);
    // New cells go in just above the background and so stay below the headers and footers.
    size_t base = backgroundView_ ? 1 : 0;
    for (auto& ip : wanted) {
        auto cell = cellForRowAtIndexPath(ip);
        bool fresh = false;
        if (!cell) {
            if (!ds) break;
            cell = ds->cellForRowAtIndexPath(*this, ip);
            if (!cell) throw std::logic_error("table data source returned no cell");
            // Stored before the cell is set up and shown, so callbacks such as willDisplayCell can
            // already find it by its path.
            visible_[ip] = cell;
            fresh = true;
        }
        // Runs for cells already on screen too, since the table's width or the editing style may
        // have changed.
        cell->setFrame(rectForRowAtIndexPath(ip));
        configureEditingControl(*cell, ip);
        if (fresh) {
            configureSeparator(*cell, ip);
            cell->setEditing(editing_);
            cell->setSelected(selected_ && *selected_ == ip);
            insertSubviewAt(cell, base);
            // Comes after the table's own settings, so what the delegate changes on the cell is
            // not overwritten here.
            if (d) d->willDisplayCell(*this, *cell, ip);
            ImageLoader::shared().cellShown(*cell);
        }
    }
    // Section headers and footers; plain-style headers stay pinned at the top while their section scrolls.
    auto placeHeaderFooter = [&](int s) {
        auto& sec = sections_[static_cast<size_t>(s)];
        for (bool header : {true, false}) {
            double h = header ? sec.header : sec.footer;
            gfx::Rect r = header ? rectForHeaderInSection(s) : rectForFooterInSection(s);
            gfx::Rect sr = rectForSection(s);
            if (header && style_ == TableViewStyle::Plain) {
                // The header follows the view's top but does not leave its section. For a section
                // from 100 to 310 with a header of 22 and no inset, a view top of 150 gives 150,
                // while 300 gives 288, so the next section's header pushes it out.
                double pinned = std::min(std::max(r.y(), b.y() + contentInset().top), sr.maxY() - h);
                r = {r.x(), pinned, r.width(), h};
            }
            bool show = h > 0 && r.maxY() > b.y() && r.y() < b.maxY();
            auto& map = header ? headers_ : footers_;
            if (!show) {
                // The view stays in the map and is added again when its section returns.
                if (auto it = map.find(s); it != map.end() && it->second) it->second->removeFromSuperview();
                continue;
            }
            auto v = makeHeaderFooter(s, header);
            if (!v) continue;
            // Gives a title label a margin of 15 on both sides: in a table 320 wide it is 290
            // wide.
            if (!v->subviews().empty() && dynamic_cast<Label*>(v->subviews().front().get()))
                v->subviews().front()->setFrame(gfx::Rect{15, 0, r.width() - 30, h});
            v->setFrame(r);
            // Adding the view or bringing it forward keeps it above cells inserted earlier in this
            // pass.
            if (v->superview().get() != this)
                addSubview(v);
            else
                bringSubviewToFront(v.get());
        }
    };
    // What the last layout showed and this one does not goes first; then this one's, in order.
    for (int s = shownFrom_; s < std::min(shownTo_, count); ++s)
        if (s < from || s >= to) placeHeaderFooter(s);
    for (int s = from; s < to; ++s) placeHeaderFooter(s);
    shownFrom_ = from;
    shownTo_ = to;
}

bool TableView::isPinnedHeader(const View& v) const {
    // A header taken off screen keeps its last frame, so one that is no longer a subview is ruled
    // out first.
    if (style_ != TableViewStyle::Plain || v.superview().get() != this) return false;
    // Compares where the header is with where its section would put it; the half point absorbs
    // rounding. A header being pushed out by the next section still counts as pinned.
    for (const auto& [section, header] : headers_)
        if (header.get() == &v) return v.frame().y() > rectForHeaderInSection(section).y() + 0.5;
    return false;
}

// Updates

void TableView::beginUpdates() {
    // Only the outermost call takes the snapshot. Unless a reload is pending, it holds the counts
    // of the last rebuild and not the data source's current ones, so the data may already have
    // changed.
    if (updateDepth_++ == 0) {
        if (needsReload_) rebuild();
        rowsBeforeUpdates_.clear();
        for (const Section& sec : sections_) rowsBeforeUpdates_.push_back(sec.rows);
        pending_ = {};
    }
}

void TableView::endUpdates() {
    // An end without a begin is ignored, and an inner end just lowers the depth; the check and the
    // layout wait for the outermost one.
    if (updateDepth_ == 0) return;
    if (--updateDepth_ > 0) return;
    // Taken out before validate(), which may throw, so the failed changes are not left waiting.
    Update u = std::move(pending_);
    pending_ = {};
    auto before = std::move(rowsBeforeUpdates_);
    rowsBeforeUpdates_.clear();
    validate(u, before);
    // Sections added after the last one leave the rest as they are: no relayout of the whole table.
    bool appendedOnly = !u.insertedSections.empty() && u.insertedRows.empty() && u.deletedRows.empty() &&
                        u.deletedSections.empty() && before.size() == sections_.size();
    if (appendedOnly) {
        std::vector<int> added = u.insertedSections;
        // The order in which sections were listed does not matter. With 3 sections before, {4, 3}
        // sorts to 3, 4 and counts as appended, while {1} does not.
        std::sort(added.begin(), added.end());
        for (size_t i = 0; i < added.size() && appendedOnly; ++i)
            appendedOnly = added[i] == static_cast<int>(before.size() + i);
    }
    if (appendedOnly) {
        // Visible cells and their paths remain valid here, so none are recycled beforehand.
        appendSections();
        setNeedsLayout();
        layoutIfNeeded();
        return;
    }
    applyUpdate(u);
}

// Deleted rows and sections are numbered as before the update, inserted ones as after it. A
// mismatch throws before sections_ is changed.
void TableView::validate(const Update& u, const std::vector<int>& before) {
    auto ds = dataSource_.lock();
    if (!ds) return;
    int oldCount = static_cast<int>(before.size());
    int newCount = std::max(0, ds->numberOfSectionsInTableView(*this));
    int expected = oldCount + static_cast<int>(u.insertedSections.size()) - static_cast<int>(u.deletedSections.size());
    if (newCount != expected)
        throw std::logic_error("invalid table update: " + std::to_string(newCount) +
                               " sections after the update, expected " + std::to_string(expected));
    for (auto& ip : u.deletedRows)
        if (ip.section < 0 || ip.section >= oldCount || ip.row < 0 || ip.row >= before[static_cast<size_t>(ip.section)])
            throw std::logic_error("invalid table update: deleting a row that does not exist");
    // o walks the old sections while n walks the new ones, skipping deleted and inserted ones to
    // pair up the survivors. With three sections, deleting 0 and inserting 2 pairs new 0 with old
    // 1 and new 1 with old 2; new 2 has no partner and its rows are not checked.
    int o = 0;
    for (int n = 0; n < newCount; ++n) {
        if (contains(u.insertedSections, n)) continue;
        while (o < oldCount && contains(u.deletedSections, o)) ++o;
        if (o >= oldCount) break;
        int rows = std::max(0, ds->numberOfRowsInSection(*this, n));
        // A section of 5 rows with 2 deleted and 1 inserted must now report 4.
        int want = before[static_cast<size_t>(o)] - countIn(u.deletedRows, o) + countIn(u.insertedRows, n);
        if (rows != want)
            throw std::logic_error("invalid table update: section " + std::to_string(n) + " has " +
                                   std::to_string(rows) + " rows after the update, expected " + std::to_string(want));
        for (auto& ip : u.insertedRows)
            if (ip.section == n && (ip.row < 0 || ip.row >= rows))
                throw std::logic_error("invalid table update: inserting a row beyond the section's end");
        ++o;
    }
}

void TableView::applyUpdate(const Update& u) {
    // Must use the old numbering, as the selected path does, so it runs before the rebuild.
    if (selected_) {
        bool gone = contains(u.deletedSections, selected_->section) ||
                    std::find(u.deletedRows.begin(), u.deletedRows.end(), *selected_) != u.deletedRows.end();
        if (gone) selected_.reset();
    }
    recycleAll();
    rebuild();
    setNeedsLayout();
    layoutIfNeeded();
}

// On its own this call is a complete batch, so the data source must already hold the new rows.
// Inside an outer batch it just adds to the pending changes. The paths are positions after the
// update.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& ips, TableViewRowAnimation) {
    beginUpdates();
    pending_.insertedRows.insert(pending_.insertedRows.end(), ips.begin(), ips.end());
    endUpdates();
}

// The paths are positions before the update, so several rows can be listed without allowing for
// each other's removal.
void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& ips, TableViewRowAnimation) {
    beginUpdates();
    pending_.deletedRows.insert(pending_.deletedRows.end(), ips.begin(), ips.end());
    endUpdates();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& ips, TableViewRowAnimation) {
    beginUpdates();
    // Drops the cells at once, so the next layout asks the data source for them again. Nothing is
    // added to the pending changes, so the row counts must stay the same.
    for (auto& ip : ips) recycle(ip);
    endUpdates();
}

void TableView::insertSections(const std::vector<int>& sections, TableViewRowAnimation) {
    beginUpdates();
    pending_.insertedSections.insert(pending_.insertedSections.end(), sections.begin(), sections.end());
    endUpdates();
}

void TableView::deleteSections(const std::vector<int>& sections, TableViewRowAnimation) {
    beginUpdates();
    pending_.deletedSections.insert(pending_.deletedSections.end(), sections.begin(), sections.end());
    endUpdates();
}

// Since the section counts as deleted, a selection inside it is cleared, and since it counts as
// inserted, its new row count is accepted without a check.
void TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation) {
    beginUpdates();
    for (int s : sections) {
        // A reloaded section may change its row count: count it as deleted and inserted.
        pending_.deletedSections.push_back(s);
        pending_.insertedSections.push_back(s);
    }
    endUpdates();
}

// Selection

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& ip, bool animated, TableViewScrollPosition pos) {
    if (selected_ && (!ip || *selected_ != *ip))
        if (auto c = cellForRowAtIndexPath(*selected_)) c->setSelected(false, animated);
    selected_ = ip;
    if (!ip) return;
    if (auto c = cellForRowAtIndexPath(*ip)) c->setSelected(true, animated);
    if (pos != TableViewScrollPosition::None) scrollToRowAtIndexPath(*ip, pos, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& ip, bool animated) {
    if (auto c = cellForRowAtIndexPath(ip)) c->setSelected(false, animated);
    if (selected_ && *selected_ == ip) selected_.reset();
}

// If the delegate refuses, the old selection stays as well. Otherwise the old row is deselected
// and reported before the new one. Tapping the selected row again reports it as selected once
// more.
void TableView::userSelectRow(const IndexPath& ip) {
    auto keep = self<TableView>();
    auto d = delegate_.lock();
    if (d && !d->shouldHighlightRowAtIndexPath(*this, ip)) return;
    if (selected_ && *selected_ != ip) {
        // Copied because deselectRowAtIndexPath() clears selected_, and the path is still needed
        // for the delegate.
        IndexPath old = *selected_;
        deselectRowAtIndexPath(old, false);
        if (d) d->didDeselectRowAtIndexPath(*this, old);
    }
    selected_ = ip;
    if (auto c = cellForRowAtIndexPath(ip)) c->setSelected(true, false);
    if (d) d->didSelectRowAtIndexPath(*this, ip);
}

void TableView::scrollToRowAtIndexPath(const IndexPath& ip, TableViewScrollPosition pos, bool animated) {
    gfx::Rect r = rectForRowAtIndexPath(ip);
    if (r.isEmpty()) return;
    gfx::Rect b = bounds();
    gfx::Point o = contentOffset();
    switch (pos) {
        case TableViewScrollPosition::Top:
            // For a row at 500 and a top inset of 64 the offset is 436, which puts the row just
            // below the inset.
            o.y = r.y() - contentInset().top;
            break;
        case TableViewScrollPosition::Middle:
            o.y = r.midY() - b.height() / 2;
            break;
        case TableViewScrollPosition::Bottom:
            o.y = r.maxY() - b.height() + contentInset().bottom;
            break;
        case TableViewScrollPosition::None:
            // Here None means scrolling just to bring the row into view, whereas
            // selectRowAtIndexPath() takes None as not scrolling.
            scrollRectToVisible(r, animated);
            return;
    }
    gfx::Point mn = minimumContentOffset(), mx = maximumContentOffset();
    // Rows near either end cannot reach the wanted position without scrolling past the content, so
    // the offset stops at the limit.
    o.y = std::clamp(o.y, mn.y, mx.y);
    setContentOffsetAnimated(o, animated);
    // Without animation the cells at the new position are in place when this returns.
    if (!animated) layoutIfNeeded();
}

std::vector<std::string> TableView::sectionIndexTitles() {
    auto ds = dataSource_.lock();
    return ds ? ds->sectionIndexTitlesForTableView(*this) : std::vector<std::string>{};
}

void TableView::scrollToSectionIndexTitle(int index) {
    auto titles = sectionIndexTitles();
    auto ds = dataSource_.lock();
    if (!ds || index < 0 || index >= static_cast<int>(titles.size())) return;
    // The data source decides which section a title stands for, so the strip may have fewer titles
    // than there are sections. An answer out of range leaves the table where it is.
    int section = ds->sectionForSectionIndexTitle(*this, titles[static_cast<size_t>(index)], index);
    if (section < 0 || section >= numberOfSections()) return;
    gfx::Point mn = minimumContentOffset(), mx = maximumContentOffset();
    setContentOffset({contentOffset().x, std::clamp(rectForSection(section).y(), mn.y, mx.y)});
    layoutIfNeeded();
}

// Editing

void TableView::setEditing(bool editing, bool animated) {
    editing_ = editing;
    // An open delete button belongs to the previous mode and is closed whichever way the mode
    // changes.
    if (confirming_) {
        if (auto c = cellForRowAtIndexPath(*confirming_)) c->hideDeleteConfirmation();
        confirming_.reset();
    }
    // Reaches just the cells on screen; rows that appear later take editing_ in layoutSubviews().
    for (auto& [ip, c] : visible_) {
        c->setEditing(editing, animated);
        configureEditingControl(*c, ip);
    }
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& [ip, c] : visible_)
        if (c.get() == &cell) return ip;
    return std::nullopt;
}

void TableView::configureEditingControl(TableViewCell& cell, const IndexPath& ip) {
    auto style = TableViewCellEditingStyle::None;
    if (editing_) {
        auto ds = dataSource_.lock();
        auto d = delegate_.lock();
        if (ds && ds->canEditRowAtIndexPath(*this, ip))
            style = d ? d->editingStyleForRowAtIndexPath(*this, ip) : TableViewCellEditingStyle::Delete;
    }
    // Layout calls this for each visible row, so an unchanged style leaves the existing control
    // and its handler alone.
    if (style == cell.editingControlStyle()) return;
    std::weak_ptr<TableView> weakTable = self<TableView>();
    std::weak_ptr<TableViewCell> weakCell = cell.weakSelf<TableViewCell>();
    cell.setEditingControl(style, [weakTable, weakCell, style] {
        auto me = weakTable.lock();
        auto c = weakCell.lock();
        if (!me || !c) return;
        // The row is looked up when the control is used, because the cell may have come to show
        // another row since the handler was set.
        auto at = me->indexPathForCell(*c);
        if (!at) return;
        // Deleting first asks for confirmation, while inserting is passed to the data source
        // straight away.
        if (style == TableViewCellEditingStyle::Delete) {
            me->showDeleteConfirmation(*at);
        } else if (auto ds = me->dataSource_.lock()) {
            ds->commitEditingStyle(*me, TableViewCellEditingStyle::Insert, *at);
        }
    });
}

void TableView::showDeleteConfirmation(const IndexPath& ip) {
    auto ds = dataSource_.lock();
    auto d = delegate_.lock();
    // The data source and the delegate must both agree to deletion; otherwise nothing is shown.
    // The same goes for a row out of view.
    if (!ds || !ds->canEditRowAtIndexPath(*this, ip)) return;
    if (d && d->editingStyleForRowAtIndexPath(*this, ip) != TableViewCellEditingStyle::Delete) return;
    auto cell = cellForRowAtIndexPath(ip);
    if (!cell) return;
    // One row at a time shows the button, so an earlier one is closed first.
    if (confirming_)
        if (auto c = cellForRowAtIndexPath(*confirming_)) c->hideDeleteConfirmation();
    confirming_ = ip;
    std::string title = d ? d->titleForDeleteConfirmationButton(*this, ip) : "删除";
    std::weak_ptr<TableView> weak = self<TableView>();
    cell->showDeleteConfirmation(title, [weak, ip] {
        auto me = weak.lock();
        if (!me) return;
        // The button is closed before the data source hears of the deletion, as its answer may
        // well be an update that recycles this cell. The table does not remove the row itself.
        me->confirming_.reset();
        if (auto c = me->cellForRowAtIndexPath(ip)) c->hideDeleteConfirmation();
        if (auto ds2 = me->dataSource_.lock()) ds2->commitEditingStyle(*me, TableViewCellEditingStyle::Delete, ip);
    });
}

void TableView::handleTap(GestureRecognizer& g) {
    if (g.state() != GestureState::Ended) return;
    gfx::Point p = g.locationInView(this);
    // While a delete button is open, a tap elsewhere just closes it and selects nothing. If the
    // row has scrolled out of view, the tap still clears the state.
    if (confirming_) {
        IndexPath c = *confirming_;
        if (auto cell = cellForRowAtIndexPath(c)) {
            auto btn = cell->deleteConfirmationButton();
            // A tap on the button itself is left to the button's own handler.
            if (btn && btn->pointInside(btn->convertPointFrom(p, this))) return;
            cell->hideDeleteConfirmation();
        }
        confirming_.reset();
        return;
    }
    auto ip = indexPathForRowAtPoint(p);
    if (!ip) return;
    // In editing mode a tap on a row offers deletion, unless selection during editing is allowed;
    // then allowsSelection must be set as well.
    if (editing_) {
        if (!allowsSelectionDuringEditing) {
            showDeleteConfirmation(*ip);
            return;
        }
    }
    if (!allowsSelection) return;
    userSelectRow(*ip);
}

// Works outside editing mode too; showDeleteConfirmation() decides whether the row may be deleted.
void TableView::handleSwipe(GestureRecognizer& g) {
    if (g.state() != GestureState::Ended) return;
    if (auto ip = indexPathForRowAtPoint(g.locationInView(this))) showDeleteConfirmation(*ip);
}

}  // namespace ui
