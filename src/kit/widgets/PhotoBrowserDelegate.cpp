/*
 * Turns a list of addresses or of images into one vector of photos and serves a photo browser from
 * it by index. Taking in a new list of either kind replaces the whole vector. A deletion shrinks
 * the vector alone and leaves the lists as they were given.
 */
#include "kit/widgets/PhotoBrowserDelegate.h"

#include "platform/ui/NavigationController.h"

void PhotoBrowserDelegate::setPhotoURLs(const std::shared_ptr<const std::vector<std::string>>& urls) {
    if (urls == photoURLs) return;
    photoURLs = urls;
    photos_.clear();
    if (urls)
        for (const auto& u : *urls) photos_.push_back(BrowserPhoto{gfx::Image(), u});
}

void PhotoBrowserDelegate::setImages(const std::shared_ptr<const std::vector<std::any>>& list) {
    if (list == images) return;
    images = list;
    photos_.clear();
    if (list)
        for (const auto& element : *list)
            if (const auto* image = std::any_cast<gfx::Image>(&element); image && *image)
                photos_.push_back(BrowserPhoto{*image, std::nullopt});
}

std::shared_ptr<PhotoBrowser> PhotoBrowserDelegate::createBrowser() {
    // The browser holds this object by a weak pointer, so the opener must keep the delegate alive
    // while it is shown.
    auto browser = PhotoBrowser::createWithDelegate(std::static_pointer_cast<PhotoBrowserDelegate>(self()));
    browser->displayActionButton = false;
    browser->displayNavArrows = false;
    browser->displaySelectionButtons = false;
    browser->zoomPhotosToFill = true;
    browser->alwaysShowControls = false;
    browser->enableGrid = true;
    browser->startOnGrid = false;
    browser->setCurrentPhotoIndex(1);
    return browser;
}

BrowserPhoto PhotoBrowserDelegate::photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) {
    return index < photos_.size() ? photos_[index] : BrowserPhoto{};
}

void PhotoBrowserDelegate::photoBrowserDeletePhotoAtIndex(PhotoBrowser& browser, size_t index) {
    if (index >= photos_.size()) return;
    if (photos_.size() == 1) {
        if (auto nav = browser.navigationController()) nav->popViewController(true);
    } else {
        // Chosen before the erase, while index still counts in the full list: of three photos,
        // deleting 2 moves to 1 and deleting 0 stays at 0.
        browser.setCurrentPhotoIndex(index == 0 ? 0 : index - 1);
    }
    photos_.erase(photos_.begin() + static_cast<long>(index));
    browser.reloadData();
    if (deleteCallback) deleteCallback(index);
}
