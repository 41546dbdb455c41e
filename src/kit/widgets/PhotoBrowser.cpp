/*
 * Pages through photos supplied by a delegate, with an optional thumbnail grid on top.
 * reloadData() builds one page per photo, but downloads start only in loadPagesInSight(), which
 * runs after each scroll or jump, starts the visible pages and releases those far from the current
 * one. showState() moves a page between waiting, loading, shown and failed, and placePicture()
 * sizes it whenever its picture changes. While a page is zoomed the pager is locked, so drags
 * reach the picture. The navigation bar is restyled on appearing, given back on disappearing, and
 * hidden by a timer between taps.
 */
#include "kit/widgets/PhotoBrowser.h"

#include <algorithm>
#include <cmath>

#include "kit/KitImages.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

// The browser's own bar: near black with white text, whatever the screen under it wears.
const gfx::Color kBarColor{0.1, 0.1, 0.1};

// Thumbnails of the grid: four to a row on a phone, a hairline apart.
constexpr int kGridColumns = 4;
constexpr double kGridGap = 2;

}  // namespace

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
    // There is no pager yet, so this only stores the index; reloadData() scrolls to it once the
    // view has loaded, cut to the last photo if it is too large.
    b->setCurrentPhotoIndex(index);
    return b;
}

// For closures held by views, timers and the image loader: a strong reference there could keep the
// browser alive through its own members.
std::weak_ptr<PhotoBrowser> PhotoBrowser::weakBrowser() {
    return std::static_pointer_cast<PhotoBrowser>(self<ui::ViewController>());
}

size_t PhotoBrowser::numberOfPhotos() {
    auto d = delegate.lock();
    return d ? d->numberOfPhotosInPhotoBrowser(*this) : 0;
}

void PhotoBrowser::viewDidLoad() {
    // Saved before the browser sets its own items. updateBarItems() starts from this list each
    // time, so repeated calls do not pile up buttons.
    openerRightItems_ = navigationItem()->rightBarButtonItems();
    view()->setBackgroundColor(gfx::Color::black());
    pager = ui::ScrollView::create(view()->bounds());
    pager->pagingEnabled = true;
    pager->showsHorizontalScrollIndicator = false;
    pager->setBackgroundColor(gfx::Color::black());
    pager->setDelegate(std::static_pointer_cast<PhotoBrowser>(self<ui::ViewController>()));
    view()->addSubview(pager);
    installTaps();
    // Opening on the grid: no page is asked for until one is chosen.
    gridShown_ = enableGrid && startOnGrid;
    reloadData();
    // Has to follow reloadData(), because buildGrid() takes the number of thumbnails from pages_.
    if (gridShown_) showGrid(true);
}

void PhotoBrowser::installTaps() {
    auto weak = weakBrowser();
    auto twice = ui::TapGestureRecognizer::create();
    twice->numberOfTapsRequired = 2;
    twice->addAction([weak](ui::GestureRecognizer& g) {
        auto s = weak.lock();
        if (s && g.state() == ui::GestureState::Ended) s->doubleTapped(g.locationInView(s->pager.get()));
    });
    auto once = ui::TapGestureRecognizer::create();
    // A single tap waits until a double tap is ruled out; otherwise zooming would also switch the
    // controls on or off.
    once->requireGestureRecognizerToFail(twice);
    once->addAction([weak](ui::GestureRecognizer& g) {
        auto s = weak.lock();
        if (s && g.state() == ui::GestureState::Ended) s->tapped();
    });
    pager->addGestureRecognizer(once);
    pager->addGestureRecognizer(twice);
}

