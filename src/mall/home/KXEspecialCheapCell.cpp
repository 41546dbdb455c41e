/*
 * Lays out a board row: a title strip on top and three equal columns below, each with picture,
 * name and price. create builds the cell and connects its two inputs, the "更多" button and one tap
 * recognizer for the whole cell, and both end at the weakly held delegate. setItems fills the
 * columns and keeps the list, from which a tap's x position later picks the product. setTitle asks
 * for a new layout because the video mark follows the title's width.
 */
#include "mall/home/KXEspecialCheapCell.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "mall/home/HomeCellSupport.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
// Shared by the button's height and the strip at the top where a tap opens no product.
constexpr double kMoreHeight = 30;
}

// Cells have to come from here: the button's target and the weak reference need a shared owner,
// which does not exist yet inside the constructor. A cell built directly would show its content
// but answer no taps.
std::shared_ptr<KXEspecialCheapCell> KXEspecialCheapCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<KXEspecialCheapCell>(reuseIdentifier);
    std::weak_ptr<KXEspecialCheapCell> weak = cell;
    cell->more->addTarget(cell, &KXEspecialCheapCell::checkMore, ui::ControlEvent::TouchUpInside);
    // The recognizer belongs to the cell, so a strong capture would be a cycle.
    cell->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& g) {
        if (auto self = weak.lock()) self->didClickCheckDetail(g.locationInView(self.get()));
    }));
    return cell;
}

KXEspecialCheapCell::KXEspecialCheapCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    // On a screen 320 wide the column c is 104 and the divider height R is 138. The pictures then
    // start at x 1, 107 and 212, with the dividers between them at 106 and 211.
    const double S = MainScreen::bounds().width(), R = S / 320 * 138, c = (S - 8) / 3;
    mallhome::styleRowTitle(*textLabel());
    contentView()->addSubview(mallhome::separatorView("line_cell_bottom", {0, 0, S, 1}));
    contentView()->addSubview(mallhome::separatorView("line_cell_top", {0, 34, S, 1}));
    const double pictureX[3] = {1, c + 3, 2 * c + 4}, textX[3] = {0, c + 1, 2 * c + 2};
    for (int i = 0; i < 3; ++i) {
        pictures[i] = ui::ImageView::create(gfx::Rect{pictureX[i], 35, c, c});
        pictures[i]->setContentMode(ui::ContentMode::ScaleAspectFit);
        contentView()->addSubview(pictures[i]);
        for (auto* label : {&names[i], &prices[i]}) {
            *label = ui::Label::create(gfx::Rect{textX[i], label == &names[i] ? c + 36 : c + 50, c, 20});
            (*label)->setBackgroundColor(gfx::Color::clear());
            (*label)->setFont(gfx::Font::system(12));
            (*label)->setTextColor(gfx::Color::whiteLevel(0.4));
            (*label)->setTextAlignment(gfx::TextAlignment::Center);
            (*label)->truncatesOnPurpose = true;  // a third of the screen: long names end in "…"
            contentView()->addSubview(*label);
        }
    }
    contentView()->addSubview(mallhome::separatorView("Line_InCell", {c + 2, 35, 1, R}));
    contentView()->addSubview(mallhome::separatorView("Line_InCell", {2 * c + 3, 35, 1, R}));
    more = ui::Button::createWithType(ui::ButtonType::Custom);
    more->setFrame({S - 60, 2, 50, kMoreHeight});
    more->setTitleForState("更多", ui::ControlStateBit::Normal);
    more->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    more->setImageForState(kitImage("i_more"), ui::ControlStateBit::Normal);
    more->imageEdgeInsets = {0, 40, 0, 0};
    contentView()->addSubview(more);
    videoMark = ui::ImageView::create(gfx::Rect{0, 7, 20, 20});
    videoMark->setImage(kitImage("home_video"));
    contentView()->addSubview(videoMark);
}

void KXEspecialCheapCell::setTitle(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    textLabel()->setFont(gfx::Font::system(14));
    textLabel()->setText(title_);
    setNeedsLayout();
}

void KXEspecialCheapCell::setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items) {
    // The lists compare by pointer, so the same item objects changed in place do not redraw the
    // row; new objects do.
    if (items == items_) return;
    items_ = items;
    // All three columns are cleared first, as the new list may be shorter than the old one.
    // Cancelling the loads keeps a late picture of the previous product out of a reused cell.
    for (size_t i = 0; i < 3; ++i) {
        ui::ImageLoader::shared().cancel(pictures[i].get());
        pictures[i]->setImage({});
        names[i]->setText("");
        prices[i]->setText("");
    }
    for (size_t i = 0; i < 3 && i < items_.size(); ++i) {
        const auto& item = items_[i];
        // An empty entry leaves its column blank and does not move the products after it, so
        // columns and list positions stay the same.
        if (!item) continue;
        if (item->pictureUrl) ui::ImageLoader::shared().setImage(pictures[i], *item->pictureUrl);
        names[i]->setText(item->name.value_or(""));
        prices[i]->setText(mallhome::wholePriceText(*item));
    }
}

void KXEspecialCheapCell::checkMore() {
    if (auto d = delegate.lock()) d->checkMoreSpecialCheap();
}

void KXEspecialCheapCell::checkMore(ui::Control&) { checkMore(); }

void KXEspecialCheapCell::didClickCheckDetail(gfx::Point at) {
    // The pictures begin at y 35, below this strip.
    if (at.y <= kMoreHeight) return;
    const int third = static_cast<int>(MainScreen::bounds().width() / 3);
    // A zero third would divide by zero below, and a slightly negative x would round to column 0.
    if (third <= 0 || at.x < 0) return;
    // On a 320 wide screen a third is 106, so x 250 falls in column 2; with just two items that
    // tap is dropped.
    const auto column = static_cast<size_t>(static_cast<int>(at.x) / third);
    if (column >= items_.size()) return;
    if (auto d = delegate.lock()) d->checkProductDetail(items_[column]);
}

void KXEspecialCheapCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto& label = *textLabel();
    // Runs after the base layout so that this frame is the one that stays. Text 60 wide gives a
    // label from 6 to 68 and puts the mark at 72; the measuring limit of 180 keeps a long title
    // away from "更多".
    const double w = gfx::measureText(title_, label.font(), 180).width + 2;
    label.setFrame({6, 7, w, 20});
    videoMark->setFrame({label.frame().maxX() + 4, 7, 20, 20});
}
