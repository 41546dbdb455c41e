#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace fnd {
class Timer;
}

namespace ui {
class ActivityIndicatorView;
class BarButtonItem;
class Button;
class ImageView;
class Label;
}  // namespace ui

class PhotoBrowser;

// One photo of the browser: an image in memory or the address of a remote one.
struct BrowserPhoto {
    gfx::Image image;
    std::optional<std::string> url;
};

class PhotoBrowserSource {
public:
    virtual ~PhotoBrowserSource() = default;
    virtual size_t numberOfPhotosInPhotoBrowser(PhotoBrowser& browser) = 0;
    virtual BrowserPhoto photoBrowserPhotoAtIndex(PhotoBrowser& browser, size_t index) = 0;
    // The grid's small picture of the photo at index; the photo itself when there is none smaller.
    virtual BrowserPhoto photoBrowserThumbAtIndex(PhotoBrowser& browser, size_t index) {
        return photoBrowserPhotoAtIndex(browser, index);
    }
    // The delete button was pressed on the photo at index.
    virtual void photoBrowserDeletePhotoAtIndex(PhotoBrowser& browser, size_t index) {}
};

// Our own full-screen photo pager: one page per photo, black, with an
// optional delete button in its navigation bar. A picture is shown whole (filling the page only
// when its shape is close to the page's); a double tap zooms it and a drag then pans it. With the
// grid enabled, the bar leads to a grid of thumbnails, a tap on one opening its page.
class PhotoBrowser : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<PhotoBrowser> createWithDelegate(const std::weak_ptr<PhotoBrowserSource>& delegate);
    // A browser for looking at photos from `index` on: the action button asked for, no arrows, selection or grid,
    // the controls hiding, photos zoomed to fill.
    static std::shared_ptr<PhotoBrowser> createViewer(const std::weak_ptr<PhotoBrowserSource>& delegate, size_t index);

    std::weak_ptr<PhotoBrowserSource> delegate;
    // Kept as its openers set it; no action button is drawn (nothing says what it would offer).
    bool displayActionButton = true;
    bool displayNavArrows = true;
    bool displaySelectionButtons = false;
    bool zoomPhotosToFill = false;
    bool alwaysShowControls = true;
    bool enableGrid = true;
    bool startOnGrid = false;
    bool displayDeleteButton = false;

    size_t currentIndex() const { return currentIndex_; }
    void setCurrentPhotoIndex(size_t index);
    void reloadData();
    size_t numberOfPhotos();
    std::shared_ptr<ui::ScrollView> pager;

    // A page's picture: not asked for yet, on its way, shown, or failed to load.
    enum class PhotoState { Waiting, Loading, Shown, Failed };
    PhotoState photoState(size_t index) const;
    std::shared_ptr<ui::ImageView> photoView(size_t index) const;
    // Asks again for a picture that failed.
    void retryPhoto(size_t index);
    // The page's zooming scroll view (the picture inside it).
    std::shared_ptr<ui::ScrollView> zoomView(size_t index) const;
    // Double-tap zoom: in to this scale of the whole picture, and out again.
    static constexpr double kDoubleTapScale = 2.5;
    // "Zoomed to fill" fills the page only when the picture's shape is within this ratio of the
    // page's; otherwise it would cut off too much of it.
    static constexpr double kFillShapeTolerance = 1.15;
    // Pages this far from the current one keep their picture; those further let it go (the loader's
    // cache brings it back when they are shown again).
    static constexpr size_t kPagesKeptAround = 1;

    // The thumbnails, over the pages.
    bool isShowingGrid() const { return gridShown_; }
    void showGrid(bool shown);
    std::shared_ptr<ui::ScrollView> grid() const { return grid_; }

    // Controls not always shown hide after this many seconds; a tap brings them back.
    static constexpr double kControlsHideDelay = 3;
    bool areControlsHidden() const { return controlsHidden_; }
    void setControlsHidden(bool hidden);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void scrollViewDidScroll(ui::ScrollView& s) override;
    // The delete button's action.
    void deleteCurrentPhoto();

private:
    // One page: the picture, a spinner while it loads, and a line with a retry button when it cannot.
    struct Page {
        std::shared_ptr<ui::View> view;
        std::shared_ptr<ui::ScrollView> zoom;
        std::shared_ptr<ui::ImageView> imageView;
        std::shared_ptr<ui::ActivityIndicatorView> spinner;
        std::shared_ptr<ui::View> failure;
        std::optional<std::string> url;
        PhotoState state = PhotoState::Waiting;
    };
    void updateTitle();
    void updateBarItems();
    // Pictures are asked for only as their pages come near; pages further away let theirs go.
    void loadPagesInSight();
    void loadPhoto(size_t index);
    // The page at index becomes the current one; the one left goes back to its whole picture.
    void becomeCurrent(size_t index);
    void releasePhoto(Page& page);
    void showState(Page& page, PhotoState state);
    // Sizes the picture to the page: whole, or filling it when the shapes are close.
    void placePicture(Page& page);
    std::shared_ptr<ui::View> makeFailureView(const gfx::Rect& pageBounds, size_t index);
    void buildGrid();
    void installTaps();
    void tapped();
    void doubleTapped(gfx::Point inView);
    void scheduleHiding();
    std::weak_ptr<PhotoBrowser> weakBrowser();
    std::vector<Page> pages_;
    size_t currentIndex_ = 0;
    std::shared_ptr<ui::ScrollView> grid_;
    bool gridShown_ = false;
    bool controlsHidden_ = false;
    std::shared_ptr<fnd::Timer> hideTimer_;
    // The bar's look before this browser dressed it, given back when it goes.
    std::optional<ui::NavigationBar::Look> barLook_;
    bool barWasHidden_ = false;
    // Right items the opener put on the bar.
    std::vector<std::shared_ptr<ui::BarButtonItem>> openerRightItems_;
};
