#pragma once
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"

namespace ui {
class Button;
}

// The preferential goods: one large picture on the left and two stacked on the right, pictures
// only. The board's title is kept but not shown.
class KXMallHomeTileCollectionCell : public ui::CollectionViewCell {
    FND_CREATE(KXMallHomeTileCollectionCell)
public:
    KXMallHomeTileCollectionCell();
    static constexpr size_t kTiles = 3;
    // The frames of the three buttons (tags 1 to 3) and of the vertical, middle and bottom lines.
    struct Arrangement {
        gfx::Rect buttons[kTiles];
        gfx::Rect lines[3];
    };
    static Arrangement arrangement(double w, double h);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    const std::vector<std::shared_ptr<KXMallHomeItem>>& items() const { return items_; }
    void setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items);
    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    std::vector<std::shared_ptr<ui::Button>> buttons;
    void checkItemDetail(ui::Control& sender);
    void layoutSubviews() override;

private:
    // The items' pictures into the buttons, once they have their sizes.
    void givePictures();
    bool picturesGiven_ = false;
    std::string title_;
    std::vector<std::shared_ptr<KXMallHomeItem>> items_;
    std::vector<std::shared_ptr<ui::View>> lines_;
    bool bound_ = false;
};
