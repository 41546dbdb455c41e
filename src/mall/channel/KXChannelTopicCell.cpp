/*
 * Lays out five picture buttons with dividing lines and passes the item behind a tapped button to
 * the delegate. create makes the buttons and lines in a fixed order, on which the layout, the
 * loading of pictures and the tags rely.
 */
#include "mall/channel/KXChannelTopicCell.h"

#include "HttpKit/Mall/KXMallChannelItem.h"
#include "kit/KitImages.h"
#include "mall/home/HomeCellSupport.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"

std::shared_ptr<KXChannelTopicCell> KXChannelTopicCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<KXChannelTopicCell>(reuseIdentifier);
    for (int i = 0; i < 5; ++i) {
        auto b = mallhome::pictureButton({});
        // Tags run from 1 to 5, one above the index into buttons and items.
        b->tag = i + 1;
        b->addTarget(cell, &KXChannelTopicCell::checkItemDetail, ui::ControlEvent::TouchUpInside);
        cell->buttons.push_back(b);
        cell->contentView()->addSubview(b);
    }
    // Two upright lines, then the level one; layoutSubviews places them by this order. Being added
    // after the buttons, they lie on top.
    for (const char* name : {"Line_InCell", "Line_InCell", "line_cell_top"}) {
        auto line = ui::ImageView::create(gfx::Rect{});
        line->setImage(kitImage(name));
        cell->lines.push_back(line);
        cell->contentView()->addSubview(line);
    }
    return cell;
}

KXChannelTopicCell::KXChannelTopicCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSeparatorLeftInset(0);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
}

void KXChannelTopicCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const double W = frame().width(), H = frame().height();
    // At 300 by 160 the large picture is 120 wide, the small ones start at 121 and 211, and the
    // lower pair starts at 80. The 1-point gaps leave room for the lines.
    const gfx::Rect frames[5] = {{0, 0, 0.4 * W, H},
                                 {0.4 * W + 1, 0, 0.3 * W - 1, 0.5 * H},
                                 {0.7 * W + 1, 0, 0.3 * W, 0.5 * H},
                                 {0.4 * W + 1, 0.5 * H, 0.3 * W - 1, 0.5 * H},
                                 {0.7 * W + 1, 0.5 * H, 0.3 * W, 0.5 * H}};
    // The table has exactly five frames, so buttons must not grow beyond five.
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->setFrame(frames[i]);
    lines[0]->setFrame({0.4 * W, 0, 1, H});
    lines[1]->setFrame({0.7 * W, 0, 1, H});
    lines[2]->setFrame({0.4 * W, 0.5 * H, W - 0.4 * W, 1});
}

void KXChannelTopicCell::setItems(const std::vector<std::shared_ptr<KXMallChannelItem>>& list) {
    if (list == items) return;
    items = list;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // With three items the last two buttons are emptied, and a null entry counts as a missing
        // one.
        if (i < items.size() && items[i]) {
            ui::ImageLoader::shared().setButtonImage(buttons[i], items[i]->image.value_or(""));
        } else {
            ui::ImageLoader::shared().cancel(buttons[i].get());
            buttons[i]->setImageForState(gfx::Image(), ui::ControlStateBit::Normal);
        }
    }
}

void KXChannelTopicCell::checkItemDetail(ui::Control& sender) {
    const int t = sender.tag;
    // Buttons beyond the list lead nowhere: tag 5 with three items returns here.
    if (t < 1 || static_cast<size_t>(t) > items.size()) return;
    if (auto d = delegate.lock()) d->checkProductDetail(items[static_cast<size_t>(t - 1)]);
}
