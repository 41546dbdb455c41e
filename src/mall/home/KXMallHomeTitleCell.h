#pragma once
#include <memory>

#include "platform/ui/CollectionViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The header row of a home block: icon, title and, for the brand boost, "更多>>".
class KXMallHomeTitleCell : public ui::CollectionViewCell {
    FND_CREATE(KXMallHomeTitleCell)
public:
    KXMallHomeTitleCell();
    std::shared_ptr<ui::Label> titleLabel, moreLabel;
    std::shared_ptr<ui::ImageView> iconImg;
    bool showMore() const { return showMore_; }
    void setShowMore(bool show);
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    bool showMore_ = false;
    std::shared_ptr<ui::View> line_;
};
