#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"
#include "shell/widgets/KXPhotoBrowser.h"

// Feeds a KXPhotoBrowser from image addresses or images and reports deletions.
class PhotoBrowserDelegate : public fnd::Object, public KXPhotoBrowserDelegate {
    FND_CREATE(PhotoBrowserDelegate)
public:
    // Rebuilds the photos when the list is another object than the one held.
    void setPhotoURLs(const std::shared_ptr<const std::vector<std::string>>& urls);
    // Elements that are not images are skipped.
    void setImages(const std::shared_ptr<const std::vector<std::any>>& images);
    std::shared_ptr<const std::vector<std::string>> photoURLs;
    std::shared_ptr<const std::vector<std::any>> images;
    std::function<void(size_t)> deleteCallback;
    const std::vector<KXBrowserPhoto>& photos() const { return photos_; }

    // A browser showing these photos, its controls set as the screens expect.
    std::shared_ptr<KXPhotoBrowser> createBrowser();

    size_t numberOfPhotosInPhotoBrowser(KXPhotoBrowser&) override { return photos_.size(); }
    KXBrowserPhoto photoBrowserPhotoAtIndex(KXPhotoBrowser&, size_t index) override;
    void photoBrowserDeletePhotoAtIndex(KXPhotoBrowser& browser, size_t index) override;

private:
    std::vector<KXBrowserPhoto> photos_;
};
