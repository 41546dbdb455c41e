#include "mall/channel/KXChannelTitleCell.h"

#include "platform/ui/Label.h"

void KXChannelTitleCell::layoutSubviews() {
    setSeparatorLeftInset(0);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    KXBaseLineCell::layoutSubviews();
    auto b = bounds();
    textLabel()->setFrame({12, 0, b.width() - 12, b.height()});
    textLabel()->setFont(gfx::Font::system(14));
}
