#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "kit/loading/KXBaseLineCell.h"
#include "mall/home/KXMallProductListCellDelegate.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class GestureRecognizer;
}  // namespace ui

// A board as a table row: a title with a video mark and "更多", then three
// products side by side with picture, name and price.
class KXEspecialCheapCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXEspecialCheapCell> create(const std::string& reuseIdentifier = "especialCheapCell");
    explicit KXEspecialCheapCell(const std::string& reuseIdentifier);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::vector<std::shared_ptr<KXMallHomeItem>>& items() const { return items_; }
    void setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items);
    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    void setDelegate(const std::weak_ptr<KXMallProductListCellDelegate>& d) { delegate = d; }

    std::shared_ptr<ui::Button> more;
    std::array<std::shared_ptr<ui::ImageView>, 3> pictures;
    std::array<std::shared_ptr<ui::Label>, 3> names, prices;
    std::shared_ptr<ui::ImageView> videoMark;

    void checkMore();
    void checkMore(ui::Control& sender);
    // A tap at a point of the cell: the column under it, below the title row.
    void didClickCheckDetail(gfx::Point at);
    void layoutSubviews() override;

private:
    std::string title_;
    std::vector<std::shared_ptr<KXMallHomeItem>> items_;
};