void PhotoBrowser::viewWillAppear(bool animated) {
    // barLook_ is filled only while the bar wears the browser's look. Without this check a second
    // call with no disappearance between would save the browser's own look as the opener's.
    if (auto nav = navigationController(); nav && !barLook_) {
        auto bar = nav->navigationBar();
        barLook_ = bar->look();
        barWasHidden_ = nav->isNavigationBarHidden();
        ui::NavigationBar::Look look;
        look.backgroundImage = gfx::Image::filled({4, 4}, kBarColor, 1).stretchable(1, 1);
        look.ownBackground = true;
        look.barTintColor = kBarColor;
        look.titleTextAttributes.color = gfx::Color::white();
        look.tintColor = gfx::Color::white();
        bar->setLook(look);
        if (barWasHidden_) nav->setNavigationBarHidden(false, animated);
    }
    controlsHidden_ = false;
    updateBarItems();
    updateTitle();
    scheduleHiding();
}

void PhotoBrowser::viewWillDisappear(bool animated) {
    // A timer left running could hide the navigation bar under the next screen.
    if (hideTimer_) hideTimer_->invalidate();
    hideTimer_.reset();
    auto nav = navigationController();
    if (nav && barLook_) {
        nav->navigationBar()->setLook(*barLook_);
        if (nav->isNavigationBarHidden() != barWasHidden_) nav->setNavigationBarHidden(barWasHidden_, animated);
    }
    // Emptied so that the next appearance saves the bar afresh.
    barLook_.reset();
}

void PhotoBrowser::updateBarItems() {
    auto weak = weakBrowser();
    auto item = navigationItem();
    auto nav = navigationController();
    // Opened as the first screen of its own navigation (presented): nothing to go back to but this.
    if (nav && nav->viewControllers().size() == 1 && nav->viewControllers().front().get() == this &&
        item->leftBarButtonItems().empty()) {
        auto back = ui::BarButtonItem::createWithTitle("返回", [weak](auto&&...) {
            auto s = weak.lock();
            if (!s) return;
            if (auto n = s->navigationController())
                n->dismissViewController(true);
            else
                s->dismissViewController(true);
        });
        // As a list: the title keeps the bar's edge margin (the space the app puts before a single
        // item is for picture buttons padded within themselves).
        item->setLeftBarButtonItems({back});
    }
    // Built anew on each call, because the grid button's title depends on gridShown_.
    std::vector<std::shared_ptr<ui::BarButtonItem>> right = openerRightItems_;
    if (displayDeleteButton)
        right.push_back(ui::BarButtonItem::createWithTitle("删除", [weak](auto&&...) {
            if (auto s = weak.lock()) s->deleteCurrentPhoto();
        }));
    if (enableGrid)
        right.push_back(ui::BarButtonItem::createWithTitle(gridShown_ ? "大图" : "缩略图", [weak](auto&&...) {
            if (auto s = weak.lock()) s->showGrid(!s->gridShown_);
        }));
    item->setRightBarButtonItems(right);
}

