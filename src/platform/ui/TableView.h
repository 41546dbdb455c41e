#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {

class TableView;
class GestureRecognizer;

enum class TableViewStyle { Plain, Grouped };

enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { None, Fade, Right, Left, Top, Bottom, Middle, Automatic };
enum class TableViewCellSeparatorStyle { None, SingleLine };

// Heights a delegate leaves to the table.
inline constexpr double kTableAutomaticDimension = -1;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) = 0;
    virtual std::optional<std::string> titleForHeaderInSection(TableView&, int section) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooterInSection(TableView&, int section) { return std::nullopt; }
    virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return false; }
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
    virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView&) { return {}; }
    virtual int sectionForSectionIndexTitle(TableView&, const std::string& title, int index) { return index; }
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual double heightForRowAtIndexPath(TableView&, const IndexPath&) { return kTableAutomaticDimension; }
    virtual double heightForHeaderInSection(TableView&, int section) { return kTableAutomaticDimension; }
    virtual double heightForFooterInSection(TableView&, int section) { return kTableAutomaticDimension; }
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int section) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int section) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual bool shouldHighlightRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath&) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmationButton(TableView&, const IndexPath&) { return "删除"; }
    virtual void accessoryButtonTappedForRowWithIndexPath(TableView&, const IndexPath&) {}
};

// Rows in sections from a data source. Only rows in view have cells; cells
// that scroll out go to a reuse pool per identifier. Updates (insert,
// delete, reload of rows and sections) are checked against the data
// source's new counts and throw std::logic_error when they disagree.
class TableView : public ScrollView {
    FND_CREATE(TableView)
public:
    explicit TableView(const gfx::Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);

    TableViewStyle style() const { return style_; }
    void setDataSource(const std::weak_ptr<TableViewDataSource>& ds) {
        dataSource_ = ds;
        setNeedsReload();
    }
    void setDelegate(const std::weak_ptr<TableViewDelegate>& d);
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }

    double rowHeight = 44;
    double sectionHeaderHeight = kTableAutomaticDimension;
    double sectionFooterHeight = kTableAutomaticDimension;
    TableViewCellSeparatorStyle separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    gfx::Color separatorColor = gfx::Color::rgb255(200, 199, 204);
    std::optional<gfx::EdgeInsets> separatorInset;
    bool allowsSelection = true;
    bool allowsSelectionDuringEditing = false;
    void setTableHeaderView(std::shared_ptr<View> v);
    const std::shared_ptr<View>& tableHeaderView() const { return headerView_; }
    void setTableFooterView(std::shared_ptr<View> v);
    const std::shared_ptr<View>& tableFooterView() const { return footerView_; }
    void setBackgroundView(std::shared_ptr<View> v);

    // Cells.
    void registerCell(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> make);
    // A pooled cell, a new one from a registered maker, or null.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& ip) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(gfx::Point p) const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::shared_ptr<View> headerViewForSection(int section) const;

    // Structure.
    void reloadData();
    int numberOfSections() const;
    int numberOfRowsInSection(int section) const;
    gfx::Rect rectForSection(int section) const;
    gfx::Rect rectForRowAtIndexPath(const IndexPath& ip) const;
    gfx::Rect rectForHeaderInSection(int section) const;
    // Whether v is a plain table's section header held at the top while its rows scroll under it.
    bool isPinnedHeader(const View& v) const;
    gfx::Rect rectForFooterInSection(int section) const;

    void beginUpdates();
    void endUpdates();
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& ips,
                                TableViewRowAnimation a = TableViewRowAnimation::Automatic);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& ips,
                                TableViewRowAnimation a = TableViewRowAnimation::Automatic);
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& ips,
                                TableViewRowAnimation a = TableViewRowAnimation::Automatic);
    void insertSections(const std::vector<int>& sections, TableViewRowAnimation a = TableViewRowAnimation::Automatic);
    void deleteSections(const std::vector<int>& sections, TableViewRowAnimation a = TableViewRowAnimation::Automatic);
    void reloadSections(const std::vector<int>& sections, TableViewRowAnimation a = TableViewRowAnimation::Automatic);

    // Selection.
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(const std::optional<IndexPath>& ip, bool animated, TableViewScrollPosition pos);
    void deselectRowAtIndexPath(const IndexPath& ip, bool animated);
    // What a tap on the row does: select and tell the delegate.
    void userSelectRow(const IndexPath& ip);
    void scrollToRowAtIndexPath(const IndexPath& ip, TableViewScrollPosition pos, bool animated);
    // The section index: asks the data source which section a title means
    // and scrolls to it (what a touch on the index strip does).
    std::vector<std::string> sectionIndexTitles();
    void scrollToSectionIndexTitle(int index);

    // Editing.
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);
    // Shows the delete button on a row (as a swipe or the edit control does).
    void showDeleteConfirmation(const IndexPath& ip);
    // The row a visible cell shows.
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::optional<IndexPath> deleteConfirmationIndexPath() const { return confirming_; }

    void layoutSubviews() override;
    void eachPooledView(const std::function<void(const std::shared_ptr<View>&)>& fn) const override;

private:
    struct Section {
        int rows = 0;
        double header = 0, footer = 0;
        double top = 0;  // y of the header
        std::vector<double> rowTops, rowHeights;
    };
    struct Update {
        std::vector<IndexPath> insertedRows, deletedRows;
        std::vector<int> insertedSections, deletedSections;
    };
    void setNeedsReload() {
        needsReload_ = true;
        setNeedsLayout();
    }
    void rebuild();
    // Lays out section s from y on (its header, rows and footer) and appends it.
    void appendSection(int s, double& y);
    // Sections [count, data source's count) laid out after the ones there, nothing else touched.
    void appendSections();
    void validate(const Update& u, const std::vector<int>& rowsBefore);
    void applyUpdate(const Update& u);
    void recycle(const IndexPath& ip);
    void recycleAll();
    std::shared_ptr<View> makeHeaderFooter(int section, bool header);
    void handleTap(GestureRecognizer& g);
    void handleSwipe(GestureRecognizer& g);
    void configureSeparator(TableViewCell& cell, const IndexPath& ip);
    void configureEditingControl(TableViewCell& cell, const IndexPath& ip);
    double resolvedHeader(int section) const;
    double resolvedFooter(int section) const;
    void installGestures();

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    std::vector<Section> sections_;
    double contentTop_ = 0;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
    std::map<std::string, std::function<std::shared_ptr<TableViewCell>()>> makers_;
    std::map<int, std::shared_ptr<View>> headers_, footers_;
    std::shared_ptr<View> headerView_, footerView_, backgroundView_;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> confirming_;
    bool editing_ = false;
    bool needsReload_ = true;
    int updateDepth_ = 0;
    Update pending_;
    // Each section's rows when the updates began.
    std::vector<int> rowsBeforeUpdates_;
    // The sections whose header or footer the last layout may have shown.
    int shownFrom_ = 0, shownTo_ = 0;
    std::shared_ptr<GestureRecognizer> tap_, swipe_;
};

}  // namespace ui
