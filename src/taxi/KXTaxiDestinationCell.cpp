#include "taxi/KXTaxiDestinationCell.h"

#include "kit/MainScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"

KXTaxiDestinationCell::KXTaxiDestinationCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    double k = MainScreen::factor();
    inputTextField = ui::TextField::create(gfx::Rect{32 * k, 5 * k, 250 * k, 40 * k});
    inputTextField->font = gfx::Font::system(14);
    contentView()->addSubview(inputTextField);
}

void KXTaxiDestinationCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // The marker sits a little lower than the base cell puts it, level with the field's text.
    auto image = imageView();
    if (!image->image().isNull()) {
        auto f = image->frame();
        image->setFrame({f.x(), f.y() + 5, f.width(), f.height()});
    }
}