// Throws away all pages and builds them again from the delegate. Before the view has loaded it
// does nothing, as viewDidLoad() calls it anyway.
void PhotoBrowser::reloadData() {
    if (!pager) return;
    // Loads are cancelled while the image views still exist, since the loader knows each request
    // by its view.
    for (const auto& p : pages_) ui::ImageLoader::shared().cancel(p.imageView.get());
    pages_.clear();
    while (!pager->subviews().empty()) pager->subviews().back()->removeFromSuperview();
    auto d = delegate.lock();
    size_t n = numberOfPhotos();
    gfx::Rect b = pager->bounds();
    for (size_t i = 0; i < n && d; ++i) {
        BrowserPhoto photo = d->photoBrowserPhotoAtIndex(*this, i);
        Page page;
        // Pages lie side by side: at a width of 320, page 2 starts at x 640.
        page.view = ui::View::create(gfx::Rect{b.width() * i, 0, b.width(), b.height()});
        page.view->setClipsToBounds(true);
        page.zoom = ui::ScrollView::create(gfx::Rect{0, 0, b.width(), b.height()});
        page.zoom->showsHorizontalScrollIndicator = false;
        page.zoom->showsVerticalScrollIndicator = false;
        page.zoom->bounces = false;
        page.view->addSubview(page.zoom);
        page.imageView = ui::ImageView::create(gfx::Rect{0, 0, b.width(), b.height()});
        page.imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
        page.zoom->addSubview(page.imageView);
        page.spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::WhiteLarge);
        page.spinner->setCenter({b.width() / 2, b.height() / 2});
        page.view->addSubview(page.spinner);
        page.failure = makeFailureView(b, i);
        page.view->addSubview(page.failure);
        // A picture in memory is shown at once and leaves the page without a url, which is how
        // releasePhoto() knows to keep it. Others wait until they come into sight.
        if (photo.image) {
            page.imageView->setImage(photo.image);
            showState(page, PhotoState::Shown);
        } else {
            page.url = photo.url;
            showState(page, PhotoState::Waiting);
        }
        placePicture(page);
        pager->addSubview(page.view);
        pages_.push_back(std::move(page));
    }
    // The content size comes before the jump to the current index, so that the offset lies within
    // the content.
    pager->setContentSize({b.width() * n, b.height()});
    pager->setScrollEnabled(true);
    // After the last of five photos is deleted, index 4 becomes 3. This call also starts the loads
    // for the visible page.
    if (n > 0) setCurrentPhotoIndex(std::min(currentIndex_, n - 1));
    // The old thumbnails carry old indexes. A hidden grid is only dropped; showGrid() builds it
    // when it is next needed.
    if (grid_) {
        grid_->removeFromSuperview();
        grid_.reset();
        if (gridShown_) buildGrid();
    }
    updateTitle();
}

// Sizes the picture for its page and returns the zoom to 1, where 1 means the size chosen here and
// not the picture's own. A 1000 by 500 picture on a 320 by 480 page has fit 0.32 and fill 0.96;
// shown by fit it is 320 by 160. Without a picture the view takes the whole page and cannot be
// zoomed.
void PhotoBrowser::placePicture(Page& page) {
    const gfx::Size box = page.view->bounds().size;
    gfx::Size picture = page.imageView->image() ? page.imageView->image().size() : gfx::Size{};
    gfx::Size shown = box;
    double largest = 1;
    if (picture.width > 0 && picture.height > 0 && box.width > 0 && box.height > 0) {
        const double fit = std::min(box.width / picture.width, box.height / picture.height);
        const double fill = std::max(box.width / picture.width, box.height / picture.height);
        const double shapes = (picture.width / picture.height) / (box.width / box.height);
        // The ratio is taken both ways round, so wider and taller pictures are judged alike. Only
        // a shape near the page's may fill it, which limits how much is cut off.
        const bool close = std::max(shapes, 1 / shapes) <= kFillShapeTolerance;
        const double scale = zoomPhotosToFill && close ? fill : fit;
        shown = {picture.width * scale, picture.height * scale};
        // Leaves room above the double-tap scale, and enough to fill the page: in the example fill
        // / scale is 3, so the limit is at least 4.8.
        largest = std::max(kDoubleTapScale, fill / scale) * 1.6;
    }
    page.imageView->setFrame({0, 0, shown.width, shown.height});
    page.zoom->minimumZoomScale = 1;
    page.zoom->maximumZoomScale = largest;
    page.zoom->setZoomView(page.imageView);
    // A picture at its page's size does not move: a drag turns the page.
    page.zoom->setScrollEnabled(false);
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
    auto weak = weakBrowser();
    // Holds the index and not the page, because pages_ is rebuilt by reloadData(); retryPhoto()
    // checks the index again.
    retry->addAction(ui::ControlEvent::TouchUpInside, [weak, index](ui::Control&) {
        if (auto s = weak.lock()) s->retryPhoto(index);
    });
    box->addSubview(retry);
    return box;
}

// State changes go through here, so the spinner turns only while loading and the failure box shows
// only after a failure.
void PhotoBrowser::showState(Page& page, PhotoState state) {
    page.state = state;
    if (state == PhotoState::Loading)
        page.spinner->startAnimating();
    else
        page.spinner->stopAnimating();
    page.failure->setHidden(state != PhotoState::Failed);
}

