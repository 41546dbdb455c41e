/*
 * Shows one price offer in a row: picture on the left, platform name and price on the right, title
 * below. The constructor builds the views once, and setData fills them from an entry, passing the
 * price text through oneDecimal.
 */
#include "mall/product/KXComparePriceCell.h"

#include <cstdio>
#include <cstdlib>

#include "core/Money.h"
#include "kit/MainScreen.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXComparePriceCell::KXComparePriceCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    const double s = MainScreen::factor();
    picture = ui::ImageView::create(gfx::Rect{10 * s, 10 * s, 50 * s, 50 * s});
    picture->setContentMode(ui::ContentMode::ScaleAspectFit);
    picture->setClipsToBounds(true);
    contentView()->addSubview(picture);
    price = ui::Label::create(gfx::Rect{70 * s, 10 * s, 150 * s, 20 * s});
    price->setFont(gfx::Font("Helvetica", 17, gfx::FontWeight::Bold));
    price->setTextColor(gfx::Color{0.97, 0.51, 0.04, 1});
    // A five-figure price beside a four-character platform name needs a few points more than the
    // row gives: it shrinks a little instead.
    price->adjustsFontSizeToFitWidth = true;
    // The 17-point text may shrink to 13.6 points, no further.
    price->minimumScaleFactor = 0.8;
    contentView()->addSubview(price);
    summary = ui::Label::create(gfx::Rect{70 * s, 35 * s, 220 * s, 30 * s});
    summary->setFont(gfx::Font::system(11 * s));
    summary->setNumberOfLines(2);
    contentView()->addSubview(summary);
}

void KXComparePriceCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const double s = MainScreen::factor();
    // Set again after the base class has done its layout, so the picture keeps its place whatever
    // that did.
    picture->setFrame({10 * s, 10 * s, 50 * s, 50 * s});
}

std::string KXComparePriceCell::oneDecimal(const std::string& amount) {
    auto m = Money::parse(amount);
    if (!m) return amount;
    const int64_t c = m->cents();
    // Rounds on the absolute value so that both signs round alike: 1205 cents gives (1205 + 5) /
    // 10 = 121, shown as "12.1", and -1205 gives "-12.1". Adding 5 to the negative number itself
    // would give -120. Text that doesn't parse is returned unchanged above.
    const int64_t tenths = (std::llabs(c) + 5) / 10;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%lld.%lld", c < 0 ? "-" : "", static_cast<long long>(tenths / 10),
                  static_cast<long long>(tenths % 10));
    return buf;
}

void KXComparePriceCell::setData(const std::shared_ptr<KXProductSKUWebPriceArrayModel>& entry) {
    data = entry;
    if (!entry) return;
    // The length checks come before the optionals are dereferenced. An offer without a platform
    // name still shows its price, as " ￥99.0".
    if (fnd::hasLength(entry->price)) price->setText(entry->typeName.value_or("") + " ￥" + oneDecimal(*entry->price));
    if (fnd::hasLength(entry->title)) summary->setText(*entry->title);
    if (fnd::hasLength(entry->imageUrl)) ui::ImageLoader::shared().setImage(picture, *entry->imageUrl);
}
