#pragma once
#include "mall/home/KXMallHomeHeaderView.h"
#include "platform/ui/CollectionViewCell.h"

// The top cell of the mall home: the picture banner.
class KXMallHomeHeaderCell : public ui::CollectionViewCell {
    FND_CREATE(KXMallHomeHeaderCell)
public:
    KXMallHomeHeaderCell();
    std::shared_ptr<KXMallHomeHeaderView> headerView;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> line_;
};
