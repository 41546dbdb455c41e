#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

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

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void scrollViewDidScroll(ui::ScrollView& s) override;
    // The delete button's action.
    void deleteCurrentPhoto();

private:
    void updateTitle();
    size_t currentIndex_ = 0;
};
