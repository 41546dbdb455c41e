/*
 * Shows a picture explaining one service promise at a time, chosen by tabs. A tab's key leads to a
 * request for the picture's address, the address to the image loader, and the image to a scroll
 * view fitted to the view's width. Addresses are kept by key in urlCache_, so returning to a tab
 * can skip the request. filterType and wantedURL_ hold the latest choice, and late replies and
 * pictures are checked against them.
 */
#include "mall/product/KXProductServiceViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/widgets/KXKXMallOrderListFilterView.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

namespace {

constexpr const char* kServicePage = "PageKXProductServiceViewController";
constexpr const char* kServiceFailed = "获取商品服务信息失败，请稍后再试";

struct Promise {
    const char* title;
    const char* key;
};
// The order here is the tab order, and a tab's index picks its key. The fourth entry has to stay
// last, since loadView() leaves it out by its index when showGuijiupei is false.
constexpr Promise kPromises[] = {
    {"正品保障", "guarantee"}, {"假1赔13", "fake"}, {"闪电退", "lightning"}, {"贵就赔", "guijiupei"}};

}  // namespace

KXProductServiceViewController::KXProductServiceViewController() { setTitle("商品服务"); }

KXProductServiceViewController::~KXProductServiceViewController() {
    // The reply handler captures a plain this, so a pending request is cancelled before the
    // controller goes.
    if (expensiveRequest) expensiveRequest->cancel();
    KXLoadHubView::dismiss();
}

std::string KXProductServiceViewController::promiseKey(int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(std::size(kPromises))) return {};
    return kPromises[index].key;
}

void KXProductServiceViewController::loadView() {
    const auto screen = MainScreen::bounds();
    const double w = screen.width(), h = screen.height() - 64;
    auto v = ui::View::create(gfx::Rect{0, 0, w, h});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);

    filterView = KXKXMallOrderListFilterView::create(gfx::Rect{0, 0, w, 34});
    filterView->setBackgroundColor(gfx::Color::white());
    std::vector<std::string> titles;
    for (size_t i = 0; i < std::size(kPromises); ++i)
        if (i < 3 || showGuijiupei) titles.emplace_back(kPromises[i].title);
    filterView->setConditions(titles);
    filterView->testId = "service.tabs";
    filterView->addTarget(self<KXProductServiceViewController>(), &KXProductServiceViewController::filterOrder,
                          ui::ControlEvent::ValueChanged);
    v->addSubview(filterView);

    const gfx::Rect rest{0, 34, w, h - 34};
    scrollView_ = ui::ScrollView::create(rest);
    scrollView_->testId = "service.scroll";
    v->addSubview(scrollView_);
    imageView_ = ui::ImageView::create(rest);
    imageView_->testId = "service.picture";
    scrollView_->addSubview(imageView_);
}

void KXProductServiceViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kServicePage;
    urlCache_.clear();
    sendRequestWithKey("guarantee");
}

void KXProductServiceViewController::filterOrder(ui::Control& sender) {
    if (&sender != filterView.get()) return;
    const int64_t index = filterView->currentIndex;
    const std::string key = promiseKey(index);
    // An index outside the table gives an empty key; the shown picture and filterType then stay as
    // they are.
    if (key.empty()) return;
    filterType = index;
    if (auto it = urlCache_.find(key); it != urlCache_.end())
        loadImageWithURL(it->second);
    else
        sendRequestWithKey(key);
}

void KXProductServiceViewController::sendRequestWithKey(const std::string& key) {
    // A new key ends the request before it. A tab whose address is cached does not come through
    // here, so an earlier reply can still arrive after such a switch; the test against filterType
    // covers that case.
    if (expensiveRequest) expensiveRequest->cancel();
    expensiveRequest = KXExpensiveExplainRequest::create();
    expensiveRequest->img_key = key;
    sendBusy(expensiveRequest, self(), nullptr,
             [this, key](const RequestResult& result, const std::optional<fnd::Error>&) {
                 // The indicator is down already; it comes up again for the picture.
                 auto reply = result.as<KXExpensiveExplainResponse>();
                 if (!reply || reply->status != 200) return;
                 const std::string url = reply->expensiveInfo ? reply->expensiveInfo->img_key1() : std::string();
                 if (url.empty()) {
                     ui::Hud::showToast(kServiceFailed);
                     return;
                 }
                 cacheURL(url, key);
                 // An address for a tab the member has left is kept for later, not shown over the
                 // tab chosen since.
                 if (key != promiseKey(filterType)) return;
                 KXLoadHubView::show();
                 loadImageWithURL(url);
             });
}

void KXProductServiceViewController::cacheURL(const std::string& url, const std::string& key) {
    if (!key.empty()) urlCache_[key] = url;
}

void KXProductServiceViewController::loadImageWithURL(const std::string& url) {
    if (!imageView_->image().isNull()) imageView_->setImage(gfx::Image());
    // Remembered so that the callback can drop a picture that arrives after another address was
    // asked for.
    wantedURL_ = url;
    ui::ImageLoader::shared().loadImage(url, [weak = weakSelf<KXProductServiceViewController>(), url](
                                                 const gfx::Image& image, const std::optional<fnd::Error>&) {
        // Lowered before the checks, so the indicator goes down even when the picture failed, is
        // out of date or the controller is gone.
        KXLoadHubView::dismiss();
        auto self = weak.lock();
        if (!self || url != self->wantedURL_) return;
        if (image.isNull())
            ui::Hud::showToast(kServiceFailed);
        else
            self->showWithImage(image);
    });
}

void KXProductServiceViewController::showWithImage(const gfx::Image& image) {
    if (image.isNull() || image.size().width <= 0) return;
    const double w = view()->bounds().width();
    // The picture fills the width and keeps its proportions: 640 by 1500 in a view 320 wide
    // becomes 320 by 750, and the content size set below lets the member scroll to its end. The
    // width is tested above because it is the divisor.
    const gfx::Size size{w, w * image.size().height / image.size().width};
    imageView_->setFrame({0, 0, size.width, size.height});
    imageView_->setImage(image);
    scrollView_->setContentSize(size);
}
