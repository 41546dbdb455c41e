/*
 * Lays out one shop row in code and fills it from a shop. create() builds the views once, and
 * setWithShop may then be called again for each shop the row has to show. The content view owns
 * the subviews while the cell keeps weak pointers to them, so filling locks them all first. Most
 * frames are derived from those set before them, so moving the name or distance label shifts what
 * follows.
 */
#include "shops/KXAroundShopListCell.h"

#include <algorithm>
#include <cctype>

#include "HttpKit/Shops/KXQRCodeShop.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/foundation/Text.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXAroundShopListCell::KXAroundShopListCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Subtitle, std::move(reuseIdentifier)) {}

std::shared_ptr<KXAroundShopListCell> KXAroundShopListCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXAroundShopListCell>(std::move(reuseIdentifier));
    cell->build();
    return cell;
}

// Turns a text of metres into what the row shows. "1250" gives 1.25 and reads "1.25km"; "50000"
// gives exactly 50, which is not over the limit, and reads "50.00km"; "50001" reads ">50km".
std::string KXAroundShopListCell::distanceText(const std::optional<std::string>& metres) {
    if (!metres || metres->empty()) return "距离未知";
    // A text with no number in it is no distance either (it would read 0.00km).
    size_t i = 0;
    while (i < metres->size() && std::isspace(static_cast<unsigned char>((*metres)[i]))) ++i;
    // One sign may precede the digits. A lone "+" moves i to the end of the text, which is why the
    // next line tests the length before it reads a character.
    if (i < metres->size() && ((*metres)[i] == '+' || (*metres)[i] == '-')) ++i;
    if (i >= metres->size() || !std::isdigit(static_cast<unsigned char>((*metres)[i]))) return "距离未知";
    // Dividing by 1000.0 keeps the fraction; an integer division would turn 1250 metres into 1 km.
    double km = static_cast<double>(fnd::longLongValue(*metres)) / 1000.0;
    if (km > 50) return ">50km";
    return fnd::format("%0.2fkm", km);
}

void KXAroundShopListCell::build() {
    double sw = MainScreen::bounds().width();
    setFrame({0, 0, sw, 71});
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    const double W = sw;
    auto content = contentView();
    auto grey = gfx::Color::whiteLevel(0.43);

    auto name = ui::Label::create(gfx::Rect{5, 7, W - 103, 20});
    name->setFont(gfx::Font::system(16));
    name->setBackgroundColor(std::nullopt);
    content->addSubview(name);
    nameLabel = name;

    auto distance = ui::Label::create(gfx::Rect{W - 60, 7, 50, 10});
    distance->setFont(gfx::Font::system(11));
    distance->setTextColor(grey);
    distance->setBackgroundColor(std::nullopt);
    content->addSubview(distance);
    distanceLabel = distance;

    // Placed from the distance label, which spans y 7 to 17: the icon starts 13 points to its left
    // at y 6 and is 12 high, so it is centred on the text.
    auto dIcon = ui::ImageView::create(gfx::Rect{distance->frame().x() - 13, distance->frame().maxY() - 11, 10, 12});
    dIcon->setImage(kitImage("aroundMall_distance"));
    content->addSubview(dIcon);
    distanceIcon = dIcon;

    // The name ends at 5 + W - 103 = W - 98. The category label starts there and is 98 - 10 = 88
    // wide, so its right-aligned text ends 10 points from the edge.
    double nameRight = name->frame().maxX();
    auto cate = ui::Label::create(gfx::Rect{nameRight, distance->frame().maxY() + 5, W - nameRight - 10, 10});
    cate->setFont(gfx::Font::system(11));
    cate->setTextColor(grey);
    cate->setTextAlignment(gfx::TextAlignment::Right);
    content->addSubview(cate);
    merchantCateLabel = cate;

    // The name ends at y 27, which puts this line at 37. Picture and introduction both start 5
    // points below it, at 43.
    auto rule = ui::View::create(gfx::Rect{10, name->frame().maxY() + 10, sw - 20, 1});
    rule->setBackgroundColor(gfx::Color::whiteLevel(0.93));
    content->addSubview(rule);

    auto photo = ui::ImageView::create(gfx::Rect{10, rule->frame().maxY() + 5, 56, 56});
    photo->setBorder(1, gfx::Color::whiteLevel(0.73));
    photo->setClipsToBounds(true);
    content->addSubview(photo);
    photoView = photo;

    auto addr = ui::Label::create(gfx::Rect{79, rule->frame().maxY() + 5, W - 115, 40});
    addr->setFont(gfx::Font::system(13));
    addr->setTextColor(gfx::Color::whiteLevel(0.53));
    // Zero means no line limit, so the frame's height decides how much of the introduction shows.
    addr->setNumberOfLines(0);
    content->addSubview(addr);
    addrLabel = addr;

    auto hours = ui::Label::create(gfx::Rect{79, addr->frame().maxY(), W - 115, 20});
    hours->setFont(gfx::Font::system(13));
    hours->setTextColor(gfx::Color::whiteLevel(0.53));
    hours->setNumberOfLines(0);
    content->addSubview(hours);
    onSaleTimeLabel = hours;

    // The height on the row scales with the screen width: y is 64 at 320 points and 75 at 375.
    auto indicator = ui::ImageView::create(gfx::Rect{W - 20, 64 * sw / 320, 10, 17});
    indicator->setImage(kitImage("aroundMall_right"));
    indicator->setHighlightedImage(kitImage("aroundMall_right"));
    content->addSubview(indicator);
    indicatorIcon = indicator;
}

