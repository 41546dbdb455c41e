#pragma once
#include <memory>
#include <vector>

#include "kit/loading/KXBaseLineCell.h"
#include "mall/home/KXMallProductListCellDelegate.h"

class KXMallChannelItem;
namespace ui {
class Button;
class Control;
class ImageView;
}  // namespace ui

// The theme row: one large picture on the left and four in a square on the right.
class KXChannelTopicCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXChannelTopicCell> create(const std::string& reuseIdentifier = "topicCell");
    explicit KXChannelTopicCell(const std::string& reuseIdentifier);

    std::vector<std::shared_ptr<KXMallChannelItem>> items;
    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    std::vector<std::shared_ptr<ui::Button>> buttons;
    std::vector<std::shared_ptr<ui::ImageView>> lines;

    void setItems(const std::vector<std::shared_ptr<KXMallChannelItem>>& list);
    void setDelegate(const std::weak_ptr<KXMallProductListCellDelegate>& d) { delegate = d; }
    void checkItemDetail(ui::Control& sender);
    void layoutSubviews() override;
};
