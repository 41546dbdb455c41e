#include "kit/widgets/PhotoBrowser.h"

#include <algorithm>

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationItem.h"

std::shared_ptr<PhotoBrowser> PhotoBrowser::createWithDelegate(const std::weak_ptr<PhotoBrowserSource>& d) {
    auto b = std::make_shared<PhotoBrowser>();
    b->delegate = d;
    return b;
}

std::shared_ptr<PhotoBrowser> PhotoBrowser::createViewer(const std::weak_ptr<PhotoBrowserSource>& d, size_t index) {
    auto b = createWithDelegate(d);
    b->displayActionButton = true;
    b->displayNavArrows = false;
    b->displaySelectionButtons = false;
    b->alwaysShowControls = false;
    b->zoomPhotosToFill = true;
    b->enableGrid = false;
    b->startOnGrid = false;
    b->setCurrentPhotoIndex(index);
    return b;
}

size_t PhotoBrowser::numberOfPhotos() {
    auto d = delegate.lock();
    return d ? d->numberOfPhotosInPhotoBrowser(*this) : 0;
}

void PhotoBrowser::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::black());
    pager = ui::ScrollView::create(view()->bounds());
    pager->pagingEnabled = true;
    pager->showsHorizontalScrollIndicator = false;
    pager->setBackgroundColor(gfx::Color::black());
    pager->setDelegate(std::static_pointer_cast<PhotoBrowser>(self<ui::ViewController>()));
    view()->addSubview(pager);
    reloadData();
}

void PhotoBrowser::viewWillAppear(bool) {
    if (!displayDeleteButton) return;
    std::weak_ptr<PhotoBrowser> weak = std::static_pointer_cast<PhotoBrowser>(self<ui::ViewController>());
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithTitle("删除", [weak](auto&&...) {
        if (auto s = weak.lock()) s->deleteCurrentPhoto();
    }));
}

void PhotoBrowser::reloadData() {
    if (!pager) return;
    while (!pager->subviews().empty()) pager->subviews().back()->removeFromSuperview();
    auto d = delegate.lock();
    size_t n = numberOfPhotos();
    gfx::Rect b = pager->bounds();
    for (size_t i = 0; i < n && d; ++i) {
        BrowserPhoto photo = d->photoBrowserPhotoAtIndex(*this, i);
        gfx::Image image = photo.image
                               ? photo.image
                               : gfx::ImageCatalog::placeholder(photo.url.value_or("photo"), {b.width(), b.width()});
        auto v = ui::ImageView::create(gfx::Rect{b.width() * i, 0, b.width(), b.height()});
        v->setImage(image);
        v->setContentMode(zoomPhotosToFill ? ui::ContentMode::ScaleAspectFill : ui::ContentMode::ScaleAspectFit);
        v->setClipsToBounds(true);
        pager->addSubview(v);
    }
    pager->setContentSize({b.width() * n, b.height()});
    if (n > 0) setCurrentPhotoIndex(std::min(currentIndex_, n - 1));
    updateTitle();
}

void PhotoBrowser::setCurrentPhotoIndex(size_t index) {
    currentIndex_ = index;
    if (pager) pager->setContentOffset({pager->bounds().width() * index, 0});
    updateTitle();
}

void PhotoBrowser::scrollViewDidScroll(ui::ScrollView& s) {
    double w = s.bounds().width();
    if (w > 0) currentIndex_ = static_cast<size_t>(std::max(0.0, s.contentOffset().x / w + 0.5));
    updateTitle();
}

void PhotoBrowser::updateTitle() {
    size_t n = numberOfPhotos();
    navigationItem()->setTitle(n ? std::to_string(currentIndex_ + 1) + "/" + std::to_string(n) : "");
}

void PhotoBrowser::deleteCurrentPhoto() {
    auto keep = self<ui::ViewController>();
    if (auto d = delegate.lock()) d->photoBrowserDeletePhotoAtIndex(*this, currentIndex_);
}
