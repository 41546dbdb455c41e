/*
 * Lays out a title with an arrow at the right edge and turns the arrow to match the open state.
 * The cell only shows that state: its owner calls setExpand, which records the flag and rotates
 * the image.
 */
#include "insurance/KXCITableViewConfirmExpandCell.h"

#include <numbers>

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXCITableViewConfirmExpandCell::KXCITableViewConfirmExpandCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    nameLab = ui::Label::create(gfx::Rect{15, 0, 200, 55});
    nameLab->setFont(gfx::Font::system(17));
    nameLab->setTextColor(gfx::Color::rgb255(161, 0, 0));
    contentView()->addSubview(nameLab);
    indicator = ui::ImageView::create(gfx::imageNamed("icon_arrow"));
    contentView()->addSubview(indicator);
}

// expanded changes at once, even while the arrow is still turning for 0.3 seconds. A quarter turn,
// pi / 2, marks open and the identity marks closed.
void KXCITableViewConfirmExpandCell::setExpand(bool expand, bool animated) {
    expanded = expand;
    auto turn = [this, expand] {
        indicator->setTransform(expand ? gfx::AffineTransform::rotation(std::numbers::pi / 2)
                                       : gfx::AffineTransform::identity());
    };
    if (animated)
        ui::View::animate(0.3, turn);
    else
        turn();
}

void KXCITableViewConfirmExpandCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto b = contentView()->bounds();
    nameLab->setFrame({15, 0, b.width() - 60, b.height()});
    auto size = indicator->image().size();
    // Bounds and centre are set instead of the frame, because a frame is not reliable on a view
    // that may be rotated.
    indicator->setBounds({0, 0, size.width, size.height});
    indicator->setCenter({b.width() - 20, b.height() / 2});
}
