#include "kit/widgets/PhotoBrowser.h"

#include <algorithm>
#include <cmath>

#include "kit/KitImages.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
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
    for (const auto& p : pages_) ui::ImageLoader::shared().cancel(p.imageView.get());
    pages_.clear();
    while (!pager->subviews().empty()) pager->subviews().back()->removeFromSuperview();
    auto d = delegate.lock();
    size_t n = numberOfPhotos();
    gfx::Rect b = pager->bounds();
    for (size_t i = 0; i < n && d; ++i) {
        BrowserPhoto photo = d->photoBrowserPhotoAtIndex(*this, i);
        Page page;
        page.view = ui::View::create(gfx::Rect{b.width() * i, 0, b.width(), b.height()});
        page.view->setClipsToBounds(true);
        page.imageView = ui::ImageView::create(gfx::Rect{0, 0, b.width(), b.height()});
        page.imageView->setContentMode(zoomPhotosToFill ? ui::ContentMode::ScaleAspectFill
                                                        : ui::ContentMode::ScaleAspectFit);
        page.imageView->setClipsToBounds(true);
        page.view->addSubview(page.imageView);
        page.spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::WhiteLarge);
        page.spinner->setCenter({b.width() / 2, b.height() / 2});
        page.view->addSubview(page.spinner);
        page.failure = makeFailureView(b, i);
        page.view->addSubview(page.failure);
        if (photo.image) {
            page.imageView->setImage(photo.image);
            showState(page, PhotoState::Shown);
        } else {
            page.url = photo.url;
            showState(page, PhotoState::Waiting);
        }
        pager->addSubview(page.view);
        pages_.push_back(std::move(page));
    }
    pager->setContentSize({b.width() * n, b.height()});
    if (n > 0) setCurrentPhotoIndex(std::min(currentIndex_, n - 1));
    updateTitle();
}

std::shared_ptr<ui::View> PhotoBrowser::makeFailureView(const gfx::Rect& b, size_t index) {
    auto box = ui::View::create(gfx::Rect{0, b.height() / 2 - 70, b.width(), 140});
    auto icon = ui::ImageView::create(gfx::Rect{b.width() / 2 - 16, 0, 32, 32});
    icon->setImage(kitImage("load_logo"));
    box->addSubview(icon);
    auto label = ui::Label::create(gfx::Rect{0, 44, b.width(), 22});
    label->setFont(gfx::Font::system(15));
    label->setTextColor(gfx::Color::whiteLevel(0.7));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setText("图片加载失败");
    box->addSubview(label);
    auto retry = ui::Button::create(gfx::Rect{b.width() / 2 - 50, 80, 100, 32});
    retry->setTitleForState(std::string("重新加载"), ui::ControlStateBit::Normal);
    retry->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    retry->setFont(gfx::Font::system(14));
    retry->setBorder(1, gfx::Color::whiteLevel(0.7));
    retry->setCornerRadius(4);
    retry->testId = "photo.retry." + std::to_string(index);
    std::weak_ptr<PhotoBrowser> weak = std::static_pointer_cast<PhotoBrowser>(self<ui::ViewController>());
    retry->addAction(ui::ControlEvent::TouchUpInside, [weak, index](ui::Control&) {
        if (auto s = weak.lock()) s->retryPhoto(index);
    });
    box->addSubview(retry);
    return box;
}

void PhotoBrowser::showState(Page& page, PhotoState state) {
    page.state = state;
    if (state == PhotoState::Loading)
        page.spinner->startAnimating();
    else
        page.spinner->stopAnimating();
    page.failure->setHidden(state != PhotoState::Failed);
}

void PhotoBrowser::loadPagesInSight() {
    if (!pager || pages_.empty()) return;
    const double w = pager->bounds().width();
    if (w <= 0) return;
    const double x = pager->contentOffset().x;
    const auto first = static_cast<size_t>(std::max(0.0, std::floor(x / w)));
    const auto last = static_cast<size_t>(std::max(0.0, std::ceil((x + w) / w) - 1));
    for (size_t i = first; i <= last && i < pages_.size(); ++i)
        if (pages_[i].state == PhotoState::Waiting) loadPhoto(i);
}

void PhotoBrowser::loadPhoto(size_t index) {
    Page& page = pages_[index];
    showState(page, PhotoState::Loading);
    std::weak_ptr<PhotoBrowser> weak = std::static_pointer_cast<PhotoBrowser>(self<ui::ViewController>());
    std::weak_ptr<ui::ImageView> shown = page.imageView;
    // A page rebuilt since (reloadData) is another view: the answer is for nobody then.
    ui::ImageLoader::shared().setImage(page.imageView, page.url.value_or(""), {},
                                       [weak, shown](const gfx::Image& image, const std::optional<fnd::Error>&) {
                                           auto s = weak.lock();
                                           auto v = shown.lock();
                                           if (!s || !v) return;
                                           for (auto& p : s->pages_)
                                               if (p.imageView == v)
                                                   s->showState(p, image ? PhotoState::Shown : PhotoState::Failed);
                                       });
}

void PhotoBrowser::retryPhoto(size_t index) {
    if (index < pages_.size() && pages_[index].state == PhotoState::Failed) loadPhoto(index);
}

PhotoBrowser::PhotoState PhotoBrowser::photoState(size_t index) const {
    return index < pages_.size() ? pages_[index].state : PhotoState::Waiting;
}

std::shared_ptr<ui::ImageView> PhotoBrowser::photoView(size_t index) const {
    return index < pages_.size() ? pages_[index].imageView : nullptr;
}

void PhotoBrowser::setCurrentPhotoIndex(size_t index) {
    currentIndex_ = index;
    if (pager) pager->setContentOffset({pager->bounds().width() * index, 0});
    updateTitle();
    loadPagesInSight();
}

void PhotoBrowser::scrollViewDidScroll(ui::ScrollView& s) {
    double w = s.bounds().width();
    if (w > 0) currentIndex_ = static_cast<size_t>(std::max(0.0, s.contentOffset().x / w + 0.5));
    updateTitle();
    loadPagesInSight();
}

void PhotoBrowser::updateTitle() {
    size_t n = numberOfPhotos();
    navigationItem()->setTitle(n ? std::to_string(currentIndex_ + 1) + "/" + std::to_string(n) : "");
}

void PhotoBrowser::deleteCurrentPhoto() {
    auto keep = self<ui::ViewController>();
    if (auto d = delegate.lock()) d->photoBrowserDeletePhotoAtIndex(*this, currentIndex_);
}