void PhotoBrowser::loadPagesInSight() {
    // Under the grid no page is visible, so nothing is downloaded for it.
    if (!pager || pages_.empty() || gridShown_) return;
    const double w = pager->bounds().width();
    if (w <= 0) return;
    const double x = pager->contentOffset().x;
    const auto first = static_cast<size_t>(std::max(0.0, std::floor(x / w)));
    // With a width of 320, offset 480 shows pages 1 and 2, while offset 640 shows page 2 alone;
    // the minus 1 keeps a page that only touches the edge out of the range.
    const auto last = static_cast<size_t>(std::max(0.0, std::ceil((x + w) / w) - 1));
    // The inner min keeps the unsigned subtraction from wrapping when the current index is smaller
    // than kPagesKeptAround.
    const size_t keepFrom = std::min(first, currentIndex_ - std::min(currentIndex_, kPagesKeptAround));
    const size_t keepTo = std::max(last, currentIndex_ + kPagesKeptAround);
    for (size_t i = 0; i < pages_.size(); ++i) {
        // Pages between the visible ones and the kept limit hold on to what they have but start no
        // download. A failed page is not tried again while it is kept; once released it is waiting
        // again and loads on its next visit.
        if (i < keepFrom || i > keepTo)
            releasePhoto(pages_[i]);
        else if (i >= first && i <= last && pages_[i].state == PhotoState::Waiting)
            loadPhoto(i);
    }
}

void PhotoBrowser::releasePhoto(Page& page) {
    // Pictures handed over in memory belong to the opener; only downloaded ones are let go.
    if (!page.url || page.state == PhotoState::Waiting) return;
    // Comes first, so that a late answer does not put a picture back on a released page.
    ui::ImageLoader::shared().cancel(page.imageView.get());
    page.imageView->setImage({});
    showState(page, PhotoState::Waiting);
    placePicture(page);
}

void PhotoBrowser::loadPhoto(size_t index) {
    Page& page = pages_[index];
    // Set before the request: further scroll events then find the page loading and do not ask
    // again, and an answer given at once is not overwritten.
    showState(page, PhotoState::Loading);
    auto weak = weakBrowser();
    std::weak_ptr<ui::ImageView> shown = page.imageView;
    // Decoded for the whole page, whatever size the last picture left the view at.
    page.imageView->setFrame(page.view->bounds());
    // A page rebuilt since (reloadData) is another view: the answer is for nobody then.
    ui::ImageLoader::shared().setImage(page.imageView, page.url.value_or(""), {},
                                       [weak, shown](const gfx::Image& image, const std::optional<fnd::Error>&) {
                                           auto s = weak.lock();
                                           auto v = shown.lock();
                                           if (!s || !v) return;
                                           // Looks the page up by its image view, as a reference
                                           // or index taken at the start could be out of date
                                           // after reloadData().
                                           for (auto& p : s->pages_)
                                               if (p.imageView == v) {
                                                   s->showState(p, image ? PhotoState::Shown : PhotoState::Failed);
                                                   s->placePicture(p);
                                               }
                                       });
}

void PhotoBrowser::retryPhoto(size_t index) {
    // Only a failed page is loaded, so a second press during the new attempt does nothing.
    if (index < pages_.size() && pages_[index].state == PhotoState::Failed) loadPhoto(index);
}

// An index beyond the pages reads as waiting; photoView() and zoomView() return null for it.
PhotoBrowser::PhotoState PhotoBrowser::photoState(size_t index) const {
    return index < pages_.size() ? pages_[index].state : PhotoState::Waiting;
}

std::shared_ptr<ui::ImageView> PhotoBrowser::photoView(size_t index) const {
    return index < pages_.size() ? pages_[index].imageView : nullptr;
}

std::shared_ptr<ui::ScrollView> PhotoBrowser::zoomView(size_t index) const {
    return index < pages_.size() ? pages_[index].zoom : nullptr;
}

