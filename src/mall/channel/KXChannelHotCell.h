/*
 * Declares a three-column row that keeps its items and reports a tapped one to a weakly held
 * delegate.
 */
#pragma once
#include <memory>
#include <vector>

#include "kit/loading/KXBaseLineCell.h"
#include "mall/home/KXMallProductListCellDelegate.h"

class KXChannelHotCellView;
class KXMallChannelItem;
namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class View;
}  // namespace ui

// The hot row: the first items of the hot, new and time-limit boards in three columns.
class KXChannelHotCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXChannelHotCell> create(const std::string& reuseIdentifier = "hotCell");
    explicit KXChannelHotCell(const std::string& reuseIdentifier);

    // Order matters: entry 0 belongs to column1, entry 1 to column2 and entry 2 to column3.
    std::vector<std::shared_ptr<KXMallChannelItem>> items;
    // Once the delegate is gone, taps have no effect.
    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    std::shared_ptr<KXChannelHotCellView> column1, column2;
    std::shared_ptr<ui::Button> column3;
    std::shared_ptr<ui::ImageView> line1, line2;

    // Assign items through this method, since writing the field directly loads no pictures.
    void setItems(const std::vector<std::shared_ptr<KXMallChannelItem>>& list);
    void setDelegate(const std::weak_ptr<KXMallProductListCellDelegate>& d) { delegate = d; }
    void checkItemDetail(ui::View& sender);
    void tapAction(ui::GestureRecognizer& tap);
    void layoutSubviews() override;
};
