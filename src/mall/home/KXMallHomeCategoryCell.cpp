/*
 * Lays out a title row and under it a grid of buttons, two to a row, and passes a tapped entry to
 * the delegate. A new list in setCategorys removes the old grid and builds another, while the
 * title and the two lines made in the constructor stay. Each button's tag is its index in the
 * list, which didCheckCategory uses to find the entry. Positions come from the screen's width and
 * not from the cell's.
 */
#include "mall/home/KXMallHomeCategoryCell.h"

#include <algorithm>

#include "kit/MainScreen.h"
#include "kit/widgets/KXAutolayoutBtn.h"
#include "mall/home/HomeCellSupport.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallHomeCategoryCell::KXMallHomeCategoryCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    const double S = MainScreen::bounds().width();
    mallhome::styleRowTitle(*textLabel());
    // These two lines enclose the title: one at the top edge, one at 34, just above the grid's
    // start at 35.
    ownLines_.push_back(mallhome::separatorView("line_cell_bottom", {0, 0, S, 1}));
    ownLines_.push_back(mallhome::separatorView("line_cell_top", {0, 34, S, 1}));
    for (auto& line : ownLines_) contentView()->addSubview(line);
}

void KXMallHomeCategoryCell::setTitle(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    textLabel()->setText(title_);
}

void KXMallHomeCategoryCell::setCategorys(const std::vector<std::shared_ptr<KXMallHomeItem>>& categorys) {
    // Compares pointers, so the same entries in the same order leave the grid as it is.
    if (categorys == categorys_) return;
    categorys_ = categorys;
    // Everything of the grid goes; the title and the cell's own lines stay.
    const auto views = contentView()->subviews();
    for (const auto& v : views) {
        // Separators of the grid are not in ownLines_, so they are removed with the buttons.
        const bool own = v == textLabel() || std::find(ownLines_.begin(), ownLines_.end(), v) != ownLines_.end();
        if (!own) v->removeFromSuperview();
    }
    // Cancelled before the list is cleared, since the buttons are needed to reach their picture
    // views.
    for (auto& b : buttons_) ui::ImageLoader::shared().cancel(b->imageView().get());
    buttons_.clear();
    const double S = MainScreen::bounds().width();
    for (size_t i = 0; i < categorys_.size(); ++i) {
        const auto& entry = categorys_[i];
        // On a screen 320 wide, entry 3 falls in the right column of the second row: x is 160 and
        // y is 35 + 64 = 99.
        const double x = static_cast<double>(i % 2) * S / 2, y = 35 + 64 * static_cast<double>(i / 2);
        auto button = KXAutolayoutBtn::createWithTitleImage(entry ? entry->name.value_or("") : "", gfx::Image());
        button->setFrame({x, y, S / 2 - 1, 62});
        button->tag = static_cast<int>(i);
        auto picture = button->imageView();
        // With a button 159 wide the picture runs from 98 to 158, one point short of the right
        // edge.
        picture->setFrame({S / 2 - 1 - 61, 1, 60, 60});
        picture->setClipsToBounds(true);
        // Held weakly, so a pending load does not keep a removed button alive.
        std::weak_ptr<KXAutolayoutBtn> weak = button;
        if (entry && entry->pictureUrl)
            // The button puts its own picture back at each layout: the arrived one becomes it.
            mallhome::loadPicture(picture, *entry->pictureUrl, gfx::Image(), [weak](const gfx::Image& img) {
                if (auto b = weak.lock()) b->image = img;
            });
        auto& name = button->titleLabel();
        name->setFrame({10, 21, 60, 20});
        name->setTextColor(gfx::Color::black());
        name->setFont(gfx::Font::system(14));
        button->addTarget(self<KXMallHomeCategoryCell>(), &KXMallHomeCategoryCell::didCheckCategory,
                          ui::ControlEvent::TouchUpInside);
        contentView()->addSubview(button);
        buttons_.push_back(button);
        // Only the left entry of a row draws its separators, so each row gets them once, even a
        // last row with a single button.
        if (i % 2 == 0) {
            // The first row spans 35 to 99: the upright line runs its full height and the lower
            // one lies at 98, its last point.
            contentView()->addSubview(mallhome::separatorView("Line_InCell", {x + S / 2 - 1, y, 1, 64}));
            contentView()->addSubview(
                mallhome::separatorView("line_cell_top", {0, 98 + 64 * static_cast<double>(i / 2), S, 1}));
        }
    }
}

void KXMallHomeCategoryCell::didCheckCategory(ui::Control& sender) {
    if (sender.tag < 0 || static_cast<size_t>(sender.tag) >= categorys_.size()) return;
    if (auto d = delegate.lock()) d->checkProductDetail(categorys_[static_cast<size_t>(sender.tag)]);
}

void KXMallHomeCategoryCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // Set after the base class's layout, so that this frame is the one that stays.
    textLabel()->setFrame({6, 7, 160, 20});
}
