/*
 * Turns a list of keywords into wrapping buttons and passes the tapped keyword to a callback. A
 * changed list discards the old buttons and lays out new ones, after which cellHeight matches the
 * cell's frame.
 */
#include "mall/search/KXSearchHotCell.h"

#include "core/TextSizing.h"
#include "kit/KitImages.h"
#include "platform/gfx/Image.h"

KXSearchHotCell::KXSearchHotCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    titleLabel = ui::Label::create(gfx::Rect{20, 22, 40, 16});
    titleLabel->setFont(gfx::Font::system(14));
    titleLabel->setBackgroundColor(gfx::Color::clear());
    titleLabel->setText("热搜");
    contentView()->addSubview(titleLabel);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
}

void KXSearchHotCell::setHotItems(const std::vector<std::string>& items) {
    // The flag lets the first call through even for an empty list, which equals the initial
    // hotItems and would otherwise skip the layout that sets the frame to zero height.
    if (laidOut_ && items == hotItems) return;
    laidOut_ = true;
    hotItems = items;
    layoutButtons();
}

void KXSearchHotCell::layoutButtons() {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    auto f = frame();
    // Falls back to 320 while the cell has no width, so wrapping has a limit to work with.
    double width = f.width() > 0 ? f.width() : 320;
    if (hotItems.empty()) {
        height_ = 0;
        setFrame({f.x(), f.y(), width, 0});
        return;
    }
    const gfx::Font font = gfx::Font::system(13);
    double x = 65, y = 15;
    auto self = std::static_pointer_cast<KXSearchHotCell>(shared_from_this());
    for (size_t i = 0; i < hotItems.size(); ++i) {
        gfx::Size title = getSizeWithFontConstrainedToSize(hotItems[i], font, {width - 75, 1000});
        double w = title.width + 20;
        // At width 320 with titles 60 by 16, buttons are 80 wide and sit at 65 and 155; the third
        // fails because 245 + 80 + 10 exceeds 310, so it wraps to y 55 and the cell becomes 95
        // high.
        if (i > 0 && x + w + 10 > width - 10) {
            x = 65;
            y += title.height + 24;
        }
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({x, y, w, 24});
        b->titleLabel()->setFont(font);
        b->setTitleForState(hotItems[i], ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::whiteLevel(0.73), ui::ControlStateBit::Normal);
        b->setBackgroundImageForState(kitImage("search_hot_bg").resizable({5, 5, 5, 5}), ui::ControlStateBit::Normal);
        b->tag = 1000 + static_cast<int>(i);
        b->addTarget(self, &KXSearchHotCell::btnAction, ui::ControlEvent::TouchUpInside);
        contentView()->addSubview(b);
        buttons_.push_back(b);
        x += w + 10;
    }
    height_ = y + 40;
    setFrame({f.x(), f.y(), width, height_});
}

void KXSearchHotCell::btnAction(ui::Button& button) {
    int index = button.tag - 1000;
    // A tag outside the current list, or no callback set, makes the tap do nothing.
    if (index < 0 || index >= static_cast<int>(hotItems.size()) || !hotCellCallback) return;
    hotCellCallback(hotItems[static_cast<size_t>(index)]);
}
