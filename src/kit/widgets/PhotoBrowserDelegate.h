#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/widgets/PhotoBrowser.h"
#include "platform/gfx/Image.h"

// Feeds a PhotoBrowser from image addresses or images and reports deletions.
class PhotoBrowserDelegate : public fnd::Object, public PhotoBrowserSource {
    FND_CREATE(PhotoBrowserDelegate)
public:
    // Rebuilds the photos when the list is another object than the one held.
    void setPhotoURLs(const std::shared_ptr<const std::vector<std::string>>& urls);
    // Elements that are not images are skipped.
    void setImages(const std::shared_ptr<const std::vector<std::any>>& images);
    std::shared_ptr<const std::vector<std::string>> photoURLs;
    std::shared_ptr<const std::vector<std::any>> images;
    std::function<void(size_t)> deleteCallback;
    const std::vector<BrowserPhoto>& photos() const { return photos_; }

    // A browser showing these photos, its controls set as the screens expect.
    std::shared_ptr<PhotoBrowser> createBrowser();

    size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return photos_.size(); }
    BrowserPhoto photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) override;
    void photoBrowserDeletePhotoAtIndex(PhotoBrowser& browser, size_t index) override;

private:
    std::vector<BrowserPhoto> photos_;
};
