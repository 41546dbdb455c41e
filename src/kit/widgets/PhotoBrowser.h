#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace ui {
class ActivityIndicatorView;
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
    // The delete button was pressed on the photo at index.
    virtual void photoBrowserDeletePhotoAtIndex(PhotoBrowser& browser, size_t index) {}
};

// Our own full-screen photo pager: one page per photo, black, with an
// optional delete button in its navigation bar.
class PhotoBrowser : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<PhotoBrowser> createWithDelegate(const std::weak_ptr<PhotoBrowserSource>& delegate);
    // A browser for looking at photos from `index` on: the action button, no arrows, selection or grid,
    // the controls hiding, photos zoomed to fill.
    static std::shared_ptr<PhotoBrowser> createViewer(const std::weak_ptr<PhotoBrowserSource>& delegate, size_t index);

    std::weak_ptr<PhotoBrowserSource> delegate;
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

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void scrollViewDidScroll(ui::ScrollView& s) override;
    // The delete button's action.
    void deleteCurrentPhoto();

private:
    // One page: the picture, a spinner while it loads, and a line with a retry button when it cannot.
    struct Page {
        std::shared_ptr<ui::View> view;
        std::shared_ptr<ui::ImageView> imageView;
        std::shared_ptr<ui::ActivityIndicatorView> spinner;
        std::shared_ptr<ui::View> failure;
        std::optional<std::string> url;
        PhotoState state = PhotoState::Waiting;
    };
    void updateTitle();
    // Pictures are asked for only as their pages come into sight.
    void loadPagesInSight();
    void loadPhoto(size_t index);
    void showState(Page& page, PhotoState state);
    std::shared_ptr<ui::View> makeFailureView(const gfx::Rect& pageBounds, size_t index);
    std::vector<Page> pages_;
    size_t currentIndex_ = 0;
};
