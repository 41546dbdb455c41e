/*
 * Shows the pictures of up to three items in a table row and reports taps on them. create makes
 * the buttons once and setItems refills them when the row is reused, so items[i], buttons[i] and
 * tag i + 1 belong together. A tap is turned back into an item through that tag.
 */
#include "mall/channel/KXChannelBrandCell.h"

#include "HttpKit/Mall/KXMallChannelItem.h"
#include "kit/KitImages.h"
#include "mall/home/HomeCellSupport.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"

std::shared_ptr<KXChannelBrandCell> KXChannelBrandCell::create(const std::string& reuseIdentifier) {
    // The buttons are added here because their target needs a shared_ptr to the cell.
    auto cell = std::make_shared<KXChannelBrandCell>(reuseIdentifier);
    for (int i = 0; i < 3; ++i) {
        auto b = mallhome::pictureButton({});
        b->tag = i + 1;
        b->addTarget(cell, &KXChannelBrandCell::checkItemDetail, ui::ControlEvent::TouchUpInside);
        cell->buttons.push_back(b);
        cell->contentView()->addSubview(b);
    }
    return cell;
}

KXChannelBrandCell::KXChannelBrandCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSeparatorLeftInset(0);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    const gfx::Image line = kitImage("Line_InCell").stretchable(0, 2);
    lineView1 = ui::ImageView::create(gfx::Rect{});
    lineView1->setImage(line);
    lineView2 = ui::ImageView::create(gfx::Rect{});
    lineView2->setImage(line);
    contentView()->addSubview(lineView1);
    contentView()->addSubview(lineView2);
}

void KXChannelBrandCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const double w = bounds().width() / 3, h = bounds().height();
    // The dividers are made with empty frames and get their size only here, from the row's real
    // width.
    lineView1->setFrame({w, 0, 1, h});
    lineView2->setFrame({2 * w, 0, 1, h});
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->setFrame({static_cast<double>(i) * (w + 1), 0, w, h});
}

void KXChannelBrandCell::setItems(const std::vector<std::shared_ptr<KXMallChannelItem>>& list) {
    if (list == items) return;
    items = list;
    // Runs over the buttons, not the items: with one item the second and third buttons are
    // cleared, and a fourth item would have no button.
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto item = i < items.size() ? items[i] : nullptr;
        if (item && fnd::hasLength(item->image)) {
            ui::ImageLoader::shared().setButtonImage(buttons[i], *item->image, mallhome::loadingImage());
        } else {
            // A row used before for a full row shows nothing left over here.
            ui::ImageLoader::shared().cancel(buttons[i].get());
            // Follows the cancel, so a picture still loading for the former content does not fill
            // the emptied button.
            buttons[i]->setImageForState(gfx::Image(), ui::ControlStateBit::Normal);
        }
    }
}

void KXChannelBrandCell::checkItemDetail(ui::Control& sender) {
    const int index = sender.tag - 1;
    // A button beyond the list can still be tapped, and that tap ends here; an item without a
    // picture is passed on as usual.
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
    if (auto d = delegate.lock()) d->checkProductDetail(items[static_cast<size_t>(index)]);
}
