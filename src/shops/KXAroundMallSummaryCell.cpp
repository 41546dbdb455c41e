/*
 * Builds the head row of a shop's detail entirely in code and fills it from a shop. create() makes
 * the cell and lays out its views once; setWithShopDetail can then run any number of times,
 * changing only texts, pictures and the name's frame. Taps on either picture go out through the
 * weak delegate, and are dropped if the cell or the delegate is gone.
 */
#include "shops/KXAroundMallSummaryCell.h"

#include <algorithm>

#include "HttpKit/Shops/KXQRCodeShop.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/foundation/Text.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

KXAroundMallSummaryCell::KXAroundMallSummaryCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

std::shared_ptr<KXAroundMallSummaryCell> KXAroundMallSummaryCell::create(std::string reuseIdentifier) {
    // The views are built after make_shared rather than in the constructor, because the tap
    // handlers need a weak reference to a cell that already has an owner.
    auto cell = std::make_shared<KXAroundMallSummaryCell>(std::move(reuseIdentifier));
    cell->awakeFromNib();
    return cell;
}

void KXAroundMallSummaryCell::awakeFromNib() {
    double sw = MainScreen::bounds().width();
    setFrame({0, 0, sw, 135});
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    auto content = contentView();
    auto weak = weakSelf<KXAroundMallSummaryCell>();
    // Shared set-up for both pictures; big decides which delegate method a tap calls. The inner
    // handler copies weak and big, since it outlives this function, and holds the cell weakly so
    // that cell, picture and gesture do not keep each other alive.
    auto tappable = [&](const std::shared_ptr<ui::ImageView>& picture, bool big) {
        picture->userInteractionEnabled = true;
        picture->setBorder(1, gfx::Color::whiteLevel(0.73));
        picture->setClipsToBounds(true);
        picture->setContentMode(ui::ContentMode::ScaleAspectFill);
        auto tap = ui::TapGestureRecognizer::create();
        tap->addAction([weak, big](ui::GestureRecognizer&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto d = self->delegate.lock()) {
                if (big)
                    d->summaryCellDidClickBigPhoto();
                else
                    d->summaryCellDidClickPhoto();
            }
        });
        picture->addGestureRecognizer(tap);
    };

    bigPhotoView = ui::ImageView::create(gfx::Rect{0, 2.5, sw, 130});
    tappable(bigPhotoView, true);
    content->addSubview(bigPhotoView);

    blackView1 = ui::View::create(gfx::Rect{0, 100, sw, 30});
    blackView1->setBackgroundColor(gfx::Color::black().withAlpha(0.5));
    // The band covers the lower part of the big picture, so touches must pass through it to reach
    // that picture's tap gesture.
    blackView1->userInteractionEnabled = false;
    content->addSubview(blackView1);

    nameLabel = ui::Label::create(gfx::Rect{10, 0, sw - 80, 20});
    nameLabel->setFont(gfx::Font::system(15));
    nameLabel->setTextColor(gfx::Color::white());
    nameLabel->setNumberOfLines(2);
    blackView1->addSubview(nameLabel);

    // Added after the band so that it lies over it. It spans sw - 70 to sw - 10, and the name's
    // width is later chosen to stop at its left edge.
    smallImgSuperView = ui::View::create(gfx::Rect{sw - 70, 80, 60, 60});
    smallImgSuperView->setBackgroundColor(gfx::Color::white());
    content->addSubview(smallImgSuperView);
    photoView = ui::ImageView::create(smallImgSuperView->bounds());
    tappable(photoView, false);
    smallImgSuperView->addSubview(photoView);
    // On the part of the small picture inside the row (it reaches 5 points below it).
    photoCountLab = ui::Label::create(gfx::Rect{0, 34, 60, 16});
    photoCountLab->setFont(gfx::Font::system(10));
    photoCountLab->setTextColor(gfx::Color::white());
    photoCountLab->setTextAlignment(gfx::TextAlignment::Center);
    photoCountLab->setBackgroundColor(gfx::Color::black().withAlpha(0.55));
    // Lets a tap on the count reach the small picture beneath.
    photoCountLab->userInteractionEnabled = false;
    smallImgSuperView->addSubview(photoCountLab);
}

// A null shop is accepted: it clears the name, shows the placeholder twice and counts no pictures.
void KXAroundMallSummaryCell::setWithShopDetail(const std::shared_ptr<KXQRCodeShop>& shop) {
    double sw = MainScreen::bounds().width();
    nameLabel->setText(shop ? shop->store_name.value_or("") : "");
    double x = nameLabel->frame().x();
    double lineHeight = nameLabel->font().lineHeight();
    // Measures the name within the free width, then caps the height at two lines, matching the
    // label's line limit.
    auto fit = nameLabel->sizeThatFits({sw - x - 70, lineHeight * 2});
    double h = std::min(fit.height, lineHeight * 2);
    // Centres the text in a height of 36. A name 18 high gets y = (36 - 18) / 2 = 9. With sw = 320
    // and x = 10 the width is 240, so the label ends at 250, where the small picture begins.
    nameLabel->setFrame({x, (36 - h) / 2, sw - x - 70, h});
    gfx::Image placeholder = kitImage("loading");
    if (shop && !shop->img_url.empty()) {
        ui::ImageLoader::shared().setImage(photoView, shop->img_url.front(), placeholder);
        ui::ImageLoader::shared().setImage(bigPhotoView, shop->img_url.front(), placeholder);
        // The cast makes the argument match %ld, as size() returns an unsigned type.
        photoCountLab->setText(fnd::format("%ld张图片", static_cast<long>(shop->img_url.size())));
    } else {
        photoView->setImage(placeholder);
        bigPhotoView->setImage(placeholder);
        photoCountLab->setText("0张图片");
    }
}
