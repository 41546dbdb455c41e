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

// A row of up to three brand pictures with two dividers; a tap passes that brand's item on.
class KXChannelBrandCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXChannelBrandCell> create(const std::string& reuseIdentifier = "brandCell");
    explicit KXChannelBrandCell(const std::string& reuseIdentifier);

    std::vector<std::shared_ptr<KXMallChannelItem>> items;
    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    std::vector<std::shared_ptr<ui::Button>> buttons;
    std::shared_ptr<ui::ImageView> lineView1, lineView2;

    void setItems(const std::vector<std::shared_ptr<KXMallChannelItem>>& list);
    void setDelegate(const std::weak_ptr<KXMallProductListCellDelegate>& d) { delegate = d; }
    void checkItemDetail(ui::Control& sender);
    void layoutSubviews() override;
};
