#include "mall/home/KXMallHomeHeaderView.h"

#include "HttpKit/Mall/KXMallChannelItem.h"
#include "HttpKit/Mall/KXMallHomeItem.h"
#include "platform/foundation/Text.h"

KXMallHomeHeaderView::KXMallHomeHeaderView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<KXMallHomeHeaderView> KXMallHomeHeaderView::create(const gfx::Rect& frame) {
    auto v = std::make_shared<KXMallHomeHeaderView>(frame);
    v->adsView = KXAdsScrollView::create(gfx::Rect{0, 0, frame.width(), frame.height()});
    v->adsView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    v->adsView->delegate = std::static_pointer_cast<KXAdsScrollViewDelegate>(v);
    v->adsView->setDataSource(std::static_pointer_cast<KXAdsScrollViewDataSource>(v));
    v->adsView->setAutoScroll(true);
    v->addSubview(v->adsView);
    return v;
}

KXMallHomeHeaderView::~KXMallHomeHeaderView() {
    if (adsView) adsView->cleanTimer();
}

void KXMallHomeHeaderView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (adsView) adsView->setFrame(bounds());
}

void KXMallHomeHeaderView::setAdsData(const std::vector<std::shared_ptr<fnd::Object>>& data) {
    if (data == adsData_) return;
    adsData_ = data;
    adsView->reloadData();
}

namespace {
// The picture address of a banner entry ("" when it has none, or is of another kind).
std::string pictureOf(const std::shared_ptr<fnd::Object>& entry) {
    if (auto item = std::dynamic_pointer_cast<KXMallHomeItem>(entry))
        return fnd::hasLength(item->pictureUrl) ? *item->pictureUrl : std::string();
    if (auto channel = std::dynamic_pointer_cast<KXMallChannelItem>(entry))
        return fnd::hasLength(channel->image) ? *channel->image : std::string();
    return {};
}
}  // namespace

std::vector<std::string> KXMallHomeHeaderView::adsContents() {
    std::vector<std::string> out;
    for (const auto& entry : adsData_)
        if (auto picture = pictureOf(entry); !picture.empty()) out.push_back(picture);
    return out;
}

void KXMallHomeHeaderView::didClickAdsIndex(int64_t index) {
    // Pages exist only for entries with a picture: the tapped page is the index-th of those, so an
    // entry without one never shifts a tap onto its neighbour.
    if (index < 0) return;
    for (const auto& entry : adsData_) {
        if (pictureOf(entry).empty()) continue;
        if (index-- > 0) continue;
        if (auto d = delegate.lock()) d->checkProductDetail(entry);
        return;
    }
}
