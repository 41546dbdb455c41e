#pragma once
#include "platform/ui/CollectionViewCell.h"

namespace ui {
class Label;
}

// "为您推荐" between two lines, above the recommended goods.
class KXMallHomeRecommendHeader : public ui::CollectionReusableView {
    FND_CREATE(KXMallHomeRecommendHeader)
public:
    KXMallHomeRecommendHeader();
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::View> left_, right_;
};
