/*
 * Lays three sort buttons side by side and reports a tap on one as a sort type and a direction.
 * build() fills buttons_ once the view has an owner, and productSort() walks that list to recolour
 * the whole row. The direction is kept only in each button's selected state.
 */
#include "mall/product/KXProductSortView.h"

#include "core/views/ImageAddition.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Label.h"

namespace {
const gfx::Color kSortRed = gfx::Color::rgb255(255, 0, 0);
const gfx::Color kSortTitle = gfx::Color::whiteLevel(0.4);
}  // namespace

KXProductSortView::KXProductSortView(const gfx::Rect& frame) : ui::View(frame) {}

// Runs after construction, not inside it: shared_from_this() needs a shared_ptr that already owns
// the view, and the buttons take that pointer as their target.
void KXProductSortView::build() {
    setBackgroundColor(gfx::Color::white());
    const double s = MainScreen::factor();
    auto self = std::static_pointer_cast<KXProductSortView>(shared_from_this());
    const char* titles[] = {"价格", "销量", "上架时间"};
    const double xs[] = {0, 108 * s, 214 * s};
    for (int i = 0; i < 3; ++i) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({xs[i], 0, 106 * s, 34});
        b->titleLabel()->setFont(gfx::Font::system(13));
        b->setTitleForState(titles[i], ui::ControlStateBit::Normal);
        b->setTitleColorForState(kSortTitle, ui::ControlStateBit::Normal);
        b->setImageForState(kitImage("licon_list_downcheck"), ui::ControlStateBit::Normal);
        b->setImageForState(kitImage("licon_list_upcheck"), ui::ControlStateBit::Selected);
        if (i == 0)
            b->setImageForState(imageWithTintColor(kitImage("licon_list_upcheck"), gfx::Color::rgb255(0, 0, 255)),
                                ui::ControlStateBit::Highlighted);
        // productSort() turns these tags into types by subtracting 9, so the two must change
        // together.
        b->tag = 10 + i;
        b->addTarget(self, &KXProductSortView::productSort, ui::ControlEvent::TouchUpInside);
        addSubview(b);
        buttons_.push_back(b);
    }
}

void KXProductSortView::draw(gfx::Context& ctx, const gfx::Rect&) {
    const double s = MainScreen::factor();
    const double h = bounds().height();
    const gfx::Color line = gfx::Color::whiteLevel(0.804);
    ctx.strokeLine({107 * s, 2}, {107 * s, h - 2}, line, 0.5);
    ctx.strokeLine({213 * s, 2}, {213 * s, h - 2}, line, 0.5);
    // The centre sits 0.25 above the edge so that the 0.5 stroke stays inside: with h = 34 it
    // covers 33.5 to 34.
    ctx.strokeLine({0, h - 0.25}, {bounds().width(), h - 0.25}, line, 0.5);
}

void KXProductSortView::productSort(ui::Button& tapped) {
    // Flipped before the delegate is told, so it gets the new direction. The other buttons keep
    // their state: tap "价格" (ascending), then "销量", then "价格" again, and "价格" comes back
    // descending.
    tapped.setSelected(!tapped.isSelected());
    for (const auto& b : buttons_) {
        const bool chosen = b.get() == &tapped;
        const gfx::Color color = chosen ? kSortRed : kSortTitle;
        // Both states get the colour, because the tapped button may now be in either one.
        b->setTitleColorForState(color, ui::ControlStateBit::Normal);
        b->setTitleColorForState(color, ui::ControlStateBit::Selected);
        gfx::Image down = kitImage("licon_list_downcheck"), up = kitImage("licon_list_upcheck");
        b->setImageForState(chosen ? imageWithTintColor(down, kSortRed) : down, ui::ControlStateBit::Normal);
        b->setImageForState(chosen ? imageWithTintColor(up, kSortRed) : up, ui::ControlStateBit::Selected);
    }
    if (auto d = delegate.lock()) d->didSortWithType(tapped.tag - 9, tapped.isSelected());
}