void PhotoBrowser::becomeCurrent(size_t index) {
    // A page left behind goes back to the whole picture.
    if (index != currentIndex_ && currentIndex_ < pages_.size() && pages_[currentIndex_].zoom->isZoomed())
        placePicture(pages_[currentIndex_]);
    // Assigned last, because the check above needs the page being left.
    currentIndex_ = index;
}

// The index is not limited to the number of photos here; reloadData() does that for its own call.
void PhotoBrowser::setCurrentPhotoIndex(size_t index) {
    becomeCurrent(index);
    if (pager) {
        // Leaving a zoomed page by a jump must also unlock the pager, which doubleTapped() had
        // locked.
        pager->setScrollEnabled(true);
        pager->setContentOffset({pager->bounds().width() * index, 0});
    }
    updateTitle();
    loadPagesInSight();
}

void PhotoBrowser::scrollViewDidScroll(ui::ScrollView& s) {
    double w = s.bounds().width();
    // The half makes the current page change midway: at a width of 320, offset 150 gives page 0
    // and 170 gives page 1. Pulling past the left end gives 0.
    if (w > 0) becomeCurrent(static_cast<size_t>(std::max(0.0, s.contentOffset().x / w + 0.5)));
    updateTitle();
    loadPagesInSight();
}

void PhotoBrowser::doubleTapped(gfx::Point inPager) {
    if (currentIndex_ >= pages_.size()) return;
    Page& page = pages_[currentIndex_];
    if (page.state != PhotoState::Shown) return;
    auto& zoom = page.zoom;
    // A second double tap returns to the resting size and hands dragging back to the pager.
    if (zoom->isZoomed()) {
        zoom->setZoomScale(zoom->minimumZoomScale);
        zoom->setScrollEnabled(false);
        pager->setScrollEnabled(true);
        return;
    }
    // The tapped spot of the picture comes to the middle, as far as the picture's edges allow.
    const gfx::Rect f = page.imageView->frame();
    // The pager's coordinates span all pages: a tap at x 700 on page 2, which starts at 640, is at
    // 60 within the page, plus whatever the page has scrolled.
    const gfx::Point inZoom{inPager.x - page.view->frame().x() + zoom->contentOffset().x,
                            inPager.y - page.view->frame().y() + zoom->contentOffset().y};
    // A tap on the black beside the picture counts as the nearest point of its edge.
    const gfx::Point inPicture{std::clamp(inZoom.x - f.x(), 0.0, f.width()),
                               std::clamp(inZoom.y - f.y(), 0.0, f.height())};
    zoom->setZoomScale(kDoubleTapScale, inPicture);
    zoom->setScrollEnabled(true);
    // While zoomed a drag moves the picture, not the pages.
    pager->setScrollEnabled(false);
}

void PhotoBrowser::tapped() {
    if (alwaysShowControls || gridShown_) return;
    setControlsHidden(!controlsHidden_);
    // Controls that a tap brings back get a full new countdown.
    if (!controlsHidden_) scheduleHiding();
}

void PhotoBrowser::setControlsHidden(bool hidden) {
    // Any pending countdown ends here, so an old one cannot hide controls that were just shown.
    if (hideTimer_) hideTimer_->invalidate();
    hideTimer_.reset();
    controlsHidden_ = hidden;
    if (auto nav = navigationController()) nav->setNavigationBarHidden(hidden, true);
}

void PhotoBrowser::scheduleHiding() {
    // The old timer stops even when no new one follows, as when the grid is open.
    if (hideTimer_) hideTimer_->invalidate();
    hideTimer_.reset();
    if (alwaysShowControls || gridShown_) return;
    auto weak = weakBrowser();
    hideTimer_ = fnd::Timer::scheduled(kControlsHideDelay, false, [weak](fnd::Timer&) {
        auto s = weak.lock();
        // Checked again when the timer fires, because the grid needs the bar with its switch
        // button.
        if (s && !s->gridShown_) s->setControlsHidden(true);
    });
}

