/*
 * Declares the object that stands between a shop and the screens showing it: it is the table's
 * data source, the summary cell's delegate and the photo browser's source at once. The owner sets
 * shopDetail, telBtnCallback and viewController, and reloads the table after changing the shop.
 */
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "kit/widgets/PhotoBrowser.h"
#include "platform/ui/TableView.h"
#include "shops/KXAroundMallSummaryCell.h"

class KXQRCodeShop;
namespace ui {
class Button;
class ViewController;
}  // namespace ui

// The rows of a partner shop's detail (its summary, its address with the call button) and the
// photo browser over its pictures.
class KXAroundMallDetailDataSource : public ui::TableViewDataSource,
                                     public KXAroundMallSummaryCellDelegate,
                                     public PhotoBrowserSource,
                                     public std::enable_shared_from_this<KXAroundMallDetailDataSource> {
public:
    // The object must be owned by a shared_ptr, since the cells and the browser get weak
    // references made with shared_from_this.
    static std::shared_ptr<KXAroundMallDetailDataSource> create() {
        return std::make_shared<KXAroundMallDetailDataSource>();
    }

    std::shared_ptr<KXQRCodeShop> shopDetail;
    // Filled by showPhotoBrowser; the count and the lookup by index below both read it, so they
    // agree.
    std::vector<BrowserPhoto> photos;
    std::function<void(ui::Button&)> telBtnCallback;
    // Weak because the controller owns this data source. It is used to reach the navigation
    // controller.
    std::weak_ptr<ui::ViewController> viewController;
    std::weak_ptr<ui::TableView> tableView;

    double rowHeightForIndexPath(const ui::IndexPath& ip) const;
    std::shared_ptr<ui::TableViewCell> summaryCellForTableView(ui::TableView& table);
    std::shared_ptr<ui::TableViewCell> addressCellForTableView(ui::TableView& table);
    void telBtnAction(ui::Button& sender);
    // Pushes the photo browser over every picture, at the first.
    void showPhotoBrowser();

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    // One row in each of the two sections, matching the heights in rowHeightForIndexPath.
    int numberOfRowsInSection(ui::TableView&, int section) override { return section < 2 ? 1 : 0; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    void summaryCellDidClickPhoto() override { showPhotoBrowser(); }
    void summaryCellDidClickBigPhoto() override { showPhotoBrowser(); }

    size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return photos.size(); }
    BrowserPhoto photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) override;
};
