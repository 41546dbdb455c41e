#pragma once
#include <memory>
#include <vector>

#include "kit/loading/KXBaseLineCell.h"
#include "mall/home/KXMallProductListCellDelegate.h"

namespace ui {
class ImageView;
}

// A row of two hot-recommendation pictures; a tap reports the item under it.
class KXMallMainHotRecommendCell : public KXBaseLineCell {
public:
    explicit KXMallMainHotRecommendCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                        std::string reuseIdentifier = "");
    static std::shared_ptr<KXMallMainHotRecommendCell> create(std::string reuseIdentifier = "");

    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    const std::vector<std::shared_ptr<fnd::Object>>& hotScale() const { return hotScale_; }
    // Home items; the pictures of the first two load without a placeholder.
    void setHotScale(const std::vector<std::shared_ptr<fnd::Object>>& items);
    // The tap at x (in the cell): the item of that half, when there is one.
    void didClickCheckDetail(double x);

    std::shared_ptr<ui::ImageView> leftImage, rightImage;

private:
    void installTap();
    std::vector<std::shared_ptr<fnd::Object>> hotScale_;
};
