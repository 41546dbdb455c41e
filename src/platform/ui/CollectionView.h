/*
 * Shows sectioned items inside a scroll view and splits the work over three collaborators. The
 * data source supplies counts and views, the layout supplies frames, and the delegate answers and
 * hears about selection and display. The layout is owned jointly, while the data source and
 * delegate are held weakly, so something else must keep them alive. Setting a data source and
 * reporting an insertion, deletion or reload of items or sections lead to the same reloadData(),
 * so the paths and section numbers given to those calls are not used.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class CollectionView;
class GestureRecognizer;

// The item count and the cell are mandatory. The other two methods have defaults that give one
// section and no supplementary views, so a plain list overrides just two methods.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    // Sections are numbered from 0. A count of 0 suits the flow layout, which then places no items
    // but still keeps the section's header, footer and insets.
    virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, const IndexPath&) = 0;
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElement(CollectionView&,
                                                                                const std::string& kind,
                                                                                const IndexPath&) {
        return nullptr;
    }
};

// Extends the scroll delegate, so one object can receive both scrolling and selection callbacks.
// The methods added here have default bodies; override just those needed.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual bool shouldSelectItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
    virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void didDeselectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
};

// Items placed by a layout object (a flow layout or a custom one); only
// items in view have cells, reused by identifier like a table's.
class CollectionView : public ScrollView {
    FND_CREATE(CollectionView)
public:
    CollectionView(const gfx::Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
    explicit CollectionView(const gfx::Rect& frame = {});

    // Returns a reference to the member itself, so a caller that needs the present layout after a
    // later setCollectionViewLayout() must copy the pointer.
    const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout);
    // The source is stored before reloadData() so that the reload works with the new one. An
    // expired pointer is accepted too: the reload still runs, and dataSource() then returns null.
    void setDataSource(const std::weak_ptr<CollectionViewDataSource>& ds) {
        dataSource_ = ds;
        reloadData();
    }
    void setDelegate(const std::weak_ptr<CollectionViewDelegate>& d);
    // lock() gives the caller a share in ownership, so the source can't vanish while the result is
    // held. It is null once the source is gone, so check it before use.
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
    bool allowsSelection = true;
    bool allowsMultipleSelection = false;

    void registerCell(const std::string& identifier, std::function<std::shared_ptr<CollectionViewCell>()> make);
    void registerSupplementaryView(const std::string& kind, const std::string& identifier,
                                   std::function<std::shared_ptr<CollectionReusableView>()> make);
    // A pooled or newly made cell (a maker must be registered).
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& ip);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                             const std::string& identifier,
                                                                             const IndexPath& ip);

    void reloadData();
    int numberOfSections() const;
    int numberOfItemsInSection(int section) const;
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& ip) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell) const;
    std::optional<IndexPath> indexPathForItemAtPoint(gfx::Point p) const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    std::shared_ptr<CollectionReusableView> supplementaryViewForElementKind(const std::string& kind, int section) const;
    void scrollToItemAtIndexPath(const IndexPath& ip, bool animated);

    // Structural changes re-read the data source (no animations).
    void insertItemsAtIndexPaths(const std::vector<IndexPath>&) { reloadData(); }
    // The data source must already reflect the removal when this is called, because the new counts
    // come from it and not from the arguments.
    void deleteItemsAtIndexPaths(const std::vector<IndexPath>&) { reloadData(); }
    void reloadItemsAtIndexPaths(const std::vector<IndexPath>&) { reloadData(); }
    void insertSections(const std::vector<int>&) { reloadData(); }
    void deleteSections(const std::vector<int>&) { reloadData(); }
    void reloadSections(const std::vector<int>&) { reloadData(); }
    // Structural calls made inside updates still go to reloadData() one by one, so the data source
    // has to be consistent at each of them. The completion may be left out.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = nullptr);

    // Returns a copy, so a caller can select or deselect items while looping over the result.
    std::vector<IndexPath> indexPathsForSelectedItems() const { return selected_; }
    void selectItemAtIndexPath(const IndexPath& ip, bool animated);
    void deselectItemAtIndexPath(const IndexPath& ip, bool animated);
    void userSelectItem(const IndexPath& ip);

    void layoutSubviews() override;
    void eachPooledView(const std::function<void(const std::shared_ptr<View>&)>& fn) const override;
    void didMoveToSuperview() override;

private:
    void prepareLayout();
    void recycleAll();
    void handleTap(GestureRecognizer& g);
    std::shared_ptr<CollectionViewLayout> layout_;
    // Weak, so that an object owning this view can also be its data source without an ownership
    // cycle.
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::vector<int> counts_;
    bool dirty_ = true;
    // Keyed by index path, so a path has at most one cell here, and iteration follows IndexPath
    // order.
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
    // Keyed by kind and section: the header and footer of section 2 sit under {"header", 2} and
    // {"footer", 2}, so a section holds at most one view of a kind.
    std::map<std::pair<std::string, int>, std::shared_ptr<CollectionReusableView>> supplementary_;
    std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> pool_;
    std::map<std::string, std::vector<std::shared_ptr<CollectionReusableView>>> supplementaryPool_;
    std::map<std::string, std::function<std::shared_ptr<CollectionViewCell>()>> makers_;
    std::map<std::string, std::function<std::shared_ptr<CollectionReusableView>()>> supplementaryMakers_;
    std::vector<IndexPath> selected_;
    std::shared_ptr<GestureRecognizer> tap_;
    gfx::Size lastBounds_;
};

}  // namespace ui