void PhotoBrowser::buildGrid() {
    gfx::Rect b = view()->bounds();
    grid_ = ui::ScrollView::create(b);
    grid_->setBackgroundColor(gfx::Color::black());
    grid_->alwaysBounceVertical = true;
    // The grid fills the whole view, so the first row starts below the status and navigation bars.
    const double top = ui::NavigationBar::kStatusBarHeight + ui::NavigationBar::kBarHeight;
    // At a width of 320 the five gaps take 10, and 310 / 4 is rounded down to 77. Thumbnail 5 then
    // sits in column 1, row 1, at x 81.
    const double side = std::floor((b.width() - kGridGap * (kGridColumns + 1)) / kGridColumns);
    auto d = delegate.lock();
    const size_t n = pages_.size();
    auto weak = weakBrowser();
    for (size_t i = 0; i < n && d; ++i) {
        const double x = kGridGap + static_cast<double>(i % kGridColumns) * (side + kGridGap);
        const double y = top + kGridGap + static_cast<double>(i / kGridColumns) * (side + kGridGap);
        auto thumb = ui::ImageView::create(gfx::Rect{x, y, side, side});
        thumb->setContentMode(ui::ContentMode::ScaleAspectFill);
        thumb->setClipsToBounds(true);
        thumb->setBackgroundColor(gfx::Color::whiteLevel(0.15));
        thumb->userInteractionEnabled = true;
        thumb->testId = "photo.thumb." + std::to_string(i);
        auto tap = ui::TapGestureRecognizer::create();
        tap->addAction([weak, i](ui::GestureRecognizer& g) {
            auto s = weak.lock();
            if (!s || g.state() != ui::GestureState::Ended) return;
            // The index is set while the grid still counts as shown, so nothing loads yet;
            // showGrid(false) then loads the chosen page.
            s->setCurrentPhotoIndex(i);
            s->showGrid(false);
        });
        thumb->addGestureRecognizer(tap);
        grid_->addSubview(thumb);
        BrowserPhoto small = d->photoBrowserThumbAtIndex(*this, i);
        if (small.image)
            thumb->setImage(small.image);
        else
            ui::ImageLoader::shared().setImage(thumb, small.url.value_or(""));
    }
    // Rounds up, so nine photos take three rows.
    const size_t rows = (n + kGridColumns - 1) / kGridColumns;
    grid_->setContentSize({b.width(), top + kGridGap + static_cast<double>(rows) * (side + kGridGap)});
    grid_->setHidden(!gridShown_);
    view()->addSubview(grid_);
}

void PhotoBrowser::showGrid(bool shown) {
    if (!isViewLoaded()) {
        // Too early to build anything: the wish is kept for viewDidLoad(), which follows it only
        // if enableGrid is set.
        startOnGrid = shown;
        return;
    }
    gridShown_ = shown && enableGrid;
    if (gridShown_ && !grid_) buildGrid();
    if (grid_) grid_->setHidden(!gridShown_);
    // Also stops the hide timer, so the button leading back to the pages stays within reach.
    if (gridShown_) setControlsHidden(false);
    updateBarItems();
    updateTitle();
    if (!gridShown_) {
        loadPagesInSight();
        scheduleHiding();
    }
}

// The count comes from the delegate on each call, and the index is shown from 1, as in "1/5". With
// no photos or no delegate the title is empty.
void PhotoBrowser::updateTitle() {
    size_t n = numberOfPhotos();
    navigationItem()->setTitle(n ? std::to_string(currentIndex_ + 1) + "/" + std::to_string(n) : "");
}

void PhotoBrowser::deleteCurrentPhoto() {
    // The delegate may close the browser during the call, which could release it. The pages here
    // stay as they are until reloadData() is called.
    auto keep = self<ui::ViewController>();
    if (auto d = delegate.lock()) d->photoBrowserDeletePhotoAtIndex(*this, currentIndex_);
}
