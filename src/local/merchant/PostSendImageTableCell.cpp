/*
 * Lays out the photos attached to a comment as square tiles, four across, with an add tile behind
 * the last photo. loadMediaView takes the shared comment record, sizes the container for it and
 * has reloadTiles build the tiles. The record is the one list of photos: a delete badge removes
 * its photo there, and the whole grid is then rebuilt from it. A tap on the add tile ends in
 * didSelectItemAtIndex, which either calls the owner's callback or shows an alert when the limit
 * is reached.
 */
#include "local/merchant/PostSendImageTableCell.h"

#include <cmath>

#include "core/views/ImageAddition.h"
#include "kit/MainScreen.h"
#include "platform/ca/Layer.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace {

// The 60 points are 30 of row margin and three gaps of 10 between four tiles. A width of 375 gives
// 315 × 0.25 = 78.75, floored to 78; 4 × 78 + 30 = 342 then fits the 345 wide container.
double gridSide() { return std::floor(static_cast<float>((MainScreen::bounds().width() - 30 - 30) * 0.25f)); }

}  // namespace

postSendImageCell::postSendImageCell(const gfx::Rect& frame) : ui::View(frame) {
    const double s = gridSide();
    imgView = ui::ImageView::create();
    imgView->setFrame({0, 15, s - 10, s - 10});
    imgView->contentMode = ui::ContentMode::ScaleAspectFill;
    imgView->setClipsToBounds(true);
    imgView->layer()->setCornerRadius(2);
    imgView->layer()->masksToBounds = true;
    addSubview(imgView);
    tapArea = ui::Button::createWithType(ui::ButtonType::Custom);
    tapArea->setFrame(bounds());
    addSubview(tapArea);
}

gfx::Size postSendImageCell::ccellSize() { return {gridSide(), gridSide()}; }

void postSendImageCell::setCurTweetImg(const std::shared_ptr<TweetImage>& image) {
    curTweetImg = image;
    if (image) {
        imgView->setImage(scaledToSizeHighQuality(image->image, imgView->bounds().size, true));
        if (!deleteBtn) {
            const double s = gridSide();
            deleteBtn = ui::Button::createWithType(ui::ButtonType::Custom);
            // The badge sits on the picture's top right corner: with s = 78 its centre is (66, 15)
            // and the picture's corner is (68, 15).
            deleteBtn->setFrame({s - 22, 5, 20, 20});
            deleteBtn->setImageForState(gfx::imageNamed("btn_delete_tweetimage"), ui::ControlStateBit::Normal);
            deleteBtn->setBackgroundColor(gfx::Color::black());
            deleteBtn->layer()->setCornerRadius(10);
            deleteBtn->layer()->masksToBounds = true;
            deleteBtn->testId = "comment.photo.delete";
            // The badge lives inside the tile, so the tile outlives every tap it reports.
            deleteBtn->addAction(ui::ControlEvent::TouchUpInside,
                                 [this](ui::Control&) { deleteBtnClicked(*deleteBtn); });
            // Added after tapArea, so the badge lies above it and gets its own touches.
            addSubview(deleteBtn);
        }
        deleteBtn->setHidden(false);
    } else {
        imgView->setImage(gfx::imageNamed("add-ph"));
        if (deleteBtn) deleteBtn->setHidden(true);
    }
}

void postSendImageCell::deleteBtnClicked(ui::Button&) {
    if (deleteTweetImageBlock) deleteTweetImageBlock(curTweetImg);
}

PostSendImageTableCell::PostSendImageTableCell(const std::string& reuseIdentifier)
    : BaseCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setBackgroundColor(gfx::Color::white());
    mediaView = ui::View::create(gfx::Rect{15, 0, MainScreen::bounds().width() - 30, 80});
    mediaView->setBackgroundColor(gfx::Color::white());
    mediaView->testId = "comment.photos";
    contentView()->addSubview(mediaView);
}

double PostSendImageTableCell::cellHeightWithObj(const CommentInfo* post) {
    if (!post) return 8;
    const float tiles = static_cast<float>(post->tweetImages.size() + 1);
    // The add tile counts too, so a row is added when the photos fill the last one: 3 photos make
    // 4 tiles and 1 row, 4 photos make 5 tiles and 2 rows.
    const double rows = std::ceil(tiles * 0.25f);
    return rows * (gridSide() + 10) + 8;
}

void PostSendImageTableCell::loadMediaView(const std::shared_ptr<CommentInfo>& post) {
    curPost = post;
    auto f = mediaView->frame();
    mediaView->setFrame({f.x(), f.y(), f.width(), cellHeightWithObj(post.get())});
    reloadTiles();
}

void PostSendImageTableCell::reloadTiles() {
    for (auto& t : tiles) t->removeFromSuperview();
    tiles.clear();
    const size_t photos = curPost ? curPost->tweetImages.size() : 0;
    const double s = gridSide();
    // The tiles belong to this cell and hold these closures, so a strong pointer here would form a
    // cycle and keep the cell alive.
    std::weak_ptr<PostSendImageTableCell> weak = weakSelf<PostSendImageTableCell>();
    for (size_t i = 0; i <= photos; ++i) {
        auto tile = std::make_shared<postSendImageCell>(
            gfx::Rect{static_cast<double>(i % 4) * (s + 10), static_cast<double>(i / 4) * (s + 10), s, s});
        tile->setCurTweetImg(i < photos ? curPost->tweetImages[i] : nullptr);
        tile->testId = i < photos ? "comment.photo." + std::to_string(i) : std::string("comment.photo.add");
        tile->deleteTweetImageBlock = [weak](const std::shared_ptr<TweetImage>& image) {
            auto me = weak.lock();
            if (!me || !me->curPost) return;
            // Photos are matched by pointer, not by content, so a second photo with the same
            // picture stays.
            std::erase_if(me->curPost->tweetImages, [&](const auto& t) { return t == image; });
            me->reloadTiles();
        };
        tile->tapArea->addAction(ui::ControlEvent::TouchUpInside, [weak, i](ui::Control&) {
            if (auto me = weak.lock()) me->didSelectItemAtIndex(i);
        });
        mediaView->addSubview(tile);
        tiles.push_back(tile);
    }
}

void PostSendImageTableCell::didSelectItemAtIndex(size_t index) {
    const size_t photos = curPost ? curPost->tweetImages.size() : 0;
    // Only the add tile's index equals the photo count; taps on photos do nothing. The tiles'
    // captured indexes hold only while the grid matches the record, so rebuild it after changing
    // the photos.
    if (index != photos) return;
    if (photos >= kMaxPhotos) {
        ui::AlertView::createWith("提示", "最多只可选择6张照片", {}, "知道了")->show();
        return;
    }
    if (callBack) callBack();
}
