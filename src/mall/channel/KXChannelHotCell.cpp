/*
 * Builds and fills a row with two picture columns and a picture button. A tag from 1 to 3 ties
 * each column to its place in the item list, and taps on any column end in checkItemDetail, which
 * hands the matching item to the delegate. Cells have to come from create, because the tap
 * handlers need a weak pointer to the finished cell.
 */
#include "mall/channel/KXChannelHotCell.h"

#include "HttpKit/Mall/KXMallChannelItem.h"
#include "kit/KitImages.h"
#include "mall/channel/KXChannelHotCellView.h"
#include "mall/home/HomeCellSupport.h"
#include "mall/seckill/MallPictures.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

std::shared_ptr<KXChannelHotCell> KXChannelHotCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<KXChannelHotCell>(reuseIdentifier);
    std::weak_ptr<KXChannelHotCell> weak = cell;
    // The first two columns are plain views and need a recognizer, while the third is a button
    // with its own touch event. The handlers hold the cell weakly: the cell owns these views, so a
    // strong pointer would keep it alive in a circle.
    for (auto* column : {&cell->column1, &cell->column2}) {
        auto tap = ui::TapGestureRecognizer::create();
        tap->addAction([weak](ui::GestureRecognizer& g) {
            if (auto self = weak.lock()) self->tapAction(g);
        });
        (*column)->addGestureRecognizer(tap);
    }
    cell->column3->addTarget(
        weak,
        [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->checkItemDetail(sender);
        },
        ui::ControlEvent::TouchUpInside);
    return cell;
}

KXChannelHotCell::KXChannelHotCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSeparatorLeftInset(0);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    const gfx::Image line = kitImage("Line_InCell").stretchable(0, 2);
    line1 = ui::ImageView::create(gfx::Rect{});
    line1->setImage(line);
    line2 = ui::ImageView::create(gfx::Rect{});
    line2->setImage(line);
    column1 = KXChannelHotCellView::create();
    column1->tag = 1;
    column1->title->setImage(mallPicture("hot_title"));
    column2 = KXChannelHotCellView::create();
    column2->tag = 2;
    column2->title->setImage(mallPicture("new_title"));
    column3 = mallhome::pictureButton({});
    column3->tag = 3;
    // The order sets what lies on top: the lines come last, so the columns cannot cover them.
    for (const std::shared_ptr<ui::View>& v :
         std::initializer_list<std::shared_ptr<ui::View>>{column1, column2, column3, line1, line2})
        contentView()->addSubview(v);
}

// At a width of 300 the lines stand at 100 and 198, and the columns start at 0, 100.5 and 198.5.
void KXChannelHotCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const double cw = contentView()->bounds().width(), ch = contentView()->bounds().height();
    line1->setFrame({cw / 3, 0, 0.5, ch});
    line2->setFrame({0.66 * cw, 0, 0.5, ch});
    column1->setFrame({0, 0, cw / 3, ch});
    column2->setFrame({cw / 3 + 0.5, 0, cw / 3, ch});
    column3->setFrame({0.66 * cw + 0.5, 0, cw / 3, ch});
}

void KXChannelHotCell::setItems(const std::vector<std::shared_ptr<KXMallChannelItem>>& list) {
    // The lists are compared by pointer, so the same item objects start no new load.
    if (list == items) return;
    items = list;
    auto image = [&](size_t i) { return i < items.size() && items[i] ? items[i]->image.value_or("") : std::string(); };
    const gfx::Image placeholder = mallhome::loadingImage();
    mallhome::loadPicture(column1->content, image(0), placeholder);
    mallhome::loadPicture(column2->content, image(1), placeholder);
    if (items.size() > 2) {
        ui::ImageLoader::shared().setButtonImage(column3, image(2), placeholder);
    } else {
        // The pending load is cancelled before the picture is cleared, so that a late image from
        // an earlier list does not land in the empty column.
        ui::ImageLoader::shared().cancel(column3.get());
        column3->setImageForState(gfx::Image(), ui::ControlStateBit::Normal);
    }
}

void KXChannelHotCell::tapAction(ui::GestureRecognizer& tap) {
    if (auto v = tap.view()) checkItemDetail(*v);
}

void KXChannelHotCell::checkItemDetail(ui::View& sender) {
    const int t = sender.tag;
    // Tag 3 with only two items stops here; tag 2 reads items[1].
    if (t < 1 || static_cast<size_t>(t) > items.size()) return;
    if (auto d = delegate.lock()) d->checkProductDetail(items[static_cast<size_t>(t - 1)]);
}
