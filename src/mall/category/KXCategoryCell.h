#pragma once
#include <memory>

#include "kit/loading/KXBaseLineCell.h"

class KXMallCategoryInfo;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A row of the left list: a top category's name; the chosen row stands out white on grey.
class KXCategoryCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXCategoryCell> create(const std::string& reuseIdentifier = "category");
    explicit KXCategoryCell(const std::string& reuseIdentifier);

    static gfx::Color rowGrey() { return gfx::Color(0.96, 0.96, 0.96); }

    std::shared_ptr<ui::Label> cateNameLab;
    // Parts of the row's drawn design the list does not fill.
    std::shared_ptr<ui::ImageView> cateImgView, indicatorImgView, arrowView;
    std::shared_ptr<ui::Label> cateDetailLab;

    void setWithCategory(const std::shared_ptr<KXMallCategoryInfo>& category);
    void setSelected(bool selected, bool animated = false) override;
    void layoutSubviews() override;
};
