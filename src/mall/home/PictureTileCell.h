#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"

namespace ui {
class Button;
}

// A tall picture on the left and a grid of smaller ones on the right, one
// button per item; a tapped button hands its item to the delegate. The pictures
// are decoded once the cell is laid out on screen: a cell under the tab bar waits
// until the list brings it out (showPicturesInView).
class PictureTileCell : public ui::CollectionViewCell {
public:
    // Frames of the buttons (tags 1, 2, ...) and of the separators in a cell of this size.
    struct Arrangement {
        std::vector<gfx::Rect> buttons, lines;
    };
    PictureTileCell(std::string reuseIdentifier, size_t buttonCount,
                    std::function<Arrangement(double w, double h)> arrange);

    const std::vector<std::shared_ptr<KXMallHomeItem>>& items() const { return items_; }
    void setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items);
    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    std::vector<std::shared_ptr<ui::Button>> buttons;
    void checkItemDetail(ui::Control& sender);
    void layoutSubviews() override;
    // Gives the buttons their pictures when any of the cell shows in its list.
    void showPicturesInView();

private:
    std::function<Arrangement(double, double)> arrange_;
    std::vector<std::shared_ptr<KXMallHomeItem>> items_;
    std::vector<std::shared_ptr<ui::View>> lines_;
    bool bound_ = false;
    bool picturesGiven_ = false;  // the buttons hold the pictures of items_ (or are loading them)
};
