/*
 * Draws a title strip with a "more" button above a scrolling picture banner, and reports taps on
 * either to the delegate. The constructor builds the strip; the banner follows at the first
 * layout, with the cell as its data source and delegate. The banner asks adsContents for pictures
 * and answers a tap with an index into them, which didClickAdsIndex turns back into an entry of
 * adsData_. Both go through pictureOf, so the two numberings agree.
 */
#include "mall/product/KXMallMailFullAdsCell.h"

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "HttpKit/Product/KXMallStoreInfo.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallMailFullAdsCell::KXMallMailFullAdsCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    const double W = MainScreen::bounds().width();
    // The two lines enclose the title strip, which takes the top 32 points; a banner under a title
    // starts right below.
    for (double y : {0.0, 31.0}) {
        auto line = ui::ImageView::create(gfx::Rect{0, y, W, 1});
        line->setImage(kitImage("line_cell_bottom").stretchable(2, 0));
        contentView()->addSubview(line);
    }
    textLabel()->setFont(gfx::Font::system(14));
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
    moreButton = ui::Button::createWithType(ui::ButtonType::Custom);
    moreButton->setFrame({W - 76, 2, 76, 30});
    moreButton->setTitleForState("更多旗舰店", ui::ControlStateBit::Normal);
    moreButton->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    moreButton->setFont(gfx::Font::system(12));
    moreButton->setImageForState(kitImage("i_more"), ui::ControlStateBit::Normal);
    // The button sets its image before its title by default; these insets push the image right and
    // pull the title left, so the text comes first.
    moreButton->imageEdgeInsets = gfx::EdgeInsets{0, 60, 0, 0};
    moreButton->titleEdgeInsets = gfx::EdgeInsets{0, -30, 0, 0};
    moreButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { checkMore(); });
    contentView()->addSubview(moreButton);
}

KXMallMailFullAdsCell::~KXMallMailFullAdsCell() {
    // Ends the timer behind the auto-scroll that layoutSubviews switched on. A cell that was never
    // laid out has no banner.
    if (banner) banner->cleanTimer();
}

void KXMallMailFullAdsCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const gfx::Rect b = bounds();
    // Made here and not in the constructor, because shared_from_this needs a cell already held by
    // a shared_ptr and the bounds are known by now. The title has to be set before the first
    // layout, as it picks the frame: in a cell 200 high the banner runs from 32 to 199 with a
    // title, and from 0.5 to 200 without.
    if (!banner) {
        gfx::Rect frame =
            title_ ? gfx::Rect{0, 32, b.width(), b.height() - 33} : gfx::Rect{0, 0.5, b.width(), b.height() - 0.5};
        banner = KXAdsScrollView::create(frame);
        contentView()->addSubview(banner);
        banner->delegate = std::dynamic_pointer_cast<KXAdsScrollViewDelegate>(shared_from_this());
        banner->setDataSource(std::dynamic_pointer_cast<KXAdsScrollViewDataSource>(shared_from_this()));
        banner->setAutoScroll(true);
    }
    textLabel()->setFrame({7, 7, 160, 20});
    textLabel()->setText(title_.value_or(""));
}

void KXMallMailFullAdsCell::setTitle(const std::optional<std::string>& title) {
    title_ = title;
    textLabel()->setText(title.value_or(""));
    textLabel()->setFrame({7, 7, 160, 20});
}

void KXMallMailFullAdsCell::setAdsData(const std::vector<std::shared_ptr<fnd::Object>>& data) {
    // Compares the pointers, not what they point to: an entry changed in place does not reload the
    // banner.
    if (data == adsData_) return;
    adsData_ = data;
    if (banner) banner->reloadData();
}

namespace {
// The banner shows a picture for items and stores only; nothing for other entries.
std::optional<std::string> pictureOf(const std::shared_ptr<fnd::Object>& o) {
    // A missing address gives an empty string, which still counts as a banner page; only nullopt
    // leaves an entry out.
    if (auto item = std::dynamic_pointer_cast<KXMallHomeItem>(o)) return item->pictureUrl.value_or("");
    if (auto store = std::dynamic_pointer_cast<KXMallStoreInfo>(o)) return store->img.value_or("");
    return std::nullopt;
}
}  // namespace

std::vector<std::string> KXMallMailFullAdsCell::adsContents() {
    std::vector<std::string> out;
    for (const auto& o : adsData_)
        if (auto picture = pictureOf(o)) out.push_back(*picture);
    return out;
}

void KXMallMailFullAdsCell::didClickAdsIndex(int64_t index) {
    // The banner counts only the entries it shows a picture for.
    int64_t shown = -1;
    for (const auto& o : adsData_) {
        // Entries without a picture are passed over uncounted. With an item, an unknown object and
        // a store, index 1 skips the middle one and reports the store.
        if (!pictureOf(o) || ++shown != index) continue;
        if (auto d = delegate.lock()) d->checkProductDetail(o);
        return;
    }
}

void KXMallMailFullAdsCell::checkMore() {
    if (auto d = delegate.lock()) d->checkMoreStore();
}
