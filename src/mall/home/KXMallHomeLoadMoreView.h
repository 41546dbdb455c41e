#pragma once
#include "platform/ui/CollectionViewCell.h"

namespace ui {
class ActivityIndicatorView;
class Label;
}  // namespace ui

// The footer of the recommended goods: loading more, or done.
class KXMallHomeLoadMoreView : public ui::CollectionReusableView {
    FND_CREATE(KXMallHomeLoadMoreView)
public:
    KXMallHomeLoadMoreView();
    std::shared_ptr<ui::ActivityIndicatorView> loadView;
    std::shared_ptr<ui::Label> loadText;
    bool loadFinish = false;
    void startLoadMore();
    void stopLoadMore();
    void layoutSubviews() override;
};
