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
}  // namespace ui

// A board as a table row: a title, one large picture on the left half and two
// stacked on the right half.
class KXMallHomeTileTypeCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXMallHomeTileTypeCell> create(const std::string& reuseIdentifier = "tileTypeCell");
    explicit KXMallHomeTileTypeCell(const std::string& reuseIdentifier);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::vector<std::shared_ptr<KXMallHomeItem>>& items() const { return items_; }
    void setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items);
    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    void setDelegate(const std::weak_ptr<KXMallProductListCellDelegate>& d) { delegate = d; }

    std::array<std::shared_ptr<ui::Button>, 3> buttons;
    void checkItemDetail(ui::Control& sender);
    void layoutSubviews() override;

private:
    std::string title_;
    std::vector<std::shared_ptr<KXMallHomeItem>> items_;
};