// Every text and picture is set on each call, with an empty text or placeholder where the shop has
// none, so nothing of an earlier shop stays in a reused row.
void KXAroundShopListCell::setWithShop(const std::shared_ptr<KXQRCodeShop>& shop) {
    auto name = nameLabel.lock();
    auto addr = addrLabel.lock();
    auto photo = photoView.lock();
    auto distance = distanceLabel.lock();
    auto hours = onSaleTimeLabel.lock();
    auto cate = merchantCateLabel.lock();
    // If any of these views is gone, the row is left untouched rather than half filled.
    if (!name || !addr || !photo || !distance || !hours || !cate) return;
    name->setText(shop ? shop->store_name.value_or("") : "");
    auto f = addr->frame();
    if (shop && fnd::hasLength(shop->merchant_brief)) {
        addr->setText(*shop->merchant_brief);
        // Up to the label's own 40 points: two lines of its font need more than 35, and a second
        // line cut off would hide half the introduction.
        double h = std::min(40.0, addr->sizeThatFits({f.width(), 40}).height);
        addr->setFrame({f.x(), f.y(), f.width(), h});
    } else {
        // Only the height collapses. The opening hours keep the frame given in build(), so they do
        // not move up when there is no introduction.
        addr->setFrame({f.x(), f.y(), f.width(), 0});
        addr->setText("");
    }
    gfx::Image placeholder = kitImage("loading");
    if (shop && !shop->img_url.empty())
        ui::ImageLoader::shared().setImage(photo, shop->img_url.front(), placeholder);
    else {
        // Stops a load begun for an earlier shop; its picture could otherwise arrive late and
        // replace the placeholder.
        ui::ImageLoader::shared().cancel(photo.get());
        photo->setImage(placeholder);
    }
    distance->setText(distanceText(shop ? shop->distance : std::nullopt));
    // Both ends are needed, since half a range would mislead. "09:00" and "21:00" read "营业时间
    // 09:00~21:00".
    if (shop && fnd::hasLength(shop->business_hours_start) && fnd::hasLength(shop->business_hours_end))
        hours->setText("营业时间 " + *shop->business_hours_start + "~" + *shop->business_hours_end);
    else
        hours->setText("");
    cate->setText(shop && fnd::hasLength(shop->merchant_cate_name) ? *shop->merchant_cate_name : "");
}
