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

std::vector<std::string> KXMallHomeHeaderView::adsContents() {
    std::vector<std::string> out;
    for (const auto& entry : adsData_) {
        if (auto item = std::dynamic_pointer_cast<KXMallHomeItem>(entry)) {
            if (fnd::hasLength(item->pictureUrl)) out.push_back(*item->pictureUrl);
        } else if (auto channel = std::dynamic_pointer_cast<KXMallChannelItem>(entry)) {
            if (fnd::hasLength(channel->image)) out.push_back(*channel->image);
        }
    }
    return out;
}

void KXMallHomeHeaderView::didClickAdsIndex(int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(adsData_.size())) return;
    if (auto d = delegate.lock()) d->checkProductDetail(adsData_[static_cast<size_t>(index)]);
}
