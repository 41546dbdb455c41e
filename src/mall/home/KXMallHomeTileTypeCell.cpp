/*
 * Builds a table row with a title above three picture buttons, and turns a tap on a picture into a
 * product call on the delegate. The button tag ties the parts together: the constructor numbers
 * the buttons from 1, setItems fills them in that order, and checkItemDetail turns the tag back
 * into an index into items_.
 */
#include "mall/home/KXMallHomeTileTypeCell.h"

#include "kit/MainScreen.h"
#include "mall/home/HomeCellSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<KXMallHomeTileTypeCell> KXMallHomeTileTypeCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<KXMallHomeTileTypeCell>(reuseIdentifier);
    // The tap target needs the shared pointer to the cell, which does not exist yet inside the
    // constructor. A cell made without create() therefore shows its pictures but does not react to
    // taps.
    for (auto& b : cell->buttons)
        b->addTarget(cell, &KXMallHomeTileTypeCell::checkItemDetail, ui::ControlEvent::TouchUpInside);
    return cell;
}

KXMallHomeTileTypeCell::KXMallHomeTileTypeCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    // T is the height of the picture area. With S = 320 it is 180, so the large picture is 160 by
    // 179 and the small ones are 159 by 89, at y 35 and 125.
    const double S = MainScreen::bounds().width(), T = S / 320 * 180;
    mallhome::styleRowTitle(*textLabel());
    contentView()->addSubview(mallhome::separatorView("line_cell_bottom", {0, 0, S, 1}));
    contentView()->addSubview(mallhome::separatorView("line_cell_top", {0, 34, S, 1}));
    const gfx::Rect frames[3] = {
        {0, 35, S / 2, T - 1}, {S / 2 + 1, 35, S / 2 - 1, T / 2 - 1}, {S / 2 + 1, 35 + T / 2, S / 2 - 1, T / 2 - 1}};
    for (int i = 0; i < 3; ++i) {
        buttons[i] = mallhome::pictureButton(frames[i]);
        buttons[i]->tag = i + 1;
        contentView()->addSubview(buttons[i]);
    }
    contentView()->addSubview(mallhome::separatorView("Line_InCell", {S / 2, 34, 1, T}));
    contentView()->addSubview(mallhome::separatorView("line_cell_top", {S / 2, 34 + T / 2, S / 2, 1}));
}

void KXMallHomeTileTypeCell::setTitle(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    textLabel()->setText(title_);
}

void KXMallHomeTileTypeCell::setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items) {
    // This compares the pointers, not the entries, so an entry changed in place is not drawn
    // again.
    if (items == items_) return;
    items_ = items;
    // Fewer than three entries leave the other pictures as they were.
    for (size_t i = 0; i < buttons.size() && i < items_.size(); ++i)
        if (items_[i] && items_[i]->pictureUrl)
            ui::ImageLoader::shared().setButtonImage(buttons[i], *items_[i]->pictureUrl, gfx::Image());
}

void KXMallHomeTileTypeCell::checkItemDetail(ui::Control& sender) {
    const int index = sender.tag - 1;
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) return;
    if (auto d = delegate.lock()) d->checkProductDetail(items_[static_cast<size_t>(index)]);
}

void KXMallHomeTileTypeCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    textLabel()->setFrame({6, 7, 160, 20});
}
